// The stability record's file as the panel saves it.
#include "core/stability/stability_file.h"

#include <optional>

#include "core/export/csv_export.h"
#include "core/stability/stability_export.h"

namespace varden {

StabilityFile::Outcome StabilityFile::Write(const std::string& path, int64_t now,
                                            std::string& error) {
    const StabilityRecord& record = recorder_.Record();
    if (record.samples.Count() == 0) {
        return Outcome::NothingToWrite;
    }
    const std::array<uint8_t, 3> due = calibrationDue_();
    if (!WriteStabilityExport(path, record, due, clock_, now, error)) {
        return Outcome::Failed;
    }
    recorder_.MarkSaved(due);
    saved_();
    return Outcome::Written;
}

StabilityFile::Outcome StabilityFile::AskAndWrite() {
    // The last sample is placed at the moment the command was chosen.
    const int64_t now = clock_.Now();
    const std::optional<std::string> path = AskExportPath(shell_);
    // Ticks ran while the dialog was open: the record is read from here on, as it is now.
    if (!path) {
        return Outcome::NothingToWrite;
    }
    std::string error;
    const Outcome outcome = Write(*path, now, error);
    // A file that cannot be written is reported, and the record stays unsaved.
    if (outcome == Outcome::Failed) {
        ReportExportFailure(shell_, *path, error);
    }
    return outcome;
}

void StabilityFile::SaveFromMenu() {
    if (recorder_.Record().samples.Count() == 0) {
        shell_.ShowMessage("The stability record holds no samples: there is nothing to save.",
                           "Orvane ovata", MessageButtons::Ok);
        return;
    }
    AskAndWrite();
}

bool StabilityFile::Save() {
    return AskAndWrite() == Outcome::Written;
}

bool StabilityFile::WriteFile(const std::string& path, int64_t now, std::string& error) {
    return Write(path, now, error) == Outcome::Written;
}

bool StabilityFile::AskSavePrevious() {
    const MessageAnswer answer = shell_.ShowMessage("Do you want to save the previous log file?",
                                                    "Orvane ovata", MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel) {
        return false;
    }
    // Yes starts only once the record is written: a failed save or a cancelled file dialog
    // keeps the record and cancels the start.
    return answer == MessageAnswer::No || AskAndWrite() == Outcome::Written;
}

}  // namespace varden
