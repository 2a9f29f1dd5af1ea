// What the measurement store keeps of a command-line recording killed at a random moment, and
// what `recover` makes of it: the real executable on the simulated bench.
#include <sqlite3.h>

#include <algorithm>
#include <random>

#include "program_scratch.h"

namespace {

using namespace varden::testing;

// The samples the progress line last reported ("recording, 7 samples, ..."), or -1.
int LastReportedSamples(const std::string& err) {
    const std::string marker = "recording, ";
    const std::size_t at = err.rfind(marker);
    if (at == std::string::npos) {
        return -1;
    }
    return std::stoi(err.substr(at + marker.size()));
}

// The rows of a stability export after its two head lines.
std::vector<std::string> DataRows(const std::string& file) {
    std::vector<std::string> rows;
    std::istringstream lines(file);
    std::string line;
    for (int i = 0; std::getline(lines, line); ++i) {
        if (i >= 2) {
            rows.push_back(line);
        }
    }
    return rows;
}

// "0.05" for the 3rd sample at 1 s: what the minutes column holds for `seconds`.
std::string Minutes(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", seconds / 60.0);
    return text;
}

// A fresh seed for the kill moments, printed and kept in the test's record so that a failing
// trial can be run again.
unsigned PrintedSeed() {
    const unsigned seed = std::random_device{}();
    std::cout << "seed " << seed << std::endl;
    ::testing::Test::RecordProperty("seed", std::to_string(seed));
    return seed;
}

// How long a trial lets the program run before killing it: the first trial kills it at once,
// before it has made its store (as a loaded machine may do at any early moment), the others
// at the drawn moment.
std::chrono::milliseconds KillDelay(int trial, int drawnMs) {
    return std::chrono::milliseconds(trial == 0 ? 0 : drawnMs);
}

TEST(StoreRecoveryTest, ARecordingKilledAtAnyMomentIsRecoveredUpToItsLastSample) {
    const unsigned seed = PrintedSeed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(1200, 5000);

    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", seed " + std::to_string(seed));
        Scratch scratch("_" + std::to_string(trial));
        const pid_t pid = scratch.Start(VARDEN_PANEL_EXECUTABLE,
                                        {"record", "--duration", "10m", "--interval", "1s",
                                         "--output", (scratch / "never.csv").string()},
                                        "record.txt");
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        const int reported = LastReportedSamples(Scratch::Read(scratch / "record.txt"));
        kill(pid, SIGKILL);
        const Finished killed = scratch.Wait(pid, "record.txt", 10s);
        ASSERT_EQ(killed.status, 128 + SIGKILL);

        const Finished recovered = scratch.Run(
            VARDEN_PANEL_EXECUTABLE, {"recover", "--output", (scratch / "back.csv").string()});
        if (reported < 1) {
            // Killed before the first sample: there may be nothing to recover.
            EXPECT_TRUE(recovered.status == 0 || recovered.status == 4) << recovered.err;
            continue;
        }
        ASSERT_EQ(recovered.status, 0) << recovered.err;
        const std::vector<std::string> rows = DataRows(Scratch::Read(scratch / "back.csv"));
        // Every sample reported before the kill, at most the one being written short.
        EXPECT_GE(static_cast<int>(rows.size()), reported - 1) << killed.err;
        // One row a second, in order: none doubled, none missing in between.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].substr(0, rows[i].find(',')), Minutes(static_cast<int>(i) + 1))
                << rows[i];
        }
        // Written out, the record is no longer offered.
        const Finished listed = scratch.Run(VARDEN_PANEL_EXECUTABLE, {"recover", "--list"});
        EXPECT_EQ(listed.status, 4) << listed.err;
    }
}

// The data-log rows a program's store holds of its newest run that is `finished` or not.
std::vector<varden::DataLogRow> StoredLogRows(const Scratch& scratch, bool finished) {
    varden::MeasurementStore store;
    if (!OpenStore(scratch, store)) {
        return {};
    }
    std::vector<varden::StoredRun> runs = finished ? store.FinishedRuns() : store.UnexportedRuns();
    std::vector<varden::DataLogRow> rows;
    for (const varden::StoredRun& run : runs) {
        if (run.info.kind == varden::RunKind::DataLog) {
            rows.clear();
            EXPECT_TRUE(store.ReadDataLog(run.id, rows));
            if (!finished) {
                break;  // newest first
            }
        }
    }
    return rows;
}

