#include "gui/store/recovery_offer.h"

#include <utility>
#include <vector>

#include "core/app/panel_parts.h"
#include "gui/store/panel_store.h"
#include "store/measurement_store.h"

namespace varden {

namespace {

constexpr const char* kCaption = "Varden Control Panel";

std::string Question(const StoredRun& run, Clock& clock) {
    const std::string from = " from " + RunStartText(clock, run.info.startedAt);
    switch (run.info.kind) {
        case RunKind::Stability:
            return "A stability record of " + RunDurationText(run.lastSeconds) + " (" +
                   CountText(run.items, "sample") + ")" + from + " was not saved. Recover it?";
        case RunKind::Capture:
            return "A capture table of " + CountText(run.items, "point") + from +
                   " was not saved. Recover it?";
        case RunKind::DataLog:
            return "A data log of " + CountText(run.items, "reading") + from +
                   " was not saved. Recover it?";
    }
    return {};
}

// The run is left in the store closed, marked interrupted, with what it holds: not offered
// again, still recoverable, and sent to the facility database like any finished run.
void LetGo(MeasurementStore& store, int64_t run) {
    store.CloseInterrupted(run);
}

}  // namespace

void OfferUnfinishedRuns(PanelParts& parts, Shell& shell, const std::string& storePath,
                         Clock& clock) {
    MeasurementStore store;
    if (storePath.empty() || !store.Open(storePath, clock)) {
        return;
    }
    bool taken[3] = {};
    for (const StoredRun& run : store.UnexportedRuns()) {
        const auto kind = static_cast<std::size_t>(run.info.kind);
        // One current record of each kind: an older one waits for the next start.
        if (run.state != RunState::Open || taken[kind]) {
            continue;
        }
        if (run.items == 0) {
            LetGo(store, run.id);  // nothing was taken: nothing to offer
            continue;
        }
        const MessageAnswer answer =
            shell.ShowMessage(Question(run, clock), kCaption, MessageButtons::YesNo);
        if (answer != MessageAnswer::Yes) {
            LetGo(store, run.id);
            continue;
        }
        bool read = false;
        if (run.info.kind == RunKind::Stability) {
            StabilityRecord record;
            read = store.ReadStability(run.id, record);
            if (read) {
                parts.Recording().TakeBack(std::move(record),
                                           static_cast<uint16_t>(run.info.intervalSeconds),
                                           parts.Journal().ResumeRun(run.id));
            }
        } else if (run.info.kind == RunKind::Capture) {
            CaptureTable table;
            read = store.ReadCapture(run.id, table);
            if (read && !parts.Capture().TakeBack(table, run.id, parts.SnapshotFile().ReadAxes())) {
                // Left open: it is offered again once the lists are back as they were.
                shell.ShowMessage(
                    "The capture table was taken with other magnifications, filter sets or "
                    "intensity steps than the window has now; it stays in the store.",
                    kCaption, MessageButtons::Ok);
                continue;
            }
        } else {
            std::vector<DataLogRow> rows;
            read = store.ReadDataLog(run.id, rows);
            if (read) {
                parts.DataLogMenu().TakeBack(rows, parts.Journal().ResumeRun(run.id));
            }
        }
        if (!read) {
            shell.ShowMessage("It could not be read: " + store.Problem(), kCaption,
                              MessageButtons::Ok);
            LetGo(store, run.id);
            continue;
        }
        // Taken back, it is the panel's unsaved record; in the store it ends here, as it was.
        LetGo(store, run.id);
        taken[kind] = true;
    }
}

void CloseUnfinishedRuns(const std::string& storePath, Clock& clock) {
    MeasurementStore store;
    if (storePath.empty() || !store.Open(storePath, clock)) {
        return;
    }
    for (const StoredRun& run : store.UnexportedRuns()) {
        if (run.state == RunState::Open) {
            LetGo(store, run.id);
        }
    }
}

}  // namespace varden
