/*
 * Checks MeasurementStore against real SQLite files. Records stored sample by sample must read
 * back into the recorder and export identically. Capture and data-log runs must round-trip, and
 * the unexported-run list must order and count runs. Damaged, locked, newer, unopenable, read-only
 * and full stores must each end as expected. Each test opens a store on a fresh StoreFiles folder,
 * begins a run to get its id, appends by index and reads back through that id. WriteStore and
 * SetSchemaVersion prepare files outside the store's API, so Open meets them as it would on a
 * later start.
 */
#include "store/measurement_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "store/store_fixture.h"
#include "support/controller_fixture.h"
#include "support/scratch_mount.h"

namespace varden::testing {
namespace {

namespace fs = std::filesystem;

// Copies at most one byte less than the text buffer holds, so a longer text is cut rather than
// written past the buffer.
StabilityEvent Event(uint32_t seconds, const char* text, int64_t takenAt) {
    StabilityEvent event;
    event.seconds = seconds;
    std::strncpy(event.text, text, sizeof event.text - 1);
    event.takenAt = takenAt;
    return event;
}

// A record stored as it is taken and read back exports to the very bytes of the original:
// samples on both sides of a pause (the times jump), events on a sample, between samples and
// after the last one, texts the export must quote.
// Of the monitor and of the power meter (times to the tenth of a second, a power column).
TEST(MeasurementStore, ARecordReadBackExportsByteForByte) {
    for (const MeasuredBy measuredBy : {MeasuredBy::Monitor, MeasuredBy::Meter}) {
        SCOPED_TRACE(measuredBy == MeasuredBy::Meter ? "meter" : "monitor");
        const bool meter = measuredBy == MeasuredBy::Meter;
        // For the meter, sample i is i tenths of a second: i = 123 gives seconds 12 and
        // milliseconds 300. Its power is 12.5 plus an eighth of the deviation, so the power column
        // changes with every sample.
        const auto sampleAt = [meter](uint32_t i) {
            StabilitySample sample = SampleAt(i);
            if (meter) {
                sample.seconds = i / 10;
                sample.milliseconds = static_cast<uint16_t>(i % 10 * 100);
                sample.milliwatts = 12.5 + sample.deviation / 8.0;
            }
            return sample;
        };
        StoreFiles files;
        ControllerHarness harness;
        harness.InstallDrivers();
        // The export takes the calibration date from the meter, so it is cleared before reading
        // back and then restored from the run's stored info; only the store can supply it to the
        // second export.
        harness.panel.Parts().Meter().SetCalibrationDueForTesting({3, 14, 14});
        // The export writes from the recorder's record, so the test fills this record alongside
        // the store and later overwrites it with what the store reads back.
        StabilityRecord& record = harness.panel.Parts().Recorder().RecordForTesting();
        record.Create();
        record.head.measuredBy = measuredBy;
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock)) << store.Problem();
        RunInfo info = StabilityRun();
        info.measuredBy = measuredBy;
        const std::optional<int64_t> run = store.BeginRun(info);
        ASSERT_TRUE(run);
        for (uint32_t i = 0; i < 250; ++i) {
            // Samples from 120 on are stamped 3600 later than their index alone gives, so the
            // stored taken-at times jump as after a pause: sample 120 is at TakenAt(120) + 3600.
            const int64_t takenAt = TakenAt(i) + (i >= 120 ? 3600 : 0);
            record.samples.Append(sampleAt(i));
            // The record notes each sample's taken-at time next to its seconds, so the first
            // export shows the same jump the store holds.
            record.sampleTimes.Note(i, sampleAt(i).seconds, takenAt);
            ASSERT_TRUE(store.AppendSample(*run, i, sampleAt(i), takenAt)) << store.Problem();
        }
        // For the monitor, samples sit every 10 seconds up to 2490. The event at 50 falls on
        // sample 5, the one at 1195 falls between samples 119 and 120, and the one at 2600 lies
        // after the last. The second text holds a comma and quotes.
        const StabilityEvent events[] = {Event(50, "Shutter Closed", TakenAt(5)),
                                         Event(1195, "check, \"twice\"", TakenAt(119) + 5),
                                         Event(2600, "after the end", 0)};
        for (uint32_t i = 0; i < std::size(events); ++i) {
            record.events.Append(events[i]);
            ASSERT_TRUE(store.AppendEvent(*run, i, events[i]));
        }
        const std::string original = files.temp / "original.csv";
        const std::string recovered = files.temp / "recovered.csv";
        std::string error;
        ASSERT_TRUE(harness.panel.Parts().RecordFile().WriteFile(original, 0, error)) << error;

