/*
 * Answers the panel's messages and dialogs at once from fields the run set beforehand, instead of
 * waiting for a person. ShowMessage reports each message through onMessage and returns a fixed
 * answer, the two capture dialogs are filled from increment and the list positions, and progress
 * goes both to the hidden window and to onProgress.
 */
#include "gui/cli/unattended_shell.h"

#include "core/snapshot/capture_column_choice.h"
#include "core/snapshot/intensity_axis_editor.h"

namespace varden {

MessageAnswer UnattendedShell::ShowMessage(const std::string& text, const std::string& caption,
                                           MessageButtons buttons) {
    const bool yes = agreeing && buttons == MessageButtons::YesNo;
    if (onMessage) {
        const std::string shown = caption.empty() ? text : caption + ": " + text;
        // The printed text ends in " Yes." only when the question was answered yes, so the log
        // shows which questions were agreed to.
        onMessage(yes ? shown + " Yes." : shown, buttons != MessageButtons::Ok);
    }
    // Any other question switches something off or throws something away: nobody said yes.
    switch (buttons) {
        case MessageButtons::YesNo: return yes ? MessageAnswer::Yes : MessageAnswer::No;
        case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
        case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

DialogResult UnattendedShell::RunModal(IntensityAxisEditor& dialog) {
    // With no increment chosen, the editor is cancelled without being opened.
    if (!increment) {
        return DialogResult::Cancel;
    }
    dialog.Open();
    dialog.incrementBox = std::to_string(*increment);
    dialog.TakeIncrementBox();
    return DialogResult::Ok;
}

DialogResult UnattendedShell::RunModal(CaptureColumnChoice& dialog) {
    dialog.Open();
    dialog.SelectMagnification(magnificationPosition);
    dialog.SelectWavelength(filterSetPosition);
    return DialogResult::Ok;
}

void UnattendedShell::ShowProgress(ProgressJob job, const JobProgress& progress) {
    window_.ShowProgress(job, progress);
    if (onProgress) {
        onProgress(progress);
    }
}

}  // namespace varden
