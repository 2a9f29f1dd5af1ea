#pragma once
// A scratch folder for the real executable: its own profile, data and runtime folders and a
// bench file, and the program started there without a display.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/system_clock.h"
#include "store/measurement_store.h"

extern char** environ;

namespace varden::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A lamp under feedback and a meter with a short data log that answers at once.
inline constexpr const char* kBench =
    "[lamp 0]\n"
    "feedback = yes\n"
    "[meter 0]\n"
    "stored_readings = 12\n"
    "answer_delay_calls = 0\n";

// Waits up to `limit` for `done` to hold, looking again every few milliseconds.
template <typename Condition>
bool WaitUntil(Condition done, std::chrono::seconds limit = 60s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// True once the process `pid` has a handler for `signal` (its "SigCgt" mask): from then on the
// signal is a request to the program, not the default end of the process.
inline bool CatchesSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0) {
            const unsigned long long caught = std::stoull(line.substr(7), nullptr, 16);
            return (caught >> (signal - 1) & 1) != 0;
        }
    }
    return false;
}

struct Finished {
    int status = -1;
    std::string err;
};

// A scratch folder with its own profile, data and runtime folders and a bench file.
class Scratch {
  public:
    // `suffix` tells apart several scratch folders of one test.
    explicit Scratch(const std::string& suffix = {}) {
        folder_ = fs::temp_directory_path() /
                  ("varden_cli_" + std::to_string(getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "runtime");
        fs::permissions(folder_ / "runtime", fs::perms::owner_all);
        std::ofstream(folder_ / "bench.ini") << kBench;
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    fs::path operator/(const std::string& name) const { return folder_ / name; }
    // Started as from cron: PATH, HOME (the folder "home" here), LOGNAME and SHELL alone, and
    // the bench file; no XDG folder (the runtime one above all), no display, no locale.
    bool fromCron = false;

    // Runs `program` with `arguments`, no display, and waits up to `limit`.
    Finished Run(const std::string& program, std::vector<std::string> arguments,
                 std::chrono::seconds limit = 60s) const {
        return Wait(Start(program, std::move(arguments), "stderr.txt"), "stderr.txt", limit);
    }

    // Starts `program` with its stderr in the file `errName`; 0 when it could not start.
    pid_t Start(const std::string& program, std::vector<std::string> arguments,
                const std::string& errName) const {
        std::vector<std::string> env;
        if (fromCron) {
            fs::create_directories(folder_ / "home");
            env = {"PATH=/usr/bin:/bin", "HOME=" + (folder_ / "home").string(), "LOGNAME=cron",
                   "SHELL=/bin/sh"};
        } else {
            for (char** e = environ; *e != nullptr; ++e) {
                const std::string entry(*e);
                if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
                    entry.rfind("XDG_RUNTIME_DIR=", 0) != 0) {
                    env.push_back(entry);
                }
            }
            env.push_back("XDG_CONFIG_HOME=" + (folder_ / "config").string());
            env.push_back("XDG_DATA_HOME=" + (folder_ / "data").string());
            env.push_back("XDG_RUNTIME_DIR=" + (folder_ / "runtime").string());
        }
        env.push_back("VARDEN_BENCH_FILE=" + (folder_ / "bench.ini").string());
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);

        const std::string errPath = (folder_ / errName).string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        const int spawned =
            posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "could not start " << program;
            return 0;
        }
        return pid;
    }

    // Waits up to `limit` for a started program; killed when it runs longer.
    Finished Wait(pid_t pid, const std::string& errName, std::chrono::seconds limit) const {
        Finished finished;
        if (pid == 0) {
            return finished;
        }
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (true) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                finished.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        std::stringstream err;
        err << std::ifstream(folder_ / errName).rdbuf();
        finished.err = err.str();
        return finished;
    }

    static std::string Read(const fs::path& path) {
        std::stringstream content;
        content << std::ifstream(path, std::ios::binary).rdbuf();
        return content.str();
    }

  private:
    fs::path folder_;
};

// The measurement store of the program run in `scratch`, once the program has made it.
inline fs::path StorePath(const Scratch& scratch) {
    return scratch / "data/Osterlin/VardenControlPanel/measurements.sqlite";
}

// Opens the measurement store of the program run in `scratch`.
inline bool OpenStore(const Scratch& scratch, MeasurementStore& store) {
    static SystemClock clock;
    const fs::path path = StorePath(scratch);
    if (!store.Open(path.string(), clock)) {
        ADD_FAILURE() << store.Problem();
        return false;
    }
    return true;
}

// Waits until the recording started in `scratch` (stderr in `errName`) has at least `samples`
// samples in its store: it took them, and a kill from now on cannot take them back.
inline bool WaitForStoredSamples(const Scratch& scratch, const std::string& errName,
                                 uint32_t samples) {
    // The store is set up before the recording reports itself; not opened before then, when
    // the program may be creating it.
    if (!WaitUntil([&] {
            return Scratch::Read(scratch / errName).find("recording, ") != std::string::npos;
        })) {
        return false;
    }
    return WaitUntil([&] {
        MeasurementStore store;
        if (!OpenStore(scratch, store)) {
            return true;  // failed, and said why
        }
        for (const StoredRun& run : store.UnexportedRuns()) {
            StabilityRecord record;
            if (run.info.kind == RunKind::Stability && store.ReadStability(run.id, record) &&
                record.samples.Count() >= samples) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace varden::testing