        // Emptying the record leaves ReadStability as the only source of what the second export
        // writes.
        record = StabilityRecord{};
        harness.panel.Parts().Meter().SetCalibrationDueForTesting({});
        ASSERT_TRUE(store.ReadStability(*run, record)) << store.Problem();
        EXPECT_EQ(record.head.measuredBy, measuredBy);
        harness.panel.Parts().Meter().SetCalibrationDueForTesting(
            store.Run(*run)->info.calibrationDue);
        ASSERT_TRUE(harness.panel.Parts().RecordFile().WriteFile(recovered, 0, error)) << error;
        EXPECT_EQ(record.samples.Count(), 250u);
        // Byte equality covers sample values, taken-at times, event placement, quoting and line
        // ends in one check.
        EXPECT_EQ(ReadFileBytes(recovered), ReadFileBytes(original));
        // The export wraps the text in quotes and doubles each quote inside it.
        EXPECT_NE(ReadFileBytes(original).find("\"check, \"\"twice\"\"\""), std::string::npos);
        // Only the meter's export carries the power column, at the end of its header line, which
        // ends with CR LF.
        EXPECT_EQ(ReadFileBytes(original).find(",Power (mW)\r\n") != std::string::npos, meter);
    }
}

// A capture run keeps its axes and points, and a data-log run returns its rows in index order with
// texts, numbers and flags unchanged.
TEST(MeasurementStore, CaptureTablesAndDataLogsReadBackAsTaken) {
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunInfo info = StabilityRun();
    info.kind = RunKind::Capture;
    info.magnifications = {4, 10, 20};
    info.filterSets = {405, 488};
    info.intensityAxis = 0x1234;
    const int64_t capture = *store.BeginRun(info);
    // The first and third points share their first three fields, so three appends read back as
    // two, the first holding the later 2.5e-3.
    const CapturePoint points[] = {{0, 0, 0, 1.25e-3f}, {1, 2, 7, 3.5e-6f}, {0, 0, 0, 2.5e-3f}};
    for (const CapturePoint& p : points) {
        ASSERT_TRUE(store.AppendCapturePoint(capture, p));
    }
    info.kind = RunKind::DataLog;
    const int64_t log = *store.BeginRun(info);
    // The second row's stamp holds a comma and quotes, to show that such a text comes back
    // unchanged.
    const DataLogRow rows[] = {{"03/14/13 14:00:00", 77, 0.123456f, 1},
                               {"a, \"quoted\" stamp", 65535, -1.0f, 0}};
    for (uint32_t i = 0; i < std::size(rows); ++i) {
        ASSERT_TRUE(store.AppendDataLogRow(log, i, rows[i]));
    }

    CaptureTable table;
    ASSERT_TRUE(store.ReadCapture(capture, table));
    EXPECT_EQ(table.magnifications, info.magnifications);
    EXPECT_EQ(table.filterSets, info.filterSets);
    EXPECT_EQ(table.intensityAxis, 0x1234);
    // A point taken again replaces the earlier one.
    ASSERT_EQ(table.points.size(), 2u);
    EXPECT_EQ(table.points[0].watts, 2.5e-3f);
    EXPECT_EQ(table.points[1].row, 7);
    EXPECT_EQ(table.points[1].watts, 3.5e-6f);
    std::vector<DataLogRow> read;
    ASSERT_TRUE(store.ReadDataLog(log, read));
    ASSERT_EQ(read.size(), 2u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].timeStamp, rows[i].timeStamp);
        EXPECT_EQ(read[i].serial, rows[i].serial);
        EXPECT_EQ(read[i].power, rows[i].power);
        EXPECT_EQ(read[i].input, rows[i].input);
    }
}

