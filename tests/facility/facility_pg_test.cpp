#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "facility/facility_commands.h"
#include "facility/facility_push.h"
#include "facility/facility_schema.h"
#include "facility/facility_sync.h"
#include "facility/history_csv.h"
#include "facility/history_sources.h"
#include "pg_server.h"
#include "run_maker.h"
#include "support/decimal_comma_locale.h"

namespace varden::testing {
namespace {

// The rows the database holds for everything, over all runs.
struct Counts {
    long long runs, samples, events, points, logRows;
    bool operator==(const Counts&) const = default;
};

Counts CountRows(const std::string& db) {
    auto n = [&](const char* table) {
        return PgServer::Number(db, std::string("SELECT count(*) FROM ") + table);
    };
    return {n("runs"), n("stability_samples"), n("stability_events"), n("capture_points"),
            n("data_log_rows")};
}

// A connected database with the panel's tables.
struct Facility {
    std::string connection = PgServer::NewDatabase();
    PgConnection db;
    Facility() {
        std::string why;
        EXPECT_TRUE(db.Connect(connection)) << db.Problem();
        EXPECT_TRUE(PrepareFacilitySchema(db, why)) << why;
    }
};

// Each kind of run arrives whole with its figures and where it was taken; the open run stays
// behind; pushing again, from this store or from a copy of it made before, adds nothing.
TEST(FacilityPush, SendsEveryRowOnceHoweverOftenItIsPushed) {
    StoreFiles files;
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock));
        RunMaker make{store};
        RunInfo info = StabilityRun();
        info.lampHours = 812;
        info.wavelengthNm = 488;
        info.measuredBy = MeasuredBy::Meter;  // at the sample plane, each sample with its power
        make.Stability(12345, info);
        make.Capture(1363300000, 40.0, "scope-2");
        make.DataLog(30);
        store.BeginRun(StabilityRun());  // still open
    }
    std::filesystem::copy_file(files.path, files.temp / "before.sqlite");
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));

    Facility facility;
    const PushOutcome first = PushWaitingRuns(facility.db, store, "scope-1");
    EXPECT_EQ(first.pushed, 3) << first.problem;
    EXPECT_EQ(first.waiting, 0);
    const Counts expected{3, 12345, 1, 5, 30};
    EXPECT_EQ(CountRows(facility.connection), expected);

    EXPECT_EQ(PushWaitingRuns(facility.db, store, "scope-1").pushed, 0);
    MeasurementStore before;
    ASSERT_TRUE(before.Open(files.temp / "before.sqlite", files.clock));
    EXPECT_EQ(PushWaitingRuns(facility.db, before, "scope-1").pushed, 3);
    EXPECT_EQ(CountRows(facility.connection), expected);

    HistoryRuns history;
    std::string why;
    ASSERT_TRUE(LoadFacilityHistory(facility.db, "", history, why)) << why;
    ASSERT_EQ(history.runs.size(), 3u);
    auto ofKind = [&](RunKind kind) {
        return *std::find_if(history.runs.begin(), history.runs.end(),
                             [&](const HistoryRun& r) { return r.kind == kind; });
    };
    const HistoryRun& stability = ofKind(RunKind::Stability);
    EXPECT_EQ(stability.microscope, "scope-1");
    EXPECT_EQ(stability.lampHours, 812);
    EXPECT_EQ(stability.wavelengthNm, 488);
    EXPECT_EQ(stability.items, 12345);
    EXPECT_GT(stability.figures.stabilityPercent, 90.0);
    EXPECT_EQ(stability.measuredBy, MeasuredBy::Meter);
    EXPECT_NEAR(stability.figures.meanMilliwatts, 10.0, 0.1);
    PgResult powers =
        facility.db.Exec("SELECT count(*) FROM stability_samples WHERE milliwatts IS NOT NULL");
    EXPECT_EQ(powers.Text(0, 0), "12345");
    const HistoryRun& capture = ofKind(RunKind::Capture);
    EXPECT_EQ(capture.microscope, "scope-2");
    EXPECT_NEAR(capture.figures.lowestRSquared, 1.0, 1e-9);
    ASSERT_EQ(capture.powers.size(), 5u);
    EXPECT_NEAR(capture.powers[4].milliwatts, 40.0, 1e-4);
    EXPECT_EQ(capture.powers[4].level, 100);
    // Texts arrive as they were written, quotes and commas included.
    PgResult text = facility.db.Exec("SELECT text FROM stability_events");
    EXPECT_EQ(text.Text(0, 0), "Lamp \"A\", checked");
}

