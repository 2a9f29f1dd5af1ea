// The real executable's unattended modes from a shell without a display, on the simulated
// bench beside it: each mode once for real, and the exit statuses a script relies on.
#include <algorithm>

#include "program_scratch.h"

namespace {

using namespace varden::testing;

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Whether a line of `err` is one of Qt's own messages: they begin with the class that speaks
// ("QStandardPaths: ...") or a logging category ("qt.qpa.xcb: ...").
bool HoldsQtMessage(const std::string& err) {
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Q", 0) == 0 || line.rfind("qt.", 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(CommandLineRunTest, EachModeRunsOnTheSimulatedBenchWithoutADisplay) {
    Scratch scratch;
    const Finished record =
        scratch.Run(VARDEN_PANEL_EXECUTABLE, {"record", "--duration", "3s", "--interval", "1s",
                                              "--output", (scratch / "run.csv").string()});
    EXPECT_EQ(record.status, 0) << record.err;
    EXPECT_NE(record.err.find("Recorded 3 samples"), std::string::npos) << record.err;
    EXPECT_GE(Lines(Scratch::Read(scratch / "run.csv")), 4);

    const Finished capture =
        scratch.Run(VARDEN_PANEL_EXECUTABLE,
                    {"capture", "--increment", "50", "--magnification", "1", "--filter-set", "1",
                     "--output", (scratch / "snap.csv").string()});
    EXPECT_EQ(capture.status, 0) << capture.err;
    EXPECT_NE(capture.err.find("Captured 1 of 1 column"), std::string::npos) << capture.err;
    EXPECT_FALSE(Scratch::Read(scratch / "snap.csv").empty());

    const Finished log = scratch.Run(VARDEN_PANEL_EXECUTABLE,
                                     {"download-log", "--output", (scratch / "log.csv").string()});
    EXPECT_EQ(log.status, 0) << log.err;
    EXPECT_EQ(Lines(Scratch::Read(scratch / "log.csv")), 2 + 12);
}

TEST(CommandLineRunTest, ExitStatusesTellWhatWentWrong) {
    Scratch scratch;
    // The program alone in a folder: no driver library is found.
    fs::create_directories(scratch / "alone");
    const fs::path alone = scratch / "alone" / "VardenControlPanel";
    fs::copy_file(VARDEN_PANEL_EXECUTABLE, alone);
    const Finished unbound =
        scratch.Run(alone.string(), {"record", "--duration", "1s", "--interval", "1s", "--output",
                                     (scratch / "a.csv").string()});
    EXPECT_EQ(unbound.status, 3) << unbound.err;
    EXPECT_NE(unbound.err.find("Unable to obtain DLL version information!"), std::string::npos)
        << unbound.err;

    const Finished usage = scratch.Run(VARDEN_PANEL_EXECUTABLE, {"record", "--duraton", "1s"});
    EXPECT_EQ(usage.status, 2) << usage.err;
    EXPECT_NE(usage.err.find("--help"), std::string::npos) << usage.err;

    const Finished unwritable = scratch.Run(
        VARDEN_PANEL_EXECUTABLE, {"record", "--duration", "1s", "--interval", "1s", "--output",
                                  (scratch / "no-such-folder" / "run.csv").string()});
    EXPECT_EQ(unwritable.status, 5) << unwritable.err;

    const Finished help = scratch.Run(VARDEN_PANEL_EXECUTABLE, {"--help"});
    EXPECT_EQ(help.status, 0);
}

// A run in progress keeps a second one off the instruments, and SIGTERM ends it with what it
// recorded saved.
TEST(CommandLineRunTest, ASecondRunIsRefusedAndSigtermSavesTheFirst) {
    Scratch scratch;
    const pid_t first = scratch.Start(VARDEN_PANEL_EXECUTABLE,
                                      {"record", "--duration", "10m", "--interval", "1s",
                                       "--output", (scratch / "first.csv").string()},
                                      "first.txt");
    ASSERT_TRUE(WaitForStoredSamples(scratch, "first.txt", 1)) << "the first run records nothing";
    const Finished second = scratch.Run(
        VARDEN_PANEL_EXECUTABLE, {"download-log", "--output", (scratch / "second.csv").string()});
    EXPECT_EQ(second.status, 6) << second.err;
    EXPECT_NE(second.err.find("The control panel is already running."), std::string::npos);
    EXPECT_FALSE(fs::exists(scratch / "second.csv"));

    kill(first, SIGTERM);
    const Finished stopped = scratch.Wait(first, "first.txt", 30s);
    EXPECT_EQ(stopped.status, 1) << stopped.err;
    EXPECT_NE(stopped.err.find("Stopped by a signal."), std::string::npos) << stopped.err;
    EXPECT_GE(Lines(Scratch::Read(scratch / "first.csv")), 3);
}

// SIGTERM during a data-log download cancels it and writes what was read; the cancel has no
// menu entry of its own, so the job must not look for one.
TEST(CommandLineRunTest, SigtermDuringADownloadWritesWhatWasRead) {
    Scratch scratch;
    std::ofstream(scratch / "bench.ini") << "[lamp 0]\n[meter 0]\nstored_readings = 400\n"
                                            "answer_delay_calls = 50\n";
    const pid_t pid =
        scratch.Start(VARDEN_PANEL_EXECUTABLE,
                      {"download-log", "--output", (scratch / "log.csv").string()}, "log.txt");
    ASSERT_TRUE(WaitUntil([&] {
        return CatchesSignal(pid, SIGTERM) &&
               Scratch::Read(scratch / "log.txt").find("Obtaining") != std::string::npos;
    })) << "the download did not start";
    kill(pid, SIGTERM);
    const Finished stopped = scratch.Wait(pid, "log.txt", 30s);
    EXPECT_EQ(stopped.status, 1) << stopped.err;
    EXPECT_NE(stopped.err.find("Stopped by a signal."), std::string::npos) << stopped.err;
    EXPECT_TRUE(fs::exists(scratch / "log.csv")) << stopped.err;
}

// Whatever the program file is called (dots and all), a living panel keeps a second one off and
// a killed one does not; and a run from cron (its bare environment: no XDG_RUNTIME_DIR, no
// display, no locale) says nothing of Qt's on stderr.
TEST(CommandLineRunTest, TheLockHoldsForAnyProgramNameAndCronGetsNoQtWarning) {
    Scratch scratch;
    scratch.fromCron = true;
    fs::create_directories(scratch / "bin");
    const fs::path program = scratch / "bin" / "varden.control.panel";
    fs::copy_file(VARDEN_PANEL_EXECUTABLE, program);
    for (const auto& entry :
         fs::directory_iterator(fs::path(VARDEN_PANEL_EXECUTABLE).parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".dll") || name.ends_with(".so")) {
            fs::copy_file(entry.path(), scratch / "bin" / name);
        }
    }
    const pid_t first = scratch.Start(program.string(),
                                      {"record", "--duration", "10m", "--interval", "1s",
                                       "--output", (scratch / "first.csv").string()},
                                      "first.txt");
    // Running once the lock file names it.
    const fs::path lockFile = scratch / "home" / ".config" / "Osterlin" / "VardenControlPanel.lock";
    for (int tries = 0;
         tries < 600 && Scratch::Read(lockFile).rfind(std::to_string(first) + "\n", 0) != 0;
         ++tries) {
        std::this_thread::sleep_for(100ms);
    }
    const Finished second =
        scratch.Run(program.string(), {"download-log", "--output", (scratch / "b.csv").string()});
    EXPECT_EQ(second.status, 6) << second.err;

    kill(first, SIGKILL);
    scratch.Wait(first, "first.txt", 10s);
    const Finished third =
        scratch.Run(program.string(), {"download-log", "--output", (scratch / "c.csv").string()});
    EXPECT_EQ(third.status, 0) << third.err;
    for (const std::string& err : {second.err, third.err, Scratch::Read(scratch / "first.txt")}) {
        EXPECT_EQ(err.find("QStandardPaths"), std::string::npos) << err;
        EXPECT_FALSE(HoldsQtMessage(err)) << err;
    }
}

}  // namespace
