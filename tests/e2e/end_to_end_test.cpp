// Starts the real program offscreen beside driver libraries built for the tests, which record
// every call, and checks that it binds, ticks and releases the lamp when it is told to end.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "program_scratch.h"

namespace {

using varden::testing::CatchesSignal;
using varden::testing::WaitUntil;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const kLibraries[] = {"Orvane ovata.dll", "VardenComm.dll", "Tarsa-Comm.dll"};

// A folder with a copy of the program and the three libraries of a variant (the lamp library
// may come from another variant), as an installation would have them.
class Installation {
  public:
    Installation(const std::string& variant, const std::string& lampVariant) {
        folder_ = fs::temp_directory_path() /
                  ("varden_e2e_" + std::to_string(getpid()) + "_" + variant + "_" + lampVariant);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "config");
        fs::copy_file(VARDEN_PANEL_EXECUTABLE, folder_ / "VardenControlPanel");
        for (const char* library : kLibraries) {
            const std::string& from = library == kLibraries[0] ? lampVariant : variant;
            fs::copy_file(fs::path(VARDEN_TEST_DRIVERS_DIR) / from / library, folder_ / library);
        }
    }
    ~Installation() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Starts the program; the libraries log to `log` in the folder.
    pid_t Start(const std::string& log = "calls.log") const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("VARDEN_TEST_CALL_LOG=" + (folder_ / log).string());
        env.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        std::string program = (folder_ / "VardenControlPanel").string();
        char* argv[] = {program.data(), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        return pid;
    }

    std::vector<std::string> Calls(const std::string& log = "calls.log") const {
        std::vector<std::string> calls;
        std::ifstream in(folder_ / log);
        for (std::string line; std::getline(in, line);) {
            calls.push_back(line);
        }
        return calls;
    }

    long Count(const std::string& call, const std::string& log = "calls.log") const {
        auto calls = Calls(log);
        return std::count(calls.begin(), calls.end(), call);
    }

  private:
    fs::path folder_;
};

// Waits for the process to end; its exit status, or -1 when it had to be killed.
int WaitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

// Waits until one of the programs logging to `logs` has ticked a few times (ten ticks a
// second), with room for a slow machine; the log of the one that ticks, or "".
std::string FirstToTick(const Installation& install, const std::vector<std::string>& logs) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const std::string& log : logs) {
            if (install.Count("meter.UpdateData()", log) >= 6) {
                return log;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    return "";
}
bool Ticks(const Installation& install, const std::string& log = "calls.log") {
    return FirstToTick(install, {log}) == log;
}

TEST(EndToEndTest, BindsTicksAndReleasesTheLampAtExit) {
    Installation install("v1_1", "v1_1");
    const pid_t pid = install.Start();
    EXPECT_TRUE(Ticks(install)) << "the program does not tick";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 20s), 0);

    std::vector<std::string> calls = install.Calls();
    ASSERT_GE(calls.size(), 4u);
    const std::vector<std::string> tail(calls.end() - 4, calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"lamp.DisconnectPC(0)", "lamp.UpdateData()",
                                              "lamp.UpdateData()", "led.DeviceActive(0)"}));
    EXPECT_EQ(install.Count("lamp.DisableShutterControl(0)"), 1);
}

TEST(EndToEndTest, StopsAtTheFirstLibraryThatFailsToBind) {
    Installation install("v1_1", "missing_export");
    const pid_t pid = install.Start();
    // The failure message waits for the operator; an end request closes it and the program.
    ASSERT_TRUE(WaitUntil([pid] { return CatchesSignal(pid, SIGTERM); }));
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitForExit(pid, 20s), 0);
    EXPECT_TRUE(install.Calls().empty()) << "no library may be called";
}

// Started together, one panel runs and the other says it is already running, binds no library,
// and ends with its own status once told to.
TEST(EndToEndTest, OfTwoPanelsStartedAtOnceTheSecondRefuses) {
    Installation install("v1_1", "v1_1");
    const pid_t pids[] = {install.Start("first.log"), install.Start("second.log")};
    const std::string running = FirstToTick(install, {"first.log", "second.log"});
    if (running.empty()) {
        kill(pids[0], SIGKILL);
        kill(pids[1], SIGKILL);
        WaitForExit(pids[0], 20s);
        WaitForExit(pids[1], 20s);
        FAIL() << "neither program ticks";
    }
    const bool firstRuns = running == "first.log";
    const std::string refusedLog = firstRuns ? "second.log" : "first.log";
    const pid_t refused = pids[firstRuns ? 1 : 0];
    EXPECT_TRUE(WaitUntil([refused] { return CatchesSignal(refused, SIGTERM); }));
    kill(pids[0], SIGTERM);
    kill(pids[1], SIGTERM);
    const int statuses[] = {WaitForExit(pids[0], 20s), WaitForExit(pids[1], 20s)};
    EXPECT_EQ(statuses[firstRuns ? 0 : 1], 0);
    EXPECT_EQ(statuses[firstRuns ? 1 : 0], 6);
    EXPECT_TRUE(install.Calls(refusedLog).empty()) << "the refused start called a library";
}

// A panel that was killed cannot release its lock; the next start takes it over.
TEST(EndToEndTest, TheLockOfAKilledPanelDoesNotBlock) {
    Installation install("v1_1", "v1_1");
    const pid_t killed = install.Start("killed.log");
    ASSERT_TRUE(Ticks(install, "killed.log"));
    kill(killed, SIGKILL);
    EXPECT_EQ(WaitForExit(killed, 20s), 128 + SIGKILL);
    const pid_t next = install.Start("next.log");
    EXPECT_TRUE(Ticks(install, "next.log")) << "the next start did not run";
    kill(next, SIGTERM);
    EXPECT_EQ(WaitForExit(next, 20s), 0);
}

}  // namespace
