// The automatic capture that steps the light source through the intensity levels and records
// the meter's reading for each, the cell capture, and the commands that abort and clear.
#include "core/snapshot/capture_sequencer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/command_ids.h"
#include "core/snapshot/capture_column_choice.h"
#include "core/snapshot/panel_axes.h"
#include "core/text/time_left_text.h"

namespace varden {

namespace {

// Ticks a level is left to settle after the source was set (the change to recording takes
// one more tick).
constexpr uint8_t kSettleTicks = 30;
constexpr float kNoReading = -1.0f;

constexpr std::array kCaptureLockedCommands{
    kCmdModifyWavelengths, kCmdModifyMagnifications, kCmdModifyIntensityIncrement,
    kCmdAutoCapture,       kCmdClearCaptures,        kCmdSavePowerSnapshotAs,
};

// The entry at `index` of a selection list, 0 past its end.
uint16_t ListEntry(const std::array<uint16_t, 10>& list, uint16_t index) {
    return index < list.size() ? list[index] : 0;
}

// The level after `level`, or nothing when `level` is the last row of the table: an
// increment that does not divide 100 ends at its last multiple below 100, never above 100.
std::optional<int> NextCaptureLevel(int level, uint16_t axisWord) {
    if (axisWord == 0 || IsLabelMode(axisWord)) {
        return std::nullopt;
    }
    const int next = level + axisWord;
    if (next > kMaxIncrement) {
        return std::nullopt;
    }
    return next;
}

void ReportInstrumentsMissing(Shell& shell) {
    shell.ShowMessage(
        "Please ensure that an ovata/Tarsa and an Irvel are connected before initiating an "
        "automated data capture.",
        "Error", MessageButtons::Ok);
}

// Asks before a capture clears the source's calibration or switches its feedback off (which
// ends a stability recording); true when there is nothing to ask or the operator agreed. The
// question names everything the capture changes, the state it leaves the source in included
// (as EndCapture leaves it).
bool ConfirmSourceChanges(const SourceStatus& shown, bool lamp, bool recording, Shell& shell) {
    const bool calibrated = shown.calibrationHours != 0;
    const bool feedback = shown.feedbackOn != 0;
    if (!calibrated && !feedback && !recording) {
        return true;
    }
    std::vector<std::string> changes;
    if (recording) {
        changes.emplace_back("stops the stability recording in progress");
    }
    if (calibrated) {
        changes.emplace_back("clears the calibration");
    }
    if (feedback) {
        changes.emplace_back("switches closed-loop feedback off");
    }
    std::string text = "Performing a capture ";
    for (std::size_t i = 0; i < changes.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == changes.size() ? " and " : ", ") + changes[i];
    }
    text += lamp ? ", and leaves the lamp source at iris 0 % with its shutter closed when it ends."
                 : ", and leaves the LED source at 1 % with its shutter closed when it ends.";
    text += " Do you wish to proceed?";
    return shell.ShowMessage(text, "Scan Confirmation", MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

// The levels a capture walks: 0, the increment, twice the increment... up to 100.
int CaptureLevelCount(uint16_t axisWord) {
    return axisWord == 0 ? 1 : kMaxIncrement / axisWord + 1;
}

// Ticks from the start of the current step to the end of the capture.
int CaptureTicksLeft(const PowerSnapshot& snapshot, int levelsAfterThis) {
    constexpr int kTicksPerLevel = 1 + kSettleTicks + 1 + 1;
    int thisLevel = 1;
    if (snapshot.Stage() == CaptureStage::SetLevel) {
        thisLevel = kTicksPerLevel;
    } else if (snapshot.Stage() == CaptureStage::Settle) {
        thisLevel = snapshot.SettleCountdown() + 2;
    }
    return thisLevel + levelsAfterThis * kTicksPerLevel;
}

}  // namespace

void CaptureSequencer::LockCommands() {
    snapshot_.SetLocked(true);
    for (int id : kCaptureLockedCommands) {
        shell_.EnableMenuCommand(id, false);
    }
}

void CaptureSequencer::UnlockCommands() {
    snapshot_.SetLocked(false);
    // Without a meter they stay greyed, but for a save of what was captured; a running
    // download may still hold one.
    for (int id : kCaptureLockedCommands) {
        refreshCommand_(id);
    }
}

bool CaptureSequencer::InstrumentsReady() const {
    return sources_.Active() != LightSource::None && meter_.Active();
}

std::string CaptureSequencer::LostInstrument() {
    if (!meter_.Active()) {
        return "the power meter was disconnected";
    }
    if (static_cast<uint8_t>(sources_.Active()) != snapshot_.Source()) {
        return "the light source was disconnected";
    }
    if (sources_.StatusOf(static_cast<LightSource>(snapshot_.Source())).lampOn != 0) {
        snapshot_.SourceLit();
    } else if (snapshot_.SawLight()) {
        return "the light source went off";
    }
    return {};
}

void CaptureSequencer::ShowProgress() {
    const uint16_t axis = snapshot_.IntensityAxis();
    const uint8_t level = snapshot_.Level();
    const int count = CaptureLevelCount(axis);
    const int index = axis == 0 ? 0 : level / axis;
    const int ticksLeft = CaptureTicksLeft(snapshot_, count - index - 1);
    const int64_t secondsLeft = (ticksLeft * kPollPeriodMs + 999) / 1000;
    const std::string text =
        "Level " + std::to_string(level) + "% (" + std::to_string(index + 1) + " of " +
        std::to_string(count) + ") at " + std::to_string(snapshot_.Magnification()) + "X, " +
        std::to_string(snapshot_.Wavelength()) + "nm, " + TimeLeftText(secondsLeft);
    shell_.ShowProgress(ProgressJob::Capture, JobProgress{"Power Snapshot", text, index, count,
                                                          "Abort Capture...", kCmdAbortCapture});
}

bool CaptureSequencer::HoldsCommand(int commandId) const {
    return snapshot_.Locked() &&
           std::find(kCaptureLockedCommands.begin(), kCaptureLockedCommands.end(), commandId) !=
               kCaptureLockedCommands.end();
}

void CaptureSequencer::Start() {
    // The command is greyed while a capture holds it; a second start would nest transactions.
    if (snapshot_.Locked() || snapshot_.Running()) {
        return;
    }
    if (IsLabelMode(snapshot_.IntensityAxis())) {
        shell_.ShowMessage(
            "An Orvane Auto Capture cannot be performed with manually entered intensities!",
            "Scan Error", MessageButtons::Ok);
        return;
    }
    if (!ConfirmSourceChanges(sources_.Front().Status(), sources_.LampInFront(), recording_(),
                              shell_)) {
        return;
    }
    if (!InstrumentsReady()) {
        ReportInstrumentsMissing(shell_);
        return;
    }
    LockCommands();
    table_.SelectPage(TabPage::PowerSnapshot);

    const std::vector<uint16_t> magnifications = FetchAxisList(table_, PanelList::Magnifications);
    const std::vector<uint16_t> wavelengths = FetchAxisList(table_, PanelList::Filters);
    CaptureColumnChoice selection;
    selection.SetLists(magnifications, wavelengths);
    // Nothing is sent to the source before the operator confirms the column.
    if (shell_.RunModal(selection) != DialogResult::Ok) {
        snapshot_.End();
        UnlockCommands();
        return;
    }
    // The instruments may have gone while the selection was open.
    if (!InstrumentsReady()) {
        UnlockCommands();
        ReportInstrumentsMissing(shell_);
        return;
    }
    if (sources_.Front().Status().feedbackOn != 0) {
        if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
            unit->SetFeedback(false);
        }
    }
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->ClearCalibration();
    }

