/*
 * Starts the bench tool as a child process and waits for it to end. Its standard output and error
 * go to files in a temporary folder, and the call returns the exit status and both texts.
 * SteerThisBench points the tool at this process's bench by pid. BenchStatus asks the bench
 * in-process for its status text, so a test can compare it before and after a run to see whether
 * the tool changed anything.
 */
#pragma once
// Runs the real varden-bench command against a bench, and folders of a test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/bench_control.h"

extern char** environ;

namespace varden::testing {

namespace fs = std::filesystem;

struct BenchToolRun {
    // Stays -1 unless the child was spawned, waited for, and exited normally; a child ended by a
    // signal also leaves -1.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs varden-bench with `arguments` and waits for it to end; `environment` entries replace
// those of this process with the same name.
inline BenchToolRun RunBenchTool(const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& environment = {}) {
    // The folder is named after this process's pid, so two test processes running at once don't
    // write into each other's files.
    const fs::path scratch =
        fs::temp_directory_path() / ("varden_bench_tool_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string out = (scratch / "out.txt").string();
    const std::string err = (scratch / "err.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child's descriptors 1 and 2 are opened onto the two files, truncated on every run so no
    // earlier output is read back.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string& own : environment) {
            // Names are compared up to and including the '=', so "A=1" replaces "A=2" but leaves
            // "AB=2" alone.
            replaced |= entry.substr(0, entry.find('=') + 1) == own.substr(0, own.find('=') + 1);
        }
        if (!replaced) {
            env.push_back(entry);
        }
    }
    // Replacements go after the inherited entries that were kept, so each name appears once.
    env.insert(env.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        // These pointers stay valid because env isn't changed again before the spawn.
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::string program = VARDEN_BENCH_TOOL;
    std::vector<std::string> args = arguments;
    // The program's own path is argv[0], ahead of the caller's arguments.
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    BenchToolRun run;
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&files);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        run.status = WEXITSTATUS(status);
    }
    std::ostringstream outText, errText;
    // Both files are read only after waitpid, so the child's whole output is there.
    outText << std::ifstream(out).rdbuf();
    errText << std::ifstream(err).rdbuf();
    run.out = outText.str();
    run.err = errText.str();
    // The folder is removed once both texts are read, so nothing from one run is left for the
    // next.
    fs::remove_all(scratch);
    return run;
}

// varden-bench told to talk to this process's bench.
inline BenchToolRun SteerThisBench(std::vector<std::string> arguments) {
    // The pid goes first, ahead of the command, so the tool reaches this process's bench and not
    // another's.
    arguments.insert(arguments.begin(), {"--pid", std::to_string(getpid())});
    return RunBenchTool(arguments);
}

inline std::string BenchStatus() {
    char text[8192];
    bench_command("status", text, sizeof text);
    return text;
}

}  // namespace varden::testing