// The runs not exported, newest first, with what identifies them and how long they are; an
// index stored twice is refused.
TEST(MeasurementStore, ListsUnexportedRunsNewestFirstAndNeverHoldsASampleTwice) {
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    // The start times 1000, 2000 and 3000 make the newest-first order checkable; only the oldest
    // run gets samples.
    const int64_t older = *store.BeginRun(StabilityRun(1000));
    const int64_t exported = *store.BeginRun(StabilityRun(2000));
    const int64_t newer = *store.BeginRun(StabilityRun(3000));
    for (uint32_t i = 0; i < 5; ++i) {
        ASSERT_TRUE(store.AppendSample(older, i, SampleAt(i), TakenAt(i)));
    }
    // Index 4 is stored already, so this append fails even though the sample differs.
    EXPECT_FALSE(store.AppendSample(older, 4, SampleAt(9), TakenAt(9)));
    ASSERT_TRUE(store.SetState(exported, RunState::Exported));
    ASSERT_TRUE(store.SetState(older, RunState::Closed));

    // The exported run drops out. The open run without samples and the closed run with five
    // remain, the later start first.
    const std::vector<StoredRun> runs = store.UnexportedRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].id, newer);
    EXPECT_EQ(runs[0].state, RunState::Open);
    EXPECT_EQ(runs[0].items, 0);
    EXPECT_EQ(runs[1].id, older);
    EXPECT_EQ(runs[1].state, RunState::Closed);
    EXPECT_EQ(runs[1].items, 5);
    EXPECT_EQ(runs[1].lastSeconds, SampleAt(4).seconds);
    // 36 characters is the length of a UUID's text form with its hyphens.
    EXPECT_EQ(runs[1].uuid.size(), 36u);
    EXPECT_NE(runs[0].uuid, runs[1].uuid);
    const RunInfo& info = runs[1].info;
    EXPECT_EQ(info.startedAt, 1000);
    EXPECT_EQ(info.sourceSerial, "OV-1042");
    EXPECT_EQ(info.meterVersion, "1.1");
    EXPECT_EQ(info.intervalSeconds, 10u);
    EXPECT_EQ(info.magnifications, std::vector<uint16_t>{20});
    EXPECT_EQ(info.filterSets, std::vector<uint16_t>{488});

    // Deleting takes the run off the list along with its samples: reading it afterwards still
    // succeeds but finds none.
    ASSERT_TRUE(store.DeleteRun(older));
    EXPECT_EQ(store.UnexportedRuns().size(), 1u);
    StabilityRecord record;
    ASSERT_TRUE(store.ReadStability(older, record));
    EXPECT_EQ(record.samples.Count(), 0u);
}

// A store holding a few thousand samples, closed, and its bytes.
std::string WriteStore(StoreFiles& files) {
    MeasurementStore store;
    EXPECT_TRUE(store.Open(files.path, files.clock));
    const int64_t run = *store.BeginRun(StabilityRun());
    // One transaction commits all 5000 appends together; the store closes when it goes out of
    // scope at return.
    store.Begin();
    for (uint32_t i = 0; i < 5000; ++i) {
        store.AppendSample(run, i, SampleAt(i), TakenAt(i));
    }
    store.Commit();
    return files.path;
}

// Rewrites the version row with SQLite directly, bypassing the store, so Open meets a file
// claiming whatever version is given.
void SetSchemaVersion(const std::string& path, int version) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, ("UPDATE schema_version SET version = " + std::to_string(version)).c_str(),
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A damaged file is moved aside, kept as it was, and a new store is started in its place.
TEST(MeasurementStore, ADamagedFileIsMovedAsideAndANewStoreStarted) {
    // Each case ruins a well-formed store: one halves its size, the other overwrites every byte
    // with a fixed-seed pseudo-random sequence of the same length.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"truncated",
         [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2); }},
        {"random bytes",
         [](const std::string& path) {
             std::mt19937 random(7);
             std::string bytes(fs::file_size(path), '\0');
             for (char& b : bytes) {
                 b = static_cast<char>(random());
             }
             std::ofstream(path, std::ios::binary) << bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFiles files;
        // The fixed clock time fixes the aside name: the path, then .damaged-, then the time as
        // year-month-day-hourminutesecond.
        files.clock.Set(2026, 12, 12, 22, 10, 5);
        c.damage(WriteStore(files));
        // Read before Open, so the test can show the aside file holds these bytes untouched.
        const std::string damaged = ReadFileBytes(files.path);
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock)) << store.Problem();
        const std::string aside = files.path + ".damaged-2026-12-12-221005";
        EXPECT_EQ(store.MovedAsideTo(), aside);
        EXPECT_EQ(ReadFileBytes(aside), damaged);
        // The new store starts empty and takes a run at once.
        EXPECT_TRUE(store.UnexportedRuns().empty());
        EXPECT_TRUE(store.BeginRun(StabilityRun()));
    }
}