// The queue never stalls: a run the database refuses is set aside with the reason and the runs
// after it are sent; a run a crash left open goes once closed, marked interrupted. `sync`'s
// second try of the refused run keeps it aside.
TEST(FacilityPush, ARefusedRunIsSetAsideAndTheRunsAfterItAreSent) {
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker make{store};
    make.Stability(20);
    // A damaged interval, beyond any the panel takes: the database's integer refuses it.
    RunInfo damaged = StabilityRun(1363269700);
    damaged.intervalSeconds = 4000000000u;
    const int64_t refused = make.Stability(10, damaged);
    make.Capture(1363300000, 12.0);
    const int64_t crashed = *store.BeginRun(StabilityRun(1363400000));
    ASSERT_TRUE(store.AppendSample(crashed, 0, SampleAt(0), TakenAt(0)));
    ASSERT_TRUE(store.CloseInterrupted(crashed));

    Facility facility;
    // One transaction for all four: the refusal must not take the others down with it.
    const PushOutcome outcome = PushWaitingRuns(facility.db, store, "scope-1");
    EXPECT_EQ(outcome.pushed, 3) << outcome.problem;
    EXPECT_EQ(outcome.waiting, 0);
    EXPECT_TRUE(outcome.problem.empty()) << outcome.problem;
    ASSERT_EQ(outcome.setAside.size(), 1u);
    EXPECT_NE(outcome.setAside[0].why.find("refused"), std::string::npos)
        << outcome.setAside[0].why;
    EXPECT_EQ(PgServer::Number(facility.connection, "SELECT count(*) FROM runs"), 3);
    EXPECT_EQ(PgServer::Number(facility.connection,
                               "SELECT count(*) FROM runs WHERE interrupted AND items = 1"),
              1);

    const std::vector<StoredRun> aside = store.SetAsideRuns();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(aside[0].id, refused);
    EXPECT_EQ(aside[0].setAside, outcome.setAside[0].why);
    EXPECT_TRUE(store.RunsToPush().empty());
    const PushOutcome again = PushWaitingRuns(facility.db, store, "scope-1", {}, true);
    EXPECT_EQ(again.pushed, 0);
    EXPECT_EQ(again.setAside.size(), 1u);
    EXPECT_EQ(store.SetAsideRuns().size(), 1u);
}

// An operator whose locale writes a decimal comma (QApplication takes it from the
// environment): every figure and power arrives, reads back as it was stored, and the history's
// table keeps the full stop and its columns.
TEST(FacilityPush, FiguresTravelWhateverTheLocalesDecimalSeparator) {
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker make{store};
    RunInfo meter = StabilityRun();
    meter.measuredBy = MeasuredBy::Meter;
    make.Stability(120, meter);
    make.Capture(1363300000, 12.3456);
    Facility facility;

    DecimalCommaLocale locale;
    ASSERT_TRUE(locale.Active()) << locale.Problem();
    const PushOutcome outcome = PushWaitingRuns(facility.db, store, "scope-1");
    EXPECT_EQ(outcome.pushed, 2) << outcome.problem;
    EXPECT_TRUE(outcome.setAside.empty());
    HistoryRuns local;
    ASSERT_TRUE(LoadLocalHistory(store, "scope-1", local));
    HistoryRuns sent;
    std::string why;
    ASSERT_TRUE(LoadFacilityHistory(facility.db, "", sent, why)) << why;
    ASSERT_EQ(sent.runs.size(), 2u);
    for (const HistoryRun& run : sent.runs) {
        const auto same = std::find_if(local.runs.begin(), local.runs.end(),
                                       [&](const HistoryRun& r) { return r.uuid == run.uuid; });
        ASSERT_NE(same, local.runs.end());
        const RunFigures& a = run.figures;
        const RunFigures& b = same->figures;
        for (const auto& [x, y] : {std::pair{a.stabilityPercent, b.stabilityPercent},
                                   {a.variationPercent, b.variationPercent},
                                   {a.driftPercentPerHour, b.driftPercentPerHour},
                                   {a.lowestRSquared, b.lowestRSquared},
                                   {a.highestMilliwatts, b.highestMilliwatts},
                                   {a.meanMilliwatts, b.meanMilliwatts}}) {
            EXPECT_TRUE(x == y || (std::isnan(x) && std::isnan(y))) << x << " " << y;
        }
        ASSERT_EQ(run.powers.size(), same->powers.size());
        for (std::size_t i = 0; i < run.powers.size(); ++i) {
            EXPECT_EQ(run.powers[i].milliwatts, same->powers[i].milliwatts);
        }
    }
    const std::string csv = HistoryCsv(sent.runs);
    EXPECT_EQ(csv, HistoryCsv(local.runs));
    std::istringstream lines(csv);
    std::string header;
    std::getline(lines, header);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(std::count(line.begin(), line.end(), ','),
                  std::count(header.begin(), header.end(), ','))
            << line;
    }
    EXPECT_NE(csv.find("12.3456"), std::string::npos) << csv;
}

