// Reaching the simulated bench of a running panel: finding its socket and sending it one
// command.
#pragma once

#include <optional>
#include <string>

namespace varden::bench_tool {

// Exit statuses of varden-bench.
inline constexpr int kDone = 0;
inline constexpr int kRefused = 2;  // a wrong command, unit or value: nothing changed
inline constexpr int kNoPanel = 3;  // no panel on the simulated bench to talk to

struct Reply {
    int status = kNoPanel;
    std::string text;
};

// The socket of the panel with process id `pid`, or of the one panel running when no pid is
// given; a reply with the reason when there is none, or more than one to choose from.
struct Target {
    std::string socketPath;
    long pid = 0;
};
std::optional<Target> FindPanel(std::optional<long> pid, Reply* why);

// Sends `line` to the bench and waits for its answer.
Reply Send(const Target& target, const std::string& line);

}  // namespace varden::bench_tool
