/*
 * Serves steering commands for the bench on a Unix stream socket named after the process id, on
 * one background thread. StartControlSocket makes a single static Listener, which checks the
 * folder, binds, restricts the socket to mode 0600 and starts Run. Run waits on the socket and on
 * a wake pipe, and serves each accepted client to completion before accepting the next. Serve
 * checks the peer's user, reads one line within the client timeout and passes it to
 * RunBenchCommand. The reply, or a refusal, is written back as a status line followed by a text
 * line.
 */
#include "sim/control_socket.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "sim/bench_commands.h"
#include "sim/socket_folder.h"

namespace varden::sim {

namespace {

// How long one client may take to send its request or take its answer: a stalled client only
// delays the next one, never the panel.
constexpr int kClientTimeoutMs = 2000;

// Writes the reply as status, line end, text, line end, looping over partial sends until the
// deadline passes. MSG_NOSIGNAL keeps a vanished client from raising SIGPIPE, and any other send
// error ends the reply silently.
void Answer(int client, int status, const std::string& text) {
    const std::string reply = std::to_string(status) + "\n" + text + "\n";
    std::size_t sent = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientTimeoutMs);
    while (sent < reply.size() && std::chrono::steady_clock::now() < deadline) {
        const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // The client is non-blocking, so a full send buffer waits here at most 100 ms before
            // the deadline is checked again.
            pollfd waiting{client, POLLOUT, 0};
            poll(&waiting, 1, 100);
        } else {
            return;
        }
    }
}

// A request is one line of printable text.
bool Printable(const std::string& line) {
    for (unsigned char c : line) {
        if (c < 0x20 && c != '\t') {
            return false;
        }
        if (c == 0x7F) {
            return false;
        }
    }
    return true;
}

// Refusals are answered with kCommandRefused and a reason, then the caller closes the connection.
void Serve(int client) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The peer is accepted only if the kernel reports its credentials and its user id equals this
    // process's effective user id.
    if (getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) {
        Answer(client, kCommandRefused,
               "refused: only the user running the panel may steer its bench");
        return;
    }
    std::string request;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kClientTimeoutMs);
    // Only bytes before the first line end are used; any that arrive after it in the same chunk
    // are dropped.
    while (request.find('\n') == std::string::npos) {
        // The size is checked before each read, so the buffer can exceed kMaxRequestBytes by at
        // most one chunk of 1024 bytes.
        if (request.size() > kMaxRequestBytes) {
            Answer(client, kCommandRefused, "refused: a request is one line of at most 4096 bytes");
            return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd reading{client, POLLIN, 0};
        // The poll waits only for what remains of the whole request's deadline, so a client that
        // trickles bytes in is cut off as well.
        if (left.count() <= 0 || poll(&reading, 1, static_cast<int>(left.count())) <= 0) {
            Answer(client, kCommandRefused,
                   "refused: the request did not end with a line end in time");
            return;
        }
        char chunk[1024];
        const ssize_t n = recv(client, chunk, sizeof chunk, 0);
        // Zero means the client closed before sending a line end.
        if (n <= 0) {
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            Answer(client, kCommandRefused, "refused: the request ended without a line end");
            return;
        }
        request.append(chunk, static_cast<std::size_t>(n));
    }
    std::string line = request.substr(0, request.find('\n'));
    // The limit counts the line end, so the line itself may hold at most kMaxRequestBytes minus
    // one bytes.
    if (line.size() + 1 > kMaxRequestBytes) {
        Answer(client, kCommandRefused, "refused: a request is one line of at most 4096 bytes");
        return;
    }
    // A trailing carriage return is removed so that CRLF clients are accepted.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (!Printable(line)) {
        Answer(client, kCommandRefused, "refused: a request holds printable text only");
        return;
    }
    const CommandAnswer answer = RunBenchCommand(line);
    Answer(client, answer.status, answer.text);
}

class Listener {
  public:
    Listener() {
        const SocketFolder folder = BenchSocketFolder(true);
        if (folder.path.empty()) {
            std::cerr << "varden bench: not listening for steering commands: " << folder.problem
                      << '\n';
            return;
        }
        path_ = BenchSocketPath(folder.path, static_cast<long>(owner_));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path_.size() >= sizeof address.sun_path) {
            std::cerr << "varden bench: not listening for steering commands: the path " << path_
                      << " is too long for a socket\n";
            path_.clear();
            return;
        }
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        // Removing a stale name first lets bind succeed, since binding to an existing path fails.
        unlink(path_.c_str());  // left by an earlier process of the same id that was killed
        socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Each step runs only if the previous one succeeded; on any failure Close releases
        // whatever was opened and removes the name.
        if (socket_ < 0 ||
            bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            chmod(path_.c_str(), 0600) != 0 || listen(socket_, 8) != 0 ||
            pipe2(wake_, O_CLOEXEC) != 0) {
            std::cerr << "varden bench: not listening for steering commands on " << path_ << ": "
                      << std::strerror(errno) << '\n';
            Close();
            return;
        }
        // The thread starts last, after every descriptor it polls is valid.
        thread_ = new std::thread([this] { Run(); });
    }

    ~Listener() {
        // A forked child shares the socket's name but not the thread: only the process that made
        // them stops and removes them.
        if (getpid() != owner_) {
            return;
        }
        if (thread_ != nullptr) {
            const char stop = 0;
            (void)!write(wake_[1], &stop, 1);
            thread_->join();
            delete thread_;
        }
        Close();
    }

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

  private:
    void Run() {
        while (true) {
            // Rebuilt on each pass because poll overwrites revents.
            pollfd waiting[2] = {{socket_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
            if (poll(waiting, 2, -1) < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            // The wake pipe is checked first, so stopping takes priority over a pending client.
            if (waiting[1].revents != 0) {
                return;
            }
            const int client = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (client >= 0) {
                Serve(client);
                close(client);
            }
        }
    }

    void Close() {
        if (socket_ >= 0) {
            close(socket_);
            socket_ = -1;
        }
        for (int& end : wake_) {
            if (end >= 0) {
                close(end);
                end = -1;
            }
        }
        if (!path_.empty()) {
            unlink(path_.c_str());
            path_.clear();
        }
    }

    // Initialised before the constructor body runs, so the socket name carries the pid of the
    // process that makes it.
    pid_t owner_ = getpid();
    std::string path_;
    int socket_ = -1;
    int wake_[2] = {-1, -1};
    std::thread* thread_ = nullptr;
};

}  // namespace

void StartControlSocket() {
    const char* setting = std::getenv("VARDEN_BENCH_SOCKET");
    if (setting != nullptr && std::string(setting) == "off") {
        return;
    }
    // A function-local static is built only once, even if called from several threads, and is
    // destroyed at normal exit, which stops the thread and removes the socket.
    static Listener listener;
}

}  // namespace varden::sim
