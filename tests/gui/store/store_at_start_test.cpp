// The measurement store as the window starts with it: an unfinished record offered once, and a
// store that cannot be used told about without losing the panel.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAction>
#include <filesystem>
#include <fstream>

#include "core/controls/command_ids.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/message_answers.h"
#include "gui/store/panel_store.h"
#include "gui/store/recovery_offer.h"
#include "gui/window_harness.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

// 2026-12-12 22:10 UTC, the fake clock's local time.
constexpr int64_t kStart = 1797113400;

// A store holding a recording of `samples` that the program never closed, its interval field at
// `interval` seconds.
int64_t StoreUnfinishedRecord(const std::string& path, Clock& clock, uint32_t samples,
                              uint16_t interval = 10) {
    MeasurementStore store;
    EXPECT_TRUE(store.Open(path, clock)) << store.Problem();
    RunInfo info;
    info.startedAt = kStart;
    info.sourceKind = "lamp";
    info.intervalSeconds = interval;
    const int64_t run = store.BeginRun(info).value_or(0);
    store.Begin();
    for (uint32_t i = 1; i <= samples; ++i) {
        store.AppendSample(run, i - 1, StabilitySample{i * 10, i * 0.01}, kStart + i * 10);
    }
    store.Commit();
    return run;
}

std::optional<RunState> StateOf(const std::string& path, Clock& clock, int64_t run) {
    MeasurementStore store;
    store.Open(path, clock);
    const std::optional<StoredRun> stored = store.Run(run);
    return stored ? std::optional<RunState>(stored->state) : std::nullopt;
}

// The start's offer of what the store at `path` kept unsaved, its question answered with
// `answer`; returns the question asked.
std::string OfferAnswering(WindowHarness& h, const std::string& path,
                           QMessageBox::StandardButton answer) {
    QString question;
    AnswerNextMessage(answer, question);
    OfferUnfinishedRuns(h.panel.Parts(), h.shell, path, h.clock);
    return question.toStdString();
}

TEST(StoreAtStartTest, AnUnfinishedRecordIsOfferedAndYesMakesItTheCurrentUnsavedOne) {
    TempFolder temp;
    WindowHarness h;
    const std::string path = temp / "measurements.sqlite";
    const int64_t run = StoreUnfinishedRecord(path, h.clock, 4080, 1);
    PanelStore store(h.clock, path);
    ASSERT_TRUE(store.Usable()) << store.Notice();
    h.panel.SetJournal(store.Journal());

    const std::string question = OfferAnswering(h, path, QMessageBox::Yes);
    EXPECT_EQ(question,
              "A stability record of 11 h 20 min (4080 samples) from 12/12/2026 22:10 was not "
              "saved. Recover it?");
    EXPECT_EQ(h.panel.Parts().Recorder().Record().samples.Count(), 4080u);
    EXPECT_TRUE(h.panel.Parts().Recorder().Unsaved());
    EXPECT_FALSE(h.panel.Parts().Recorder().Recording());
    EXPECT_TRUE(h.window.CommandAction(kCmdSaveStabilityGraphDataAs)->isEnabled());
    // The interval field says how the record was sampled, not the page's default.
    EXPECT_EQ(h.window.TabPanel().Stability().Interval()->value(), 1);

    // Saved, it is exported in the store and never offered again.
    std::string error;
    ASSERT_TRUE(h.panel.Parts().RecordFile().WriteFile(temp / "back.csv", h.clock.Now(), error))
        << error;
    store.Store()->Flush();
    EXPECT_EQ(StateOf(path, h.clock, run), RunState::Exported);
}

TEST(StoreAtStartTest, NoLeavesTheRecordInTheStoreClosedAndNotOfferedAgain) {
    TempFolder temp;
    WindowHarness h;
    const std::string path = temp / "measurements.sqlite";
    const int64_t run = StoreUnfinishedRecord(path, h.clock, 3);
    PanelStore store(h.clock, path);
    h.panel.SetJournal(store.Journal());

    const std::string question = OfferAnswering(h, path, QMessageBox::No);
    EXPECT_FALSE(question.empty());
    EXPECT_EQ(h.panel.Parts().Recorder().Record().samples.Count(), 0u);
    store.Store()->Flush();
    // Closed: still in the store for `recover`, but the start offers open runs only.
    EXPECT_EQ(StateOf(path, h.clock, run), RunState::Closed);
}