// Twenty panels sending at once, each its own runs and all of them one run they share: every
// row arrives exactly once, and none waits long on another.
TEST(FacilityPush, TwentyPanelsAtOnceStoreEveryRowExactlyOnce) {
    StoreFiles files;
    {
        MeasurementStore shared;
        ASSERT_TRUE(shared.Open(files.path, files.clock));
        RunMaker{shared}.Stability(6000);
    }
    constexpr int kPanels = 20;
    std::vector<std::string> paths;
    for (int p = 0; p < kPanels; ++p) {
        paths.push_back(files.temp / ("panel" + std::to_string(p) + ".sqlite"));
        std::filesystem::copy_file(files.path, paths.back());
        MeasurementStore store;
        ASSERT_TRUE(store.Open(paths.back(), files.clock));
        RunMaker make{store};
        make.Stability(3000 + p);
        make.Capture(1363300000 + p, 10.0 + p);
    }
    Facility facility;
    std::vector<PushOutcome> outcomes(kPanels);
    std::vector<std::thread> panels;
    const auto start = std::chrono::steady_clock::now();
    for (int p = 0; p < kPanels; ++p) {
        panels.emplace_back([&, p] {
            MeasurementStore store;
            PgConnection db;
            std::string why;
            if (store.Open(paths[p], files.clock) && db.Connect(facility.connection) &&
                PrepareFacilitySchema(db, why)) {
                outcomes[p] = PushWaitingRuns(db, store, "scope-" + std::to_string(p));
            } else {
                outcomes[p].problem = why + db.Problem() + store.Problem();
            }
        });
    }
    for (std::thread& panel : panels) {
        panel.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const PushOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.pushed, 3) << outcome.problem;
        EXPECT_EQ(outcome.waiting, 0);
    }
    long long samples = 6000;
    for (int p = 0; p < kPanels; ++p) {
        samples += 3000 + p;
    }
    EXPECT_EQ(CountRows(facility.connection),
              (Counts{1 + 2 * kPanels, samples, 1 + kPanels, 5 * kPanels, 0}));
    EXPECT_EQ(PgServer::Number(facility.connection,
                               "SELECT count(*) FROM (SELECT run, idx FROM stability_samples "
                               "GROUP BY run, idx HAVING count(*) > 1) d"),
              0);
    EXPECT_LT(seconds, 60.0);
    std::printf("Twenty panels sent %lld samples in %.2f s\n", samples, seconds);
}

// A database of the previous version is migrated on connecting: its runs stay, the new
// columns are there, and runs are sent into it.
TEST(FacilitySchema, MigratesADatabaseOfThePreviousVersion) {
    const std::string connection = PgServer::NewDatabase();
    PgConnection db;
    ASSERT_TRUE(db.Connect(connection));
    ASSERT_TRUE(db.Run(FirstFacilitySchema())) << db.Problem();
    ASSERT_TRUE(
        db.Run("INSERT INTO runs VALUES ('6f1c1a0e-7a43-4c8e-9d8e-2c1e4b1f0a11', 'old-scope', "
               "'stability', 1300000000, 600, 60, 'lamp', 'OV-1', '3.2', 'IR-7', '1.1', 10, '20', "
               "'488', 0, 99.5, 0.1, 0.3, 0.01, NULL, NULL, NULL)"))
        << db.Problem();

    std::string why;
    ASSERT_TRUE(PrepareFacilitySchema(db, why)) << why;
    EXPECT_EQ(PgServer::Number(connection, "SELECT version FROM facility_schema"),
              kFacilitySchemaVersion);
    EXPECT_EQ(PgServer::Number(connection, "SELECT count(*) FROM runs WHERE lamp_hours IS NULL"),
              1);

    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker{store}.Capture(1363300000, 5.0);
    EXPECT_EQ(PushWaitingRuns(db, store, "new-scope").pushed, 1);
    HistoryRuns history;
    ASSERT_TRUE(LoadFacilityHistory(db, "", history, why)) << why;
    EXPECT_EQ(history.runs.size(), 2u);
}

