// Where a process that runs the simulated bench listens for steering commands: a Unix socket
// named after its process id, in a folder only its user can enter.
#pragma once

#include <string>

namespace varden::sim {

// The socket's name in its folder is kSocketPrefix + pid + kSocketSuffix.
inline constexpr const char* kSocketPrefix = "varden-bench-";
inline constexpr const char* kSocketSuffix = ".sock";

// Longest request a bench takes, line end included; longer ones are refused.
inline constexpr std::size_t kMaxRequestBytes = 4096;

struct SocketFolder {
    std::string path;     // empty when there is none to use
    std::string problem;  // why not, for a message
};

// $XDG_RUNTIME_DIR, or else ${TMPDIR:-/tmp}/varden-bench-UID (made with mode 0700 when `create`
// is set). Either must be a folder of this user that nobody else may enter; one that is not is
// refused, since another user could then reach or impersonate a bench.
SocketFolder BenchSocketFolder(bool create);

std::string BenchSocketPath(const std::string& folder, long pid);

}  // namespace varden::sim