TEST(StoreAtStartTest, AnUnsavedDataLogIsOfferedAndComesBackIntoTheTable) {
    TempFolder temp;
    WindowHarness h;
    const std::string path = temp / "measurements.sqlite";
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(path, h.clock)) << store.Problem();
        RunInfo info;
        info.kind = RunKind::DataLog;
        info.startedAt = kStart;
        const int64_t run = store.BeginRun(info).value_or(0);
        for (uint16_t i = 0; i < 12; ++i) {
            store.AppendDataLogRow(run, i,
                                   DataLogRow{"12/12/26 22:1" + std::to_string(i % 10),
                                              static_cast<uint16_t>(100 + i), 1.5f, 1});
        }
    }
    PanelStore store(h.clock, path);
    h.panel.SetJournal(store.Journal());

    const std::string question = OfferAnswering(h, path, QMessageBox::Yes);
    EXPECT_EQ(question,
              "A data log of 12 readings from 12/12/2026 22:10 was not saved. Recover it?");
    uint16_t rows = 0;
    h.window.TabPanel().GetDataLogCount(&rows);
    EXPECT_EQ(rows, 12);
    EXPECT_TRUE(h.panel.Parts().DataLog().Unsaved());
    EXPECT_TRUE(h.window.CommandAction(kCmdSaveDataLogAs)->isEnabled());
}

TEST(StoreAtStartTest, AnUnsavedCaptureTableComesBackIntoItsCells) {
    TempFolder temp;
    WindowHarness h;
    const std::string path = temp / "measurements.sqlite";
    h.panel.Parts().Axes().Restore();  // as the first tick does
    const SnapshotAxesNow axes = h.panel.Parts().SnapshotFile().ReadAxes();
    ASSERT_GE(axes.magnifications.size(), 2u);
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(path, h.clock)) << store.Problem();
        RunInfo info;
        info.kind = RunKind::Capture;
        info.startedAt = kStart;
        info.magnifications = axes.magnifications;
        info.filterSets = axes.wavelengths;
        info.intensityAxis = axes.axisWord;
        const int64_t run = store.BeginRun(info).value_or(0);
        store.AppendCapturePoint(run, CapturePoint{0, 1, 2, 0.004f});
        store.AppendCapturePoint(run, CapturePoint{0, 1, 3, 0.006f});
    }
    PanelStore store(h.clock, path);
    h.panel.SetJournal(store.Journal());

    const std::string question = OfferAnswering(h, path, QMessageBox::Yes);
    EXPECT_EQ(question,
              "A capture table of 2 points from 12/12/2026 22:10 was not saved. Recover it?");
    float watts = 0.0f;
    EXPECT_NE(h.window.TabPanel().GetCapturePoint(0, 1, 3, &watts), 0);
    EXPECT_FLOAT_EQ(watts, 0.006f);
    EXPECT_EQ(h.window.TabPanel().GetCapturePoint(0, 0, 3, &watts), 0);
    EXPECT_TRUE(h.panel.Parts().Snapshot().Unsaved());
}

// A damaged file is put aside and a new store started; one of a newer program is left alone
// and the panel records in memory. Either way the operator is told, in a message and on the
// status bar.
TEST(StoreAtStartTest, AStoreThatCannotBeUsedIsToldAndKeptAside) {
    const struct {
        const char* name;
        void (*damage)(const std::string& path);
        bool usable;
        const char* told;
    } cases[] = {
        {"truncated",
         [](const std::string& path) {
             std::filesystem::resize_file(path, std::filesystem::file_size(path) / 3);
         },
         true, "kept as"},
        {"random bytes",
         [](const std::string& path) {
             std::ofstream file(path, std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 8192; ++i) {
                 file.put(static_cast<char>((i * 7919 + 13) % 251));
             }
         },
         true, "kept as"},
        {"newer schema",
         [](const std::string& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "UPDATE schema_version SET version = 99", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false, "in memory only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        CallLog log;
        FakeClock clock{log};
        const std::string path = temp / "measurements.sqlite";
        StoreUnfinishedRecord(path, clock, 200);
        c.damage(path);
        const std::string before = ReadFileBytes(path);

        PanelStore store(clock, path);
        EXPECT_EQ(store.Usable(), c.usable);
        EXPECT_NE(store.Notice().find(c.told), std::string::npos) << store.Notice();
        EXPECT_FALSE(store.StatusNotice().empty());
        int aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
                ReadFileBytes(entry.path()) == before) {
                ++aside;
            }
        }
        EXPECT_EQ(aside, c.usable ? 1 : 0);
        if (!c.usable) {
            EXPECT_EQ(ReadFileBytes(path), before);  // a newer program's file is left as it is
            EXPECT_EQ(&store.Journal(), &NoJournal());
        }
    }
}

}  // namespace
}  // namespace varden::testing