    table_.BeginCapture();
    table_.SelectCaptureColumn(static_cast<int16_t>(selection.wavelengthIndex),
                               static_cast<int16_t>(selection.magnificationIndex));
    const LightSource source = sources_.Active();
    snapshot_.SetColumn(
        static_cast<uint16_t>(selection.wavelengthIndex),
        static_cast<uint16_t>(selection.magnificationIndex),
        std::vector<uint16_t>(
            selection.wavelengths.begin(),
            selection.wavelengths.begin() + std::min<std::size_t>(selection.wavelengthCount, 10)),
        std::vector<uint16_t>(selection.magnifications.begin(),
                              selection.magnifications.begin() +
                                  std::min<std::size_t>(selection.magnificationCount, 10)));
    snapshot_.Begin(ListEntry(selection.magnifications, selection.magnificationIndex),
                    ListEntry(selection.wavelengths, selection.wavelengthIndex),
                    static_cast<uint8_t>(source), sources_.StatusOf(source).lampOn != 0);
    ShowProgress();
    if (LightSourceUnit* unit = sources_.Unit(sources_.Active())) {
        unit->BeginCapture();
    }
}

void CaptureSequencer::Finish() {
    table_.SetCaptureState(0);
    snapshot_.End();
    table_.EndCapture();
    if (LightSourceUnit* unit = sources_.Unit(sources_.Active())) {
        unit->EndCapture();
    }
    shell_.EndProgress(ProgressJob::Capture);
    UnlockCommands();
}

void CaptureSequencer::Step() {
    if (!snapshot_.Running()) {
        return;
    }
    // A reading taken without the meter or the light it measures would be stored as measured.
    const std::string lost = LostInstrument();
    if (!lost.empty()) {
        Stop(lost);
        return;
    }
    switch (snapshot_.Stage()) {
        case CaptureStage::SetLevel:
            if (LightSourceUnit* unit = sources_.Unit(sources_.Active())) {
                unit->DriveToLevel(snapshot_.Level());
            }
            snapshot_.Settle(kSettleTicks);
            break;
        case CaptureStage::Settle: snapshot_.SettleTick(); break;
        case CaptureStage::Record:
        default: {
            table_.AddCapturePoint(snapshot_.Level(), meter_.Power());
            JournalPoint(snapshot_.FilterIndex(), snapshot_.MagnificationIndex(), snapshot_.Level(),
                         meter_.Power());
            snapshot_.ReadingCaptured();
            const std::optional<int> next =
                NextCaptureLevel(snapshot_.Level(), snapshot_.IntensityAxis());
            if (next) {
                snapshot_.MoveToLevel(static_cast<uint8_t>(*next));
            } else {
                Finish();
            }
            break;
        }
    }
    if (snapshot_.Running()) {
        ShowProgress();
    }
}

