#include "gui/cli/recover_command.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/platform/system_clock.h"
#include "core/platform/utf8_path.h"
#include "core/stability/stability_export.h"
#include "gui/cli/exit_status.h"
#include "gui/store/panel_store.h"
#include "gui/store_location.h"
#include "store/measurement_store.h"

namespace varden {

namespace {

// Stability records not yet in a file that hold something to write, newest first.
std::vector<StoredRun> RecoverableRecords(MeasurementStore& store) {
    std::vector<StoredRun> records;
    for (StoredRun& run : store.UnexportedRuns()) {
        if (run.info.kind == RunKind::Stability && run.items > 0) {
            records.push_back(std::move(run));
        }
    }
    return records;
}

// The calibration-due date the record's export writes: its own, or, for a record that ended
// before the meter was asked, the newest one another run of the meter was written with.
std::array<uint8_t, 3> CalibrationDueOf(MeasurementStore& store, const StoredRun& record) {
    constexpr std::array<uint8_t, 3> kUnknown{};
    if (record.info.calibrationDue != kUnknown) {
        return record.info.calibrationDue;
    }
    const std::vector<StoredRun> finished = store.FinishedRuns();
    for (auto run = finished.rbegin(); run != finished.rend(); ++run) {
        const bool sameMeter =
            record.info.meterSerial.empty() || run->info.meterSerial == record.info.meterSerial;
        if (sameMeter && run->info.calibrationDue != kUnknown) {
            return run->info.calibrationDue;
        }
    }
    return kUnknown;
}

int NothingToRecover(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return kExitInstrumentAbsent;
}

// The newest damaged store kept aside beside the store at `path` ("<name>.damaged-<stamp>",
// the stamp sortable), or empty.
std::string NewestKeptAside(const std::string& path) {
    const std::filesystem::path store = PathFromUtf8(path);
    const std::string prefix = Utf8FromPath(store.filename()) + ".damaged-";
    std::string newest;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path(), error)) {
        const std::string name = Utf8FromPath(entry.path().filename());
        const bool journal = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with(prefix) && !journal && name > newest) {
            newest = name;
        }
    }
    return newest.empty() ? std::string()
                          : Utf8FromPath(store.parent_path() / PathFromUtf8(newest));
}

// A record to recover and the store it is read from.
struct Recoverable {
    StoredRun run;
    MeasurementStore* store = nullptr;
    bool kept = false;  // in the damaged store kept aside
};

}  // namespace

int RunRecover(const UnattendedRequest& request) {
    SystemClock clock;
    const std::string path = MeasurementStorePath().toStdString();
    MeasurementStore store;
    if (path.empty() || !store.Open(path, clock)) {
        return NothingToRecover(path.empty() ? "There is no folder for the measurement store."
                                             : store.Problem());
    }
    // Said as the window and `record` say it: the operator learns where the file went.
    if (!store.MovedAsideTo().empty()) {
        std::fprintf(stderr, "%s\n", DamagedStoreNotice(store.MovedAsideTo()).c_str());
    }
    // What can still be read from the damaged store kept aside is offered after the store's
    // own records; that file is only read, never changed.
    const std::string keptPath = NewestKeptAside(path);
    MeasurementStore kept;
    std::vector<Recoverable> records;
    for (StoredRun& run : RecoverableRecords(store)) {
        records.push_back({std::move(run), &store, false});
    }
    if (!keptPath.empty() && kept.OpenKept(keptPath)) {
        for (StoredRun& run : RecoverableRecords(kept)) {
            records.push_back({std::move(run), &kept, true});
        }
    }

    if (request.list) {
        if (records.empty()) {
            return NothingToRecover("There is no record to recover.");
        }
        for (const Recoverable& r : records) {
            const StoredRun& run = r.run;
            std::printf("%lld  %s  %s  %s%s%s\n", static_cast<long long>(run.id),
                        RunStartText(clock, run.info.startedAt).c_str(),
                        RunDurationText(run.lastSeconds).c_str(),
                        CountText(run.items, "sample").c_str(),
                        run.state == RunState::Open ? "  (not closed)" : "",
                        r.kept ? ("  (in " + keptPath + ")").c_str() : "");
        }
        return kExitSuccess;
    }

    // The newest record, or the one asked for: the store's own before the kept file's.
    const Recoverable* chosen = nullptr;
    for (const Recoverable& r : records) {
        if (request.run ? r.run.id == *request.run && chosen == nullptr
                        : chosen == nullptr || r.run.info.startedAt > chosen->run.info.startedAt) {
            chosen = &r;
        }
    }
    if (chosen == nullptr) {
        return NothingToRecover(request.run ? "There is no record " + std::to_string(*request.run) +
                                                  " to recover."
                                            : "There is no record to recover.");
    }
    MeasurementStore& source = *chosen->store;
    StabilityRecord record;
    if (!source.ReadStability(chosen->run.id, record)) {
        return NothingToRecover(source.Problem());
    }
    const std::string output = request.output.toStdString();
    std::string error;
    if (!WriteStabilityExport(output, record, CalibrationDueOf(source, chosen->run), clock,
                              clock.Now(), error)) {
        std::fprintf(stderr, "Could not write %s: %s\n", output.c_str(), error.c_str());
        return kExitNotWritten;
    }
    // Written whole: the record is exported and no longer offered (a kept file is left as it
    // is, so its records stay listed).
    if (!chosen->kept && !store.SetState(chosen->run.id, RunState::Exported)) {
        std::fprintf(stderr, "%s\n", store.Problem().c_str());
    }
    std::fprintf(stderr, "Recovered %s (%s)%s into %s.\n",
                 CountText(record.samples.Count(), "sample").c_str(),
                 RunDurationText(chosen->run.lastSeconds).c_str(),
                 chosen->kept ? (" from " + keptPath).c_str() : "", output.c_str());
    return kExitSuccess;
}

}  // namespace varden
