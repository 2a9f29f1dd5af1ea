/*
 * Finds the Unix socket of a running panel's simulated bench and exchanges one request with it.
 * FindPanel looks in the bench socket folder. Given a pid, it needs that process alive and its
 * socket present; otherwise it collects pids from the socket names and requires exactly one live
 * one. Send connects and refuses a socket owned by another user. It writes the line with a
 * newline, half-closes, and reads until the peer closes or 15 seconds pass without data. The
 * answer's first line is a status of one to three digits, and the rest is the text.
 */
#include "bench_client.h"

#include <dirent.h>
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "sim/socket_folder.h"

namespace varden::bench_tool {

namespace {

// Long enough for a loaded machine; the bench answers within milliseconds.
constexpr int kAnswerTimeoutMs = 15000;

// Signal 0 checks only that the process exists. EPERM means it exists but belongs to someone else,
// so it still counts as alive.
bool Alive(long pid) {
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The process ids named by the sockets in the folder.
std::vector<long> SocketPids(const std::string& folder) {
    std::vector<long> pids;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return pids;
    }
    const std::string prefix = sim::kSocketPrefix;
    const std::string suffix = sim::kSocketSuffix;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // The name must be longer than prefix plus suffix, so at least one character is left for
        // the pid. A name that is exactly prefix plus suffix is skipped.
        if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.substr(name.size() - suffix.size()) != suffix) {
            continue;
        }
        const std::string digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Any non-digit in the middle skips the name. The 9-digit limit keeps stol from
        // overflowing.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) {
            continue;
        }
        pids.push_back(std::stol(digits));
    }
    closedir(dir);
    return pids;
}

int Connect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating NUL, so the longest accepted path is one
    // byte shorter than the field.
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // If socket() fails, its -1 is returned with its own errno. On a failed connect, errno is
    // saved across close so the caller's strerror reports the connect error.
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

std::optional<Target> FindPanel(std::optional<long> pid, Reply* why) {
    const sim::SocketFolder folder = sim::BenchSocketFolder(false);
    if (folder.path.empty()) {
        *why = {kNoPanel,
                "No panel on the simulated bench is running here: " + folder.problem + "."};
        return std::nullopt;
    }
    if (pid) {
        // Both a live process and an existing socket file are needed. A socket left by a dead
        // panel is not used.
        if (!Alive(*pid) || access(sim::BenchSocketPath(folder.path, *pid).c_str(), F_OK) != 0) {
            *why = {kNoPanel, "No panel with process id " + std::to_string(*pid) +
                                  " runs the simulated bench (no socket for it in " + folder.path +
                                  ")."};
            return std::nullopt;
        }
        return Target{sim::BenchSocketPath(folder.path, *pid), *pid};
    }
    std::vector<long> running;
    // Sockets whose process has exited are ignored here rather than treated as panels.
    for (long candidate : SocketPids(folder.path)) {
        if (Alive(candidate)) {
            running.push_back(candidate);
        }
    }
    if (running.empty()) {
        *why = {kNoPanel, "No panel on the simulated bench is running (no bench socket in " +
                              folder.path + ")."};
        return std::nullopt;
    }
    // With several live panels none is chosen. The message lists their pids, e.g. "12, 34", and
    // the status is refused rather than no panel.
    if (running.size() > 1) {
        std::string list;
        for (long candidate : running) {
            list += (list.empty() ? "" : ", ") + std::to_string(candidate);
        }
        *why = {kRefused, "Several panels run the simulated bench (process ids " + list +
                              "); choose one with --pid."};
        return std::nullopt;
    }
    return Target{sim::BenchSocketPath(folder.path, running.front()), running.front()};
}

Reply Send(const Target& target, const std::string& line) {
    const int fd = Connect(target.socketPath);
    if (fd < 0) {
        return {kNoPanel, "Cannot reach the bench of process " + std::to_string(target.pid) +
                              " at " + target.socketPath + ": " + std::strerror(errno) + "."};
    }
    // Only a bench of this user is told anything.
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the uid of the process holding the other end; it is compared with this
    // tool's effective uid.
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
        close(fd);
        return {kNoPanel, "The socket " + target.socketPath +
                              " belongs to another user; "
                              "nothing was sent."};
    }
    const std::string request = line + "\n";
    std::size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that would end the
        // tool. EINTR is retried. Any other error or a zero write stops sending, and the answer
        // check below then reports no answer.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) {
                continue;
            }
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    // Half-closing tells the bench the request is complete while the answer can still be read.
    shutdown(fd, SHUT_WR);
    std::string answer;
    while (true) {
        pollfd reading{fd, POLLIN, 0};
        // A timeout or poll error ends reading with whatever has arrived so far.
        if (poll(&reading, 1, kAnswerTimeoutMs) <= 0) {
            break;
        }
        char chunk[4096];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    const std::size_t end = answer.find('\n');
    // For example, "0\nDone\n" gives status 0 and text "Done". An answer with no newline, an empty
    // first line, a first line of four or more characters or one with a non-digit is treated as no
    // answer.
    if (end == std::string::npos || end == 0 || end > 3 ||
        answer.substr(0, end).find_first_not_of("0123456789") != std::string::npos) {
        return {kNoPanel, "The bench of process " + std::to_string(target.pid) +
                              " gave no answer; the command may not have been applied."};
    }
    Reply reply{std::stoi(answer.substr(0, end)), answer.substr(end + 1)};
    // Trailing newlines are dropped so the caller can print the text with its own newline.
    while (!reply.text.empty() && reply.text.back() == '\n') {
        reply.text.pop_back();
    }
    return reply;
}

}  // namespace varden::bench_tool
