// Closing the window never drops a measurement without the operator's word: each thing not yet
// in a file is offered for saving, one question each.
#include <functional>

#include "core/app/control_panel.h"

namespace varden {

bool ControlPanel::AskSaveBeforeClosing() {
    if (closingOnSignal_) {
        return true;  // nobody to answer: SaveUnsavedOnTermination has written it aside
    }
    StabilityRecorder& recorder = parts_.Recorder();
    PowerSnapshot& snapshot = parts_.Snapshot();
    StoredDataLog& dataLog = parts_.DataLog();
    struct Unsaved {
        std::function<bool()> pending;  // read afresh: ticks run while a question is open
        const char* question;
        std::function<bool()> save;
    };
    const Unsaved kept[] = {
        {[&recorder] { return recorder.Unsaved(); },
         "The stability record has not been saved. Do you want to save it before closing?",
         [this] { return parts_.RecordFile().Save(); }},
        {[&snapshot] { return snapshot.Unsaved(); },
         "The Power Snapshot captures have not been saved. Do you want to save them before "
         "closing?",
         [this] { return parts_.SnapshotFile().Save(); }},
        {[&dataLog] { return dataLog.Unsaved(); },
         "The downloaded data log has not been saved. Do you want to save it before closing?",
         [this] { return parts_.DataLogMenu().SaveAs(); }},
    };
    for (const Unsaved& item : kept) {
        if (!item.pending()) {
            continue;
        }
        const MessageAnswer answer =
            shell_.ShowMessage(item.question, "Orvane ovata", MessageButtons::YesNoCancel);
        // Yes closes only once the file is written: a failed or cancelled save keeps the window.
        if (answer == MessageAnswer::Cancel || (answer == MessageAnswer::Yes && !item.save())) {
            return false;
        }
    }
    // What the operator let go is closed in the journal: it is not offered again by itself.
    recorder.DropRun();
    dataLog.DropRun();
    snapshot.DropRun();
    return true;
}

}  // namespace varden