// The rows the progress line last reported read ("Reading 13 of 40"), or 0.
int LastReportedRows(const std::string& err) {
    const std::size_t at = err.rfind("Reading ");
    return at == std::string::npos ? 0 : std::stoi(err.substr(at + 8));
}

// Waits until the store of the download running in `scratch` holds `rows` rows, or the
// download finished and wrote `output` (its run is then exported, no longer to recover). The
// progress line counts a row as soon as the meter delivered it; the store's writer thread
// commits it a moment later, and a kill in between rightly loses it.
bool WaitForStoredRows(const Scratch& scratch, int rows, const fs::path& output) {
    return WaitUntil([&] {
        return static_cast<int>(StoredLogRows(scratch, false).size()) >= rows || fs::exists(output);
    });
}

TEST(StoreRecoveryTest, ADownloadKilledAtAnyMomentKeepsEveryRowItReadOnce) {
    // A meter that takes a few ticks per reading, so that a kill lands mid-download.
    const std::string bench =
        "[lamp 0]\nfeedback = yes\n[meter 0]\nstored_readings = 40\nanswer_delay_calls = 1\n";
    Scratch whole("_whole");
    std::ofstream(whole / "bench.ini") << bench;
    const Finished complete = whole.Run(VARDEN_PANEL_EXECUTABLE,
                                        {"download-log", "--output", (whole / "log.csv").string()});
    ASSERT_EQ(complete.status, 0) << complete.err;
    const std::vector<varden::DataLogRow> all = StoredLogRows(whole, true);
    ASSERT_EQ(all.size(), 40u);

    const unsigned seed = PrintedSeed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(500, 6000);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", seed " + std::to_string(seed));
        Scratch scratch("_" + std::to_string(trial));
        std::ofstream(scratch / "bench.ini") << bench;
        const pid_t pid = scratch.Start(VARDEN_PANEL_EXECUTABLE,
                                        {"download-log", "--output", (scratch / "x.csv").string()},
                                        "download.txt");
        std::this_thread::sleep_for(KillDelay(trial, killAfterMs(random)));
        const int reported = LastReportedRows(Scratch::Read(scratch / "download.txt"));
        // Every row reported read, at most the one being read short, is committed while the
        // download runs: what the kill then tests is that none of them is lost.
        if (reported > 1) {
            ASSERT_TRUE(WaitForStoredRows(scratch, reported - 1, scratch / "x.csv"))
                << "the store never held the rows reported read";
        }
        kill(pid, SIGKILL);
        const Finished killed = scratch.Wait(pid, "download.txt", 10s);
        // Finished before the kill: its file is written, and with it the run marked exported
        // (which may happen before "Downloaded" reaches the output).
        if (killed.status == 0 || killed.err.find("Downloaded ") != std::string::npos ||
            fs::exists(scratch / "x.csv")) {
            continue;
        }
        ASSERT_EQ(killed.status, 128 + SIGKILL);
        if (!fs::exists(StorePath(scratch))) {
            EXPECT_LE(reported, 1) << "rows were read before the store was made";
            continue;  // killed before it made its store
        }
        const std::vector<varden::DataLogRow> kept = StoredLogRows(scratch, false);
        // Every row committed before the kill; each the meter's own row at its place, so none
        // doubled or out of order. (The bench dates its generated readings back from the
        // moment it starts, so only their order is compared.)
        EXPECT_GE(static_cast<int>(kept.size()), reported - 1) << killed.err;
        ASSERT_LE(kept.size(), all.size());
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(kept[i - 1].timeStamp, kept[i].timeStamp) << "row " << i;
            }
            EXPECT_EQ(kept[i].serial, all[i].serial) << "row " << i;
            EXPECT_EQ(kept[i].power, all[i].power) << "row " << i;
            EXPECT_EQ(kept[i].input, all[i].input) << "row " << i;
        }
    }
}

