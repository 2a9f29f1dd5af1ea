// The bench's socket: private to its user, named by the process, refusing what is not one line
// of a command without harm, telling two panels apart, and gone when its process ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "sim/socket_folder.h"
#include "steering.h"

namespace varden::testing {
namespace {

using namespace std::chrono_literals;

// Reads XDG_RUNTIME_DIR, the folder in which both this process's bench socket and a spawned
// panel's socket are looked up.
std::string RuntimeFolder() {
    return std::getenv("XDG_RUNTIME_DIR");
}

// The socket path comes from the runtime folder and this process id, so another process's bench
// gets a different path in the same folder.
std::string OwnSocket() {
    return sim::BenchSocketPath(RuntimeFolder(), getpid());
}

// Sends raw bytes to a bench socket, ends the writing side, and returns all it answered.
std::string Exchange(const std::string& path, const std::string& bytes) {
    // A failed connect is recorded as a test failure, but the exchange goes on; send and recv then
    // fail, and the answer comes back empty.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Copying at most one byte less than sun_path leaves the last byte zero from the
    // value-initialised address, so a long path is cut short rather than left unterminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // An oversized request may be refused before all of it is sent.
    (void)send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Closing the writing side tells the bench that the request is complete; a request with no
    // line end can only be judged once this happens.
    shutdown(fd, SHUT_WR);
    std::string answer;
    char chunk[1024];
    // Reads until recv returns 0, when the bench closes its side, or an error, and appends the
    // chunks in order to build the whole answer.
    for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;) {
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return answer;
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
  public:
    // Keeps the previous value, if any, then sets the variable to value, or removes it when value
    // is null.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // A variable that was unset before, or held an empty string, is unset again; otherwise its old
    // value is written back. name_ keeps the pointer rather than a copy, so it must outlive the
    // object, as the string literals used here do.
    ~ScopedVariable() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }

  private:
    const char* name_;
    std::string old_;
};

// Each test starts with an empty bench loaded, so this process's socket exists, and with a fresh
// scratch folder.
class BenchSocketTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(""), 0);  // the bench exists, so it listens
        // The folder is named by process id, and anything left under that name is removed first,
        // so each run starts empty.
        scratch_ = fs::temp_directory_path() / ("vbs_test_" + std::to_string(getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        // Gives the scratch folder mode 0700: the owner only.
        fs::permissions(scratch_, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(scratch_); }

    fs::path scratch_;
};

// lstat reports on the path itself rather than on anything it links to, so S_ISSOCK checks that
// the path is a real socket.
TEST_F(BenchSocketTest, TheSocketIsNamedByTheProcessAndOnlyItsUserMayReachIt) {
    struct stat socketInfo {};
    ASSERT_EQ(lstat(OwnSocket().c_str(), &socketInfo), 0) << OwnSocket();
    EXPECT_TRUE(S_ISSOCK(socketInfo.st_mode));
    // Masking with 0777 keeps only the permission bits; 0600 is read and write for the owner
    // alone.
    EXPECT_EQ(socketInfo.st_mode & 0777, 0600u);
    EXPECT_EQ(socketInfo.st_uid, geteuid());
    struct stat folderInfo {};
    ASSERT_EQ(stat(RuntimeFolder().c_str(), &folderInfo), 0);
    // Masking with 077 keeps the group and others bits, which must all be clear.
    EXPECT_EQ(folderInfo.st_mode & 077, 0u);
}

// Each case points XDG_RUNTIME_DIR at a folder, or unsets it, and checks which folder the bench
// picks: the expected path, or an empty path with a problem text when refused.
TEST_F(BenchSocketTest, AFolderOthersMayEnterIsNeverUsed) {
    const fs::path open = scratch_ / "open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const fs::path privateFolder = scratch_ / "private";
    fs::create_directories(privateFolder);
    fs::permissions(privateFolder, fs::perms::owner_all);
    // The link leads to a private folder, so its refusal shows that the link itself is refused,
    // whatever its target's permissions.
    fs::create_directory_symlink(privateFolder, scratch_ / "link");
    // The fallback folder name carries the effective user id; it is expected under TMPDIR when no
    // runtime folder is set.
    const std::string fallback = "varden-bench-" + std::to_string(geteuid());

    struct Case {
        const char* name;
        std::string runtime;   // empty: unset
        std::string expected;  // empty: refused
    };
    const Case cases[] = {
        {"a private runtime folder", privateFolder.string(), privateFolder.string()},
        {"a runtime folder others may enter", open.string(), ""},
        {"a link to a private folder", (scratch_ / "link").string(), ""},
        {"no runtime folder: one of this user's own is made", "", (scratch_ / fallback).string()},
    };
    // With TMPDIR set to the scratch folder, the fallback is created there and removed with it in
    // TearDown.
    ScopedVariable temporary("TMPDIR", scratch_.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This inner variable restores XDG_RUNTIME_DIR at the end of each pass, so one case's
        // folder cannot carry over into the next.
        ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime.empty() ? nullptr : c.runtime.c_str());
        const sim::SocketFolder folder = sim::BenchSocketFolder(true);
        EXPECT_EQ(folder.path, c.expected) << folder.problem;
        // A path and a problem text exclude each other: the problem is empty exactly when a folder
        // is expected.
        EXPECT_EQ(folder.problem.empty(), !c.expected.empty());
    }
    // The fallback folder created by the last case must have mode 0700.
    EXPECT_EQ(fs::status(scratch_ / fallback).permissions() & fs::perms::all, fs::perms::owner_all);

    // A fallback folder that someone opened up is refused, not repaired.
    fs::permissions(scratch_ / fallback, fs::perms::all);
    // With no runtime folder, the fallback is again the candidate; since it was opened to everyone
    // just above, the expected result is refusal, not reset permissions.
    ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(sim::BenchSocketFolder(true).path, "");
}

