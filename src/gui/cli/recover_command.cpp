#include "gui/cli/recover_command.h"

#include <array>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/platform/system_clock.h"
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

}  // namespace

int RunRecover(const UnattendedRequest& request) {
    SystemClock clock;
    const std::string path = MeasurementStorePath().toStdString();
    MeasurementStore store;
    if (path.empty() || !store.Open(path, clock)) {
        return NothingToRecover(path.empty() ? "There is no folder for the measurement store."
                                             : store.Problem());
    }
    const std::vector<StoredRun> records = RecoverableRecords(store);

    if (request.list) {
        if (records.empty()) {
            return NothingToRecover("There is no record to recover.");
        }
        for (const StoredRun& run : records) {
            std::printf("%lld  %s  %s  %s%s\n", static_cast<long long>(run.id),
                        RunStartText(clock, run.info.startedAt).c_str(),
                        RunDurationText(run.lastSeconds).c_str(),
                        CountText(run.items, "sample").c_str(),
                        run.state == RunState::Open ? "  (not closed)" : "");
        }
        return kExitSuccess;
    }

    const StoredRun* chosen = records.empty() ? nullptr : &records.front();
    if (request.run) {
        chosen = nullptr;
        for (const StoredRun& run : records) {
            if (run.id == *request.run) {
                chosen = &run;
            }
        }
    }
    if (chosen == nullptr) {
        return NothingToRecover(request.run ? "There is no record " + std::to_string(*request.run) +
                                                  " to recover."
                                            : "There is no record to recover.");
    }
    StabilityRecord record;
    if (!store.ReadStability(chosen->id, record)) {
        return NothingToRecover(store.Problem());
    }
    const std::string output = request.output.toStdString();
    std::string error;
    if (!WriteStabilityExport(output, record, CalibrationDueOf(store, *chosen), clock, clock.Now(),
                              error)) {
        std::fprintf(stderr, "Could not write %s: %s\n", output.c_str(), error.c_str());
        return kExitNotWritten;
    }
    // Written whole: the record is exported and no longer offered.
    if (!store.SetState(chosen->id, RunState::Exported)) {
        std::fprintf(stderr, "%s\n", store.Problem().c_str());
    }
    std::fprintf(stderr, "Recovered %s (%s) into %s.\n",
                 CountText(record.samples.Count(), "sample").c_str(),
                 RunDurationText(chosen->lastSeconds).c_str(), output.c_str());
    return kExitSuccess;
}

}  // namespace varden