// The share of the work the progress line last reported ("60 % capturing ..."), or 0.
int LastReportedPercent(const std::string& err) {
    const std::size_t at = err.rfind(" % ");
    if (at == std::string::npos) {
        return 0;
    }
    const std::size_t start = err.find_last_not_of("0123456789", at - 1) + 1;
    return std::stoi(err.substr(start, at - start));
}

TEST(StoreRecoveryTest, ACaptureKilledAtAnyMomentKeepsEveryPointItTookOnce) {
    // One column of five intensity levels (0, 25, 50, 75 and 100 %), a few seconds each.
    constexpr int kLevels = 5;
    const unsigned seed = PrintedSeed();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(1000, 7000);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", seed " + std::to_string(seed));
        Scratch scratch("_" + std::to_string(trial));
        const pid_t pid =
            scratch.Start(VARDEN_PANEL_EXECUTABLE,
                          {"capture", "--increment", "25", "--magnification", "1", "--filter-set",
                           "1", "--output", (scratch / "x.csv").string()},
                          "capture.txt");
        std::this_thread::sleep_for(KillDelay(trial, killAfterMs(random)));
        const int reported =
            LastReportedPercent(Scratch::Read(scratch / "capture.txt")) * kLevels / 100;
        kill(pid, SIGKILL);
        const Finished killed = scratch.Wait(pid, "capture.txt", 10s);
        if (killed.status == 0 || killed.err.find("Captured ") != std::string::npos) {
            continue;  // it finished, its file written, before the kill
        }
        ASSERT_EQ(killed.status, 128 + SIGKILL);
        if (!fs::exists(StorePath(scratch))) {
            EXPECT_LE(reported, 1) << "levels were taken before the store was made";
            continue;  // killed before it made its store
        }

        varden::MeasurementStore store;
        ASSERT_TRUE(OpenStore(scratch, store));
        const std::vector<varden::StoredRun> runs = store.UnexportedRuns();
        if (runs.empty()) {
            EXPECT_LE(reported, 1) << killed.err;  // killed before the capture began
            continue;
        }
        ASSERT_EQ(runs.front().info.kind, varden::RunKind::Capture);
        varden::CaptureTable table;
        ASSERT_TRUE(store.ReadCapture(runs.front().id, table));
        // Every level reported taken, at most the one being written short; each level once,
        // in the order they were taken, all in the one column.
        EXPECT_GE(static_cast<int>(table.points.size()), reported - 1) << killed.err;
        EXPECT_LE(static_cast<int>(table.points.size()), kLevels);
        std::vector<int> rows;
        for (const varden::CapturePoint& point : table.points) {
            EXPECT_EQ(point.filter, table.points.front().filter);
            EXPECT_EQ(point.magnification, table.points.front().magnification);
            rows.push_back(point.row);
        }
        std::sort(rows.begin(), rows.end());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i], rows.front() + static_cast<int>(i)) << "levels taken out of order";
        }
    }
}

TEST(StoreRecoveryTest, RecoverSaysWhetherThereWasAnythingToRecover) {
    Scratch scratch;
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"recover", "--list"}, 4},
        {{"recover", "--output", (scratch / "a.csv").string()}, 4},
        {{"recover", "--output", (scratch / "a.csv").string(), "--run", "7"}, 4},
        {{"recover"}, 2},
        {{"recover", "--list", "--output", (scratch / "a.csv").string()}, 2},
        {{"recover", "--list", "--run", "x"}, 2},
    };
    for (const auto& c : cases) {
        const Finished run = scratch.Run(VARDEN_PANEL_EXECUTABLE, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back() << ": " << run.err;
    }
    EXPECT_FALSE(fs::exists(scratch / "a.csv"));

    // A record that finished and was written is not there to recover; one killed is, by its id.
    const Finished record =
        scratch.Run(VARDEN_PANEL_EXECUTABLE, {"record", "--duration", "2s", "--interval", "1s",
                                              "--output", (scratch / "run.csv").string()});
    ASSERT_EQ(record.status, 0) << record.err;
    EXPECT_EQ(scratch.Run(VARDEN_PANEL_EXECUTABLE, {"recover", "--list"}).status, 4);

    const pid_t pid = scratch.Start(VARDEN_PANEL_EXECUTABLE,
                                    {"record", "--duration", "10m", "--interval", "1s", "--output",
                                     (scratch / "never.csv").string()},
                                    "killed.txt");
    ASSERT_TRUE(WaitForStoredSamples(scratch, "killed.txt", 1)) << "nothing recorded";
    kill(pid, SIGKILL);
    scratch.Wait(pid, "killed.txt", 10s);
    const Finished listed = scratch.Run(VARDEN_PANEL_EXECUTABLE, {"recover", "--list"});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const Finished written =
        scratch.Run(VARDEN_PANEL_EXECUTABLE,
                    {"recover", "--output", (scratch / "b.csv").string(), "--run", "2"});
    EXPECT_EQ(written.status, 0) << written.err;
    // The head lines as the recording's own save wrote them, calibration date included.
    const auto head = [](const std::string& file) {
        return file.substr(0, file.find('\n', file.find('\n') + 1));
    };
    EXPECT_EQ(head(Scratch::Read(scratch / "b.csv")), head(Scratch::Read(scratch / "run.csv")));
}