TEST_F(BenchSocketTest, GarbageAndOversizedRequestsAreRefusedWithoutHarm) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // The zero-byte case gives its length, 18, explicitly, so the string keeps the zero byte and
    // the text after it instead of stopping there.
    const Case cases[] = {
        {"control bytes", "\x01\x02\x1b[2Jdetach meter 0\n", "printable text only"},
        {"a zero byte", std::string("detach meter 0\0 x\n", 18), "printable text only"},
        {"oversized, no line end", std::string(100000, 'a'), "at most 4096 bytes"},
        {"an oversized line", "set lamp 0 name " + std::string(5000, 'b') + "\n",
         "at most 4096 bytes"},
        {"no line end", "detach meter 0", "without a line end"},
        {"an empty line", "\n", "no command"},
    };
    // Several refused requests contain "detach meter 0", so comparing against this snapshot shows
    // that none of them was partly carried out.
    const std::string before = BenchStatus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a new connection, because Exchange shuts the writing side of the one it
        // opens.
        const std::string answer = Exchange(OwnSocket(), c.bytes);
        EXPECT_EQ(answer.substr(0, 2), "2\n") << answer;
        EXPECT_NE(answer.find(c.why), std::string::npos) << answer;
        EXPECT_EQ(BenchStatus(), before);
    }
    // The bench still answers a good request.
    EXPECT_EQ(Exchange(OwnSocket(), "detach meter 0\n"), "0\nmeter 0 unplugged\n");
}

// An empty private runtime folder holds no socket, so the tool finds no panel and returns status
// 3. The parent process runs but has no bench socket, so the same status comes with a message
// naming the process id.
TEST_F(BenchSocketTest, WithoutAPanelTheCommandSaysSoWithItsOwnStatus) {
    const fs::path empty = scratch_ / "empty";
    fs::create_directories(empty);
    fs::permissions(empty, fs::perms::owner_all);
    const BenchToolRun none = RunBenchTool({"status"}, {"XDG_RUNTIME_DIR=" + empty.string()});
    EXPECT_EQ(none.status, 3);
    EXPECT_NE(none.err.find("No panel"), std::string::npos) << none.err;

    // A process that runs but has no bench.
    const BenchToolRun other = RunBenchTool({"--pid", std::to_string(getppid()), "status"});
    EXPECT_EQ(other.status, 3);
    EXPECT_NE(other.err.find("No panel with process id"), std::string::npos) << other.err;
}

// A second panel, the real program on the simulated bench, beside this process's bench.
class RunningPanel {
  public:
    // Starts the panel program with this process's environment plus an offscreen Qt platform and
    // its own config and data folders under home.
    explicit RunningPanel(const fs::path& home) {
        fs::create_directories(home / "config");
        fs::create_directories(home / "data");
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
        env.push_back("XDG_DATA_HOME=" + (home / "data").string());
        // envp points into the strings of env, so env must not grow or be destroyed before
        // posix_spawn has returned.
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string program = VARDEN_PANEL_EXECUTABLE;
        char* argv[] = {program.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    }
    // Kills and reaps a panel that End has not already reaped, so no child process outlives the
    // test.
    ~RunningPanel() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    pid_t Pid() const { return pid_; }

    // Waits until its bench listens (a slow machine may take a while to start the panel).
    bool Listening() const {
        // Checks every 50 ms, for up to 60 s, for the socket named by the panel's process id.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(sim::BenchSocketPath(RuntimeFolder(), pid_))) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // Asks it to end as a desktop would, and waits for it to do so; its exit status.
    int End() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        // Setting pid_ to 0 keeps the destructor from signalling a process that has already been
        // reaped.
        pid_ = 0;
        // A normal exit gives its own status; death by a signal gives 128 plus the signal number,
        // for example 143 for SIGTERM (15).
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = 0;
};

// With two benches listening, the tool without --pid refuses with status 2 and lists the panel's
// pid. With --pid it steers only that bench: 0.3 there, while this process's bench still reports
// 0.8.
TEST_F(BenchSocketTest, TwoPanelsAreToldApartByTheirProcessIds) {
    RunningPanel panel(scratch_ / "panel");
    ASSERT_TRUE(panel.Listening()) << "the panel's bench never listened";

    const BenchToolRun ambiguous = RunBenchTool({"status"});
    EXPECT_EQ(ambiguous.status, 2);
    EXPECT_NE(ambiguous.err.find("choose one with --pid"), std::string::npos) << ambiguous.err;
    EXPECT_NE(ambiguous.err.find(std::to_string(panel.Pid())), std::string::npos);

    const std::string other = std::to_string(panel.Pid());
    EXPECT_EQ(RunBenchTool({"--pid", other, "set", "bench", "transmission", "0.3"}).status, 0);
    EXPECT_NE(RunBenchTool({"--pid", other, "status"}).out.find("transmission 0.3,"),
              std::string::npos);
    EXPECT_NE(BenchStatus().find("transmission 0.8,"), std::string::npos)
        << "this process's bench was changed";

    // The path is taken before End, because End resets the stored pid to 0.
    const std::string socket = sim::BenchSocketPath(RuntimeFolder(), panel.Pid());
    EXPECT_EQ(panel.End(), 0);
    EXPECT_FALSE(fs::exists(socket)) << "the socket outlived its panel";
}

}  // namespace
}  // namespace varden::testing