// A database a newer program made is refused with a message that says so; sync reports it and
// the runs stay waiting in the store.
TEST(FacilitySchema, RefusesADatabaseOfANewerVersion) {
    Facility facility;
    ASSERT_TRUE(facility.db.Run("UPDATE facility_schema SET version = 99"));
    PgConnection db;
    ASSERT_TRUE(db.Connect(facility.connection));
    std::string why;
    EXPECT_FALSE(PrepareFacilitySchema(db, why));
    EXPECT_NE(why.find("newer version of the program (database version 99"), std::string::npos)
        << why;

    StoreFiles files;
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(files.path, files.clock));
        RunMaker{store}.Capture(1363300000, 5.0);
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(
        RunSync(FacilityOptions{files.path, facility.connection, "scope"}, files.clock, out, err),
        kFacilityNewerSchema);
    std::fclose(out);
    std::fclose(err);
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    EXPECT_EQ(store.WaitingCount(), 1);
}

std::string ReadText(const char* path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The role of the administrator's guide may add and read runs, and may neither change nor
// remove them nor make tables; the panel sends and reads its history with just that role.
TEST(FacilityRole, InsertsAndReadsButNeverChangesOrRemoves) {
    Facility facility;
    std::string roleSql = ReadText(VARDEN_ROLE_SQL);
    const std::string database = facility.connection.substr(std::string("dbname=").size());
    const std::size_t at = roleSql.find("DATABASE facility ");
    ASSERT_NE(at, std::string::npos);
    roleSql.replace(at, 17, "DATABASE " + database);
    facility.db.Run("DROP OWNED BY varden_panel");
    facility.db.Run("DROP ROLE IF EXISTS varden_panel");
    ASSERT_TRUE(facility.db.Run(roleSql)) << facility.db.Problem();
    ASSERT_TRUE(facility.db.Run("ALTER ROLE varden_panel PASSWORD 'panel-test'"));
    const std::string asPanel = facility.connection + " user=varden_panel password=panel-test";

    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker make{store};
    make.Stability(50);
    make.Capture(1363300000, 5.0);
    PgConnection panel;
    ASSERT_TRUE(panel.Connect(asPanel)) << panel.Problem();
    std::string why;
    ASSERT_TRUE(PrepareFacilitySchema(panel, why)) << why;
    EXPECT_EQ(PushWaitingRuns(panel, store, "scope").pushed, 2);
    HistoryRuns history;
    ASSERT_TRUE(LoadFacilityHistory(panel, "scope", history, why)) << why;
    EXPECT_EQ(history.runs.size(), 2u);
    EXPECT_TRUE(
        panel.Exec("INSERT INTO baseline_marks(run) VALUES ($1)", {history.runs[1].uuid}).Ok())
        << panel.Problem();

    for (const char* change :
         {"UPDATE runs SET microscope = 'other'", "DELETE FROM stability_samples",
          "DELETE FROM baseline_marks", "TRUNCATE runs", "CREATE TABLE extra(a integer)",
          "UPDATE capture_points SET watts = 0"}) {
        EXPECT_EQ(panel.Exec(change).State(), "42501") << change;
    }
    EXPECT_EQ(CountRows(facility.connection), (Counts{2, 50, 1, 5, 0}));
}

// Two microscopes' stores, one sent while the server was down: after sync, the history from
// either computer and from one with an empty store lists each run exactly once.
TEST(FacilityCommands, HistoryListsEveryRunOnceFromAnyComputer) {
    Facility facility;
    StoreFiles files;
    const std::string a = files.temp / "a.sqlite";
    const std::string b = files.temp / "b.sqlite";
    const std::string empty = files.temp / "empty.sqlite";
    for (const std::string& path : {a, b}) {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(path, files.clock));
        RunMaker make{store};
        make.Stability(100);
        make.Capture(1363300000, 7.0);
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    auto options = [&](const std::string& path, const char* scope) {
        return FacilityOptions{path, facility.connection, scope};
    };
    EXPECT_EQ(RunSync(options(a, "scope-a"), files.clock, out, err), kFacilityDone);
    PgServer::Stop();
    EXPECT_EQ(RunSync(options(b, "scope-b"), files.clock, out, err), kFacilityIncomplete);
    PgServer::Start();
    EXPECT_EQ(RunSync(options(b, "scope-b"), files.clock, out, err), kFacilityDone);
    EXPECT_EQ(RunSync(options(b, "scope-b"), files.clock, out, err), kFacilityDone);

    for (const std::string& path : {a, b, empty}) {
        std::FILE* csv = std::tmpfile();
        EXPECT_EQ(RunHistory(options(path, "here"), files.clock, true, csv, err), kFacilityDone);
        std::rewind(csv);
        std::string text(1 << 16, '\0');
        text.resize(std::fread(text.data(), 1, text.size(), csv));
        std::fclose(csv);
        int scopeA = 0;
        int scopeB = 0;
        for (std::size_t at = 0; (at = text.find("\r\nscope-", at)) != std::string::npos; ++at) {
            (text[at + 8] == 'a' ? scopeA : scopeB)++;
        }
        EXPECT_EQ(scopeA, 2) << text;
        EXPECT_EQ(scopeB, 2) << text;
        EXPECT_EQ(text.find("here"), std::string::npos) << text;
    }
    std::fclose(out);
    std::fclose(err);
}

// What a background sync reports, collected from its thread.
class SyncReports {
  public:
    // The report callback to give the sync.
    std::function<void(const FacilitySync::Report&)> Collector() {
        return [this](const FacilitySync::Report& report) {
            std::lock_guard lock(mutex_);
            reports_.push_back(report);
            reported_.notify_all();
        };
    }
    // The latest report once `count` have come, or nothing after 30 s.
    std::optional<FacilitySync::Report> WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        if (!reported_.wait_for(lock, std::chrono::seconds(30),
                                [&] { return reports_.size() >= count; })) {
            return std::nullopt;
        }
        return reports_.back();
    }

  private:
    std::mutex mutex_;
    std::condition_variable reported_;
    std::vector<FacilitySync::Report> reports_;
};