// A store that cannot be used says why and is left as it is.
// Another connection setting the file up (the facility sender, a command line's sync) holds it
// for a moment: the panel's open waits for it instead of running without a store.
TEST(MeasurementStore, OpensOnceAnotherConnectionLetsTheFileGo) {
    StoreFiles files;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(files.path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The lock is released only after 2500 ms. Open runs on this thread meanwhile, so it succeeds
    // only if it keeps retrying at least that long.
    std::thread letGo([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    MeasurementStore store;
    const bool opened = store.Open(files.path, files.clock);
    // Joined before the other connection is closed, so the connection is not closed while the
    // thread may still commit through it.
    letGo.join();
    sqlite3_close(other);
    EXPECT_TRUE(opened) << store.Problem();
    EXPECT_TRUE(store.MovedAsideTo().empty());
}

// A file stamped one version past kSchemaVersion is refused with both versions in the message,
// left byte for byte, and turns down runs and appends. A path whose folder does not exist gives
// SQLite's open error.
TEST(MeasurementStore, AStoreThatCannotBeUsedSaysWhy) {
    StoreFiles files;
    SetSchemaVersion(WriteStore(files), MeasurementStore::kSchemaVersion + 1);
    const std::string newer = ReadFileBytes(files.path);
    MeasurementStore store;
    EXPECT_FALSE(store.Open(files.path, files.clock));
    EXPECT_FALSE(store.Usable());
    EXPECT_EQ(store.Problem(), "The measurement store " + files.path +
                                   " cannot be used: it was written by a newer version of the "
                                   "program (store version " +
                                   std::to_string(MeasurementStore::kSchemaVersion + 1) +
                                   ", this program knows up to " +
                                   std::to_string(MeasurementStore::kSchemaVersion) + ").");
    EXPECT_EQ(ReadFileBytes(files.path), newer);
    EXPECT_FALSE(store.BeginRun(StabilityRun()));
    EXPECT_FALSE(store.AppendSample(1, 0, SampleAt(0), 0));

    // The folder gone does not exist, so SQLite cannot create the file, and the message carries
    // its error text.
    const std::string missing = files.temp / "gone/measurements.sqlite";
    EXPECT_FALSE(store.Open(missing, files.clock));
    EXPECT_EQ(store.Problem(), "The measurement store " + missing +
                                   " cannot be used: unable to open database file.");
}

TEST(MeasurementStore, AReadOnlyFolderCannotHoldTheStore) {
    // Skipped with the mount's own reason where a scratch mount cannot be made.
    ScratchMount disk(1 << 20);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    ASSERT_TRUE(disk.MakeReadOnly());
    CallLog log;
    FakeClock clock(log);
    MeasurementStore store;
    // The read-only folder fails at Open itself, with SQLite's open error in the message.
    EXPECT_FALSE(store.Open(disk / "measurements.sqlite", clock));
    EXPECT_NE(store.Problem().find("cannot be used: unable to open database file"),
              std::string::npos)
        << store.Problem();
}

// A disk that fills up stops the appends with the reason; what was committed stays readable.
TEST(MeasurementStore, AFullDiskRefusesAppendsAndKeepsWhatWasCommitted) {
    // The mount is small enough that appending fills it before 100000 samples yet holds more than
    // 100, so the loop must end by a refused append.
    ScratchMount disk(2 << 20);
    if (!disk.Mounted()) {
        GTEST_SKIP() << disk.Why();
    }
    CallLog log;
    FakeClock clock(log);
    MeasurementStore store;
    ASSERT_TRUE(store.Open(disk / "measurements.sqlite", clock)) << store.Problem();
    const int64_t run = *store.BeginRun(StabilityRun());
    uint32_t stored = 0;
    // stored counts the appends that succeeded; the first refusal ends the loop, leaving that
    // index unstored.
    while (stored < 100000 && store.AppendSample(run, stored, SampleAt(stored), TakenAt(stored))) {
        ++stored;
    }
    ASSERT_LT(stored, 100000u) << "the disk never filled";
    ASSERT_GT(stored, 100u);
    EXPECT_NE(store.Problem().find("database or disk is full"), std::string::npos)
        << store.Problem();
    StabilityRecord record;
    ASSERT_TRUE(store.ReadStability(run, record));
    // Every successful append is readable after the failure, and the last one keeps its exact
    // deviation.
    ASSERT_EQ(record.samples.Count(), stored);
    EXPECT_EQ(record.samples[stored - 1].deviation, SampleAt(stored - 1).deviation);
}

}  // namespace
}  // namespace varden::testing