void CaptureSequencer::Abort() {
    if (!snapshot_.Running()) {
        return;
    }
    if (shell_.ShowMessage("Do you want to abort the Power Snapshot in progress?",
                           "Power Snapshot Confirmation",
                           MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The capture went on behind the question and may have finished meanwhile. Its levels
    // not yet measured are marked as without a reading, as for any early end: the column
    // would otherwise show an older capture's readings as this one's.
    Stop({});
}

void CaptureSequencer::Stop(const std::string& reason) {
    if (!snapshot_.Running()) {
        return;
    }
    const int stoppedAt = snapshot_.Level();
    // The level being measured and those after it get the "no reading" marker, so that the
    // column never mixes this capture's readings with older ones.
    std::optional<int> level = stoppedAt;
    while (level) {
        table_.AddCapturePoint(static_cast<int16_t>(*level), kNoReading);
        JournalPoint(snapshot_.FilterIndex(), snapshot_.MagnificationIndex(), *level, kNoReading);
        level = NextCaptureLevel(*level, snapshot_.IntensityAxis());
    }
    Finish();
    if (!reason.empty()) {
        shell_.ShowMessage("The Power Snapshot stopped at " + std::to_string(stoppedAt) +
                               "%: " + reason + ". The levels measured before it are kept.",
                           "Power Snapshot", MessageButtons::Ok);
    }
}

void CaptureSequencer::ClearTable() {
    if (shell_.ShowMessage(
            "Are you sure you want to clear the data from the Advanced Power Snapshot?",
            "Clear Captures Confirmation", MessageButtons::YesNo) == MessageAnswer::Yes) {
        table_.ClearCaptures();
        TableCleared();
    }
}

void CaptureSequencer::TableCleared() {
    snapshot_.Cleared();
    refreshCommand_(kCmdSavePowerSnapshotAs);
}

bool CaptureSequencer::TakeBack(const CaptureTable& table, int64_t run,
                                const SnapshotAxesNow& axes) {
    const bool sameLists =
        (table.magnifications.empty() || table.magnifications == axes.magnifications) &&
        (table.filterSets.empty() || table.filterSets == axes.wavelengths);
    if (!sameLists || WalkableAxisWord(table.intensityAxis) != axes.axisWord) {
        return false;
    }
    table_.BeginCapture();
    for (const CapturePoint& point : table.points) {
        table_.SelectCaptureColumn(static_cast<int16_t>(point.filter),
                                   static_cast<int16_t>(point.magnification));
        table_.AddCapturePoint(static_cast<int16_t>(IntensityRowLevel(axes.axisWord, point.row)),
                               point.watts);
    }
    table_.SetCaptureState(0);
    table_.EndCapture();
    snapshot_.TakeBackRun(run);
    snapshot_.ReadingCaptured();
    refreshCommand_(kCmdSavePowerSnapshotAs);
    return true;
}

void CaptureSequencer::JournalPoint(uint16_t filterIndex, uint16_t magnificationIndex, int level,
                                    float watts) {
    snapshot_.JournalPoint(filterIndex, magnificationIndex, level, watts, identity_);
}

void CaptureSequencer::CaptureCell(uint8_t wavelengthIndex, uint8_t magnificationIndex,
                                   uint8_t row) {
    // A cell capture opens a transaction of its own, which must not end inside the one of a
    // running automatic capture.
    if (snapshot_.Running()) {
        return;
    }
    const uint16_t axis = WalkableAxisWord(snapshot_.IntensityAxis());
    const int rows = IntensityRowCount(axis);
    table_.BeginCapture();
    table_.SelectCaptureColumn(wavelengthIndex, magnificationIndex);
    // Rows without a point are filled with the "no reading" marker so that the column is
    // complete; rows that hold a point keep it.
    for (int i = 0; i < rows; ++i) {
        const auto level = static_cast<int16_t>(IntensityRowLevel(axis, i));
        float stored = 0.0f;
        const uint8_t status = table_.GetCapturePoint(wavelengthIndex, magnificationIndex,
                                                      static_cast<uint16_t>(i), &stored);
        if (i == row) {
            table_.AddCapturePoint(level, meter_.Power());
            JournalPoint(wavelengthIndex, magnificationIndex, level, meter_.Power());
            snapshot_.ReadingCaptured();
        } else if (status == 0) {
            table_.AddCapturePoint(level, kNoReading);
            JournalPoint(wavelengthIndex, magnificationIndex, level, kNoReading);
        }
    }
    table_.SetCaptureState(0);
    table_.EndCapture();
}

}  // namespace varden