// The background sync sends what waits and reports the count; with the server down it
// reports the runs waiting and why, and sends them once the server is back.
TEST(FacilitySync, SendsInTheBackgroundAndAgainAfterAnOutage) {
    Facility facility;
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker{store}.Capture(1363300000, 7.0);

    SyncReports reports;
    PgServer::Stop();
    FacilitySync sync(files.path, FacilitySettings{facility.connection, "scope"}, files.clock,
                      reports.Collector());
    const std::optional<FacilitySync::Report> first = reports.WaitFor(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->waiting, 1);
    EXPECT_FALSE(first->problem.empty());
    PgServer::Start();
    RunMaker{store}.Capture(1363400000, 7.0);
    sync.Kick();
    const std::optional<FacilitySync::Report> second = reports.WaitFor(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->waiting, 0) << second->problem;
    EXPECT_EQ(CountRows(facility.connection).runs, 2);
}

// A database of a newer version is refused at every try, not only the first: the runs keep
// waiting in the store and the report says why each time.
TEST(FacilitySync, NeverSendsToADatabaseItRefused) {
    Facility facility;
    ASSERT_TRUE(facility.db.Run("UPDATE facility_schema SET version = 99"));
    StoreFiles files;
    MeasurementStore store;
    ASSERT_TRUE(store.Open(files.path, files.clock));
    RunMaker{store}.Capture(1363300000, 7.0);

    SyncReports reports;
    FacilitySync sync(files.path, FacilitySettings{facility.connection, "scope"}, files.clock,
                      reports.Collector());
    for (std::size_t tries = 1; tries <= 2; ++tries) {
        const std::optional<FacilitySync::Report> report = reports.WaitFor(tries);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->waiting, 1);
        EXPECT_NE(report->problem.find("newer version"), std::string::npos) << report->problem;
        sync.Kick();
    }
    EXPECT_EQ(CountRows(facility.connection).runs, 0);
}

}  // namespace
}  // namespace varden::testing