// A store found damaged is said to be so, by name, and what can still be read from the file kept
// aside is listed and written out; the kept file is only read.
TEST(StoreRecoveryTest, RecoverReadsTheRecordsADamagedStoreStillHolds) {
    Scratch scratch;
    const fs::path folder = scratch / "data/Osterlin/VardenControlPanel";
    fs::create_directories(folder);
    const std::string path = (folder / "measurements.sqlite").string();
    {
        varden::SystemClock clock;
        varden::MeasurementStore store;
        ASSERT_TRUE(store.Open(path, clock)) << store.Problem();
        varden::RunInfo info;
        info.startedAt = clock.Now() - 60;
        info.sourceKind = "lamp";
        info.intervalSeconds = 1;
        const int64_t run = store.BeginRun(info).value_or(0);
        for (uint32_t i = 0; i < 5; ++i) {
            store.AppendSample(run, i, varden::StabilitySample{i + 1, 0.01 * i},
                               info.startedAt + i + 1);
        }
    }
    // A table of its own at the end of the file, its first page overwritten: the check at
    // open finds the damage, while the runs and samples are intact.
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db,
                     "CREATE TABLE scratch(x); INSERT INTO scratch VALUES (randomblob(9000)), "
                     "(randomblob(9000));",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* page = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM "
                           "sqlite_master WHERE name = 'scratch'",
                           -1, &page, nullptr);
        ASSERT_EQ(sqlite3_step(page), SQLITE_ROW);
        const int64_t root = sqlite3_column_int64(page, 0);
        const int64_t size = sqlite3_column_int64(page, 1);
        sqlite3_finalize(page);
        sqlite3_close(db);
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((root - 1) * size);
        file << std::string(static_cast<std::size_t>(size), '\x5a');
    }

    const auto listed = [&scratch] {
        return scratch.Run("/bin/sh",
                           {"-c", std::string(VARDEN_PANEL_EXECUTABLE) + " recover --list >&2"});
    };
    const Finished first = listed();
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string kept = path + ".damaged-";
    EXPECT_NE(first.err.find("The measurement store was damaged. It was kept as " + kept),
              std::string::npos)
        << first.err;
    EXPECT_NE(first.err.find("5 samples  (not closed)  (in " + kept), std::string::npos)
        << first.err;
    const auto keptFile = std::find_if(fs::directory_iterator(folder), fs::directory_iterator(),
                                       [&kept](const auto& entry) {
                                           return entry.path().string().starts_with(kept) &&
                                                  !entry.path().string().ends_with("-wal");
                                       });
    ASSERT_NE(keptFile, fs::directory_iterator());
    const std::string keptBytes = Scratch::Read(keptFile->path());

    const Finished written = scratch.Run(VARDEN_PANEL_EXECUTABLE,
                                         {"recover", "--output", (scratch / "back.csv").string()});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(DataRows(Scratch::Read(scratch / "back.csv")).size(), 5u);
    EXPECT_EQ(Scratch::Read(keptFile->path()), keptBytes);

    // The new store is sound: only the kept file's record is listed, without the notice.
    const Finished again = listed();
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.err.find("was damaged"), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("(in " + kept), std::string::npos) << again.err;
}

}  // namespace
