// The automatic capture that steps the light source through the intensity levels and records
// the meter's reading for each, the cell capture, and the commands that abort and clear.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/app/command_ids.h"
#include "core/app/control_panel.h"
#include "core/app/time_left_text.h"
#include "core/snapshot/mag_and_fil_selection.h"
#include "core/snapshot/panel_axes.h"

namespace varden {

namespace {

// Ticks a level is left to settle after the source was set (the change to recording takes
// one more tick).
constexpr uint8_t kSettleTicks = 30;
constexpr int8_t kSnapshotPage = 4;
constexpr float kNoReading = -1.0f;

constexpr std::array kCaptureLockedCommands{
    kCmdModifyWavelengths, kCmdModifyMagnifications, kCmdModifyIntensityIncrement,
    kCmdAutoCapture,       kCmdClearCaptures,        kCmdSavePowerSnapshotAs,
};

void LockCaptureCommands(PowerSnapshot& snapshot, Shell& shell) {
    snapshot.SetLocked(true);
    for (int id : kCaptureLockedCommands) {
        shell.EnableMenuCommand(id, false);
    }
}

void UnlockCaptureCommands(ControlPanel& dlg) {
    dlg.Snapshot().SetLocked(false);
    // Without a meter they stay greyed, but for a save of what was captured; a running
    // download may still hold one.
    for (int id : kCaptureLockedCommands) {
        dlg.RefreshHeldCommand(id);
    }
}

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

bool InstrumentsReady(ControlPanel& dlg) {
    return dlg.Sources().Active() != LightSource::None && dlg.Meter().Active();
}

void ReportInstrumentsMissing(Shell& shell) {
    shell.ShowMessage(
        "Please ensure that an ovata/Tarsa and an Irvel are connected before initiating an "
        "automated data capture.",
        "Error", MessageButtons::Ok);
}

// Asks before a capture clears the source's calibration or switches its feedback off; true
// when there is nothing to ask or the operator agreed.
bool ConfirmSourceChanges(const SourceStatus& shown, Shell& shell) {
    const bool calibrated = shown.calibrationHours != 0;
    const bool feedback = shown.feedbackOn != 0;
    if (!calibrated && !feedback) {
        return true;
    }
    std::string text;
    if (calibrated && feedback) {
        text =
            "Performing a capture clears the calibration and switches closed-loop feedback "
            "off, Do you wish to proceed?";
    } else if (calibrated) {
        text = "Performing a capture clears the calibration, Do you wish to proceed?";
    } else {
        text = "Performing a capture switches closed-loop feedback off, Do you wish to proceed?";
    }
    return shell.ShowMessage(text, "Scan Confirmation", MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

// Why the running capture can no longer measure, or nothing when it can.
std::string LostInstrument(ControlPanel& dlg) {
    if (!dlg.Meter().Active()) {
        return "the power meter was disconnected";
    }
    PowerSnapshot& snapshot = dlg.Snapshot();
    if (static_cast<uint8_t>(dlg.Sources().Active()) != snapshot.Source()) {
        return "the light source was disconnected";
    }
    if (dlg.Sources().StatusOf(static_cast<LightSource>(snapshot.Source())).lampOn != 0) {
        snapshot.SourceLit();
    } else if (snapshot.SawLight()) {
        return "the light source went off";
    }
    return {};
}

// The levels a capture walks: 0, the increment, twice the increment... up to 100.
int CaptureLevelCount(uint16_t axisWord) {
    return axisWord == 0 ? 1 : kMaxIncrement / axisWord + 1;
}

// Ticks from the start of the current step to the end of the capture.
int CaptureTicksLeft(const ControlPanel& dlg, int levelsAfterThis) {
    constexpr int kTicksPerLevel = 1 + kSettleTicks + 1 + 1;
    int thisLevel = 1;
    const PowerSnapshot& snapshot = dlg.Snapshot();
    if (snapshot.Stage() == CaptureStage::SetLevel) {
        thisLevel = kTicksPerLevel;
    } else if (snapshot.Stage() == CaptureStage::Settle) {
        thisLevel = snapshot.SettleCountdown() + 2;
    }
    return thisLevel + levelsAfterThis * kTicksPerLevel;
}

}  // namespace

void ControlPanel::ShowCaptureProgress() {
    const uint16_t axis = snapshot_.IntensityAxis();
    const uint8_t level = snapshot_.Level();
    const int count = CaptureLevelCount(axis);
    const int index = axis == 0 ? 0 : level / axis;
    const int ticksLeft = CaptureTicksLeft(*this, count - index - 1);
    const int64_t secondsLeft = (ticksLeft * kPollPeriodMs + 999) / 1000;
    const std::string text =
        "Level " + std::to_string(level) + "% (" + std::to_string(index + 1) + " of " +
        std::to_string(count) + ") at " + std::to_string(snapshot_.Magnification()) + "X, " +
        std::to_string(snapshot_.Wavelength()) + "nm, " + TimeLeftText(secondsLeft);
    shell.ShowProgress(ProgressJob::Capture, JobProgress{"Power Snapshot", text, index, count,
                                                         "Abort Capture...", kCmdAbortCapture});
}

bool ControlPanel::CaptureHoldsCommand(int commandId) const {
    return snapshot_.Locked() &&
           std::find(kCaptureLockedCommands.begin(), kCaptureLockedCommands.end(), commandId) !=
               kCaptureLockedCommands.end();
}

void ControlPanel::OnAutoCapture() {
    // The command is greyed while a capture holds it; a second start would nest transactions.
    if (snapshot_.Locked() || snapshot_.Running()) {
        return;
    }
    if (IsLabelMode(snapshot_.IntensityAxis())) {
        shell.ShowMessage(
            "An Orvane Auto Capture cannot be performed with manually entered intensities!",
            "Scan Error", MessageButtons::Ok);
        return;
    }
    if (!ConfirmSourceChanges(FrontStatus(), shell)) {
        return;
    }
    if (!InstrumentsReady(*this)) {
        ReportInstrumentsMissing(shell);
        return;
    }
    LockCaptureCommands(snapshot_, shell);
    tabPanel.SelectPage(kSnapshotPage);

    const std::vector<uint16_t> magnifications = FetchAxisList(tabPanel, PanelList::Magnifications);
    const std::vector<uint16_t> wavelengths = FetchAxisList(tabPanel, PanelList::Filters);
    CMagAndFilSelection selection;
    selection.SetLists(magnifications, wavelengths);
    // Nothing is sent to the source before the operator confirms the column.
    if (shell.RunModal(selection) != DialogResult::Ok) {
        snapshot_.End();
        UnlockCaptureCommands(*this);
        return;
    }
    // The instruments may have gone while the selection was open.
    if (!InstrumentsReady(*this)) {
        UnlockCaptureCommands(*this);
        ReportInstrumentsMissing(shell);
        return;
    }
    if (FrontStatus().feedbackOn != 0) {
        if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
            unit->SetFeedback(false);
        }
    }
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->ClearCalibration();
    }

    tabPanel.BeginCapture();
    tabPanel.SelectCaptureColumn(static_cast<int16_t>(selection.m_wavelengthIndex),
                                 static_cast<int16_t>(selection.m_magnificationIndex));
    const LightSource source = sources_.Active();
    snapshot_.SetColumn(
        static_cast<uint16_t>(selection.m_wavelengthIndex),
        static_cast<uint16_t>(selection.m_magnificationIndex),
        std::vector<uint16_t>(selection.m_wavelengths.begin(),
                              selection.m_wavelengths.begin() +
                                  std::min<std::size_t>(selection.m_wavelengthCount, 10)),
        std::vector<uint16_t>(selection.m_magnifications.begin(),
                              selection.m_magnifications.begin() +
                                  std::min<std::size_t>(selection.m_magnificationCount, 10)));
    snapshot_.Begin(ListEntry(selection.m_magnifications, selection.m_magnificationIndex),
                    ListEntry(selection.m_wavelengths, selection.m_wavelengthIndex),
                    static_cast<uint8_t>(source), sources_.StatusOf(source).lampOn != 0);
    ShowCaptureProgress();
    if (LightSourceUnit* unit = sources_.Unit(sources_.Active())) {
        unit->BeginCapture();
    }
}

void ControlPanel::FinishCapture() {
    tabPanel.SetCaptureState(0);
    snapshot_.End();
    tabPanel.EndCapture();
    if (LightSourceUnit* unit = sources_.Unit(sources_.Active())) {
        unit->EndCapture();
    }
    shell.EndProgress(ProgressJob::Capture);
    UnlockCaptureCommands(*this);
}

void ControlPanel::CaptureStep() {
    if (!snapshot_.Running()) {
        return;
    }
    // A reading taken without the meter or the light it measures would be stored as measured.
    const std::string lost = LostInstrument(*this);
    if (!lost.empty()) {
        StopCapture(lost);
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
            tabPanel.AddCapturePoint(snapshot_.Level(), meter_.Power());
            JournalCapturePoint(snapshot_.FilterIndex(), snapshot_.MagnificationIndex(),
                                snapshot_.Level(), meter_.Power());
            snapshot_.ReadingCaptured();
            const std::optional<int> next =
                NextCaptureLevel(snapshot_.Level(), snapshot_.IntensityAxis());
            if (next) {
                snapshot_.MoveToLevel(static_cast<uint8_t>(*next));
            } else {
                FinishCapture();
            }
            break;
        }
    }
    if (snapshot_.Running()) {
        ShowCaptureProgress();
    }
}

void ControlPanel::OnAbortCapture() {
    if (!snapshot_.Running()) {
        return;
    }
    if (shell.ShowMessage("Do you want to abort the Power Snapshot in progress?",
                          "Power Snapshot Confirmation",
                          MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The capture went on behind the question and may have finished meanwhile.
    if (snapshot_.Running()) {
        FinishCapture();
    }
}

void ControlPanel::StopCapture(const std::string& reason) {
    if (!snapshot_.Running()) {
        return;
    }
    const int stoppedAt = snapshot_.Level();
    // The level being measured and those after it get the "no reading" marker, so that the
    // column never mixes this capture's readings with older ones.
    std::optional<int> level = stoppedAt;
    while (level) {
        tabPanel.AddCapturePoint(static_cast<int16_t>(*level), kNoReading);
        JournalCapturePoint(snapshot_.FilterIndex(), snapshot_.MagnificationIndex(), *level,
                            kNoReading);
        level = NextCaptureLevel(*level, snapshot_.IntensityAxis());
    }
    FinishCapture();
    if (!reason.empty()) {
        shell.ShowMessage("The Power Snapshot stopped at " + std::to_string(stoppedAt) +
                              "%: " + reason + ". The levels measured before it are kept.",
                          "Power Snapshot", MessageButtons::Ok);
    }
}

void ControlPanel::OnClearCaptures() {
    if (shell.ShowMessage(
            "Are you sure you want to clear the data from the Advanced Power Snapshot?",
            "Clear Captures Confirmation", MessageButtons::YesNo) == MessageAnswer::Yes) {
        tabPanel.ClearCaptures();
        CapturesCleared();
    }
}

void ControlPanel::CapturesCleared() {
    snapshot_.Cleared();
    RefreshHeldCommand(kCmdSavePowerSnapshotAs);
}

bool ControlPanel::TakeBackCaptures(const CaptureTable& table, int64_t run) {
    const SnapshotAxesNow axes = ReadSnapshotAxes();
    const bool sameLists =
        (table.magnifications.empty() || table.magnifications == axes.magnifications) &&
        (table.filterSets.empty() || table.filterSets == axes.wavelengths);
    if (!sameLists || WalkableAxisWord(table.intensityAxis) != axes.axisWord) {
        return false;
    }
    tabPanel.BeginCapture();
    for (const CapturePoint& point : table.points) {
        tabPanel.SelectCaptureColumn(static_cast<int16_t>(point.filter),
                                     static_cast<int16_t>(point.magnification));
        tabPanel.AddCapturePoint(static_cast<int16_t>(IntensityRowLevel(axes.axisWord, point.row)),
                                 point.watts);
    }
    tabPanel.SetCaptureState(0);
    tabPanel.EndCapture();
    snapshot_.TakeBackRun(run);
    snapshot_.ReadingCaptured();
    RefreshHeldCommand(kCmdSavePowerSnapshotAs);
    return true;
}

void ControlPanel::JournalCapturePoint(uint16_t filterIndex, uint16_t magnificationIndex, int level,
                                       float watts) {
    snapshot_.JournalPoint(filterIndex, magnificationIndex, level, watts,
                           [this] { return RunIdentity(); });
}

void ControlPanel::OnCaptureCellRequested(uint8_t wavelengthIndex, uint8_t magnificationIndex,
                                          uint8_t row) {
    // A cell capture opens a transaction of its own, which must not end inside the one of a
    // running automatic capture.
    if (snapshot_.Running()) {
        return;
    }
    const uint16_t axis = WalkableAxisWord(snapshot_.IntensityAxis());
    const int rows = IntensityRowCount(axis);
    tabPanel.BeginCapture();
    tabPanel.SelectCaptureColumn(wavelengthIndex, magnificationIndex);
    // Rows without a point are filled with the "no reading" marker so that the column is
    // complete; rows that hold a point keep it.
    for (int i = 0; i < rows; ++i) {
        const auto level = static_cast<int16_t>(IntensityRowLevel(axis, i));
        float stored = 0.0f;
        const uint8_t status = tabPanel.GetCapturePoint(wavelengthIndex, magnificationIndex,
                                                        static_cast<uint16_t>(i), &stored);
        if (i == row) {
            tabPanel.AddCapturePoint(level, meter_.Power());
            JournalCapturePoint(wavelengthIndex, magnificationIndex, level, meter_.Power());
            snapshot_.ReadingCaptured();
        } else if (status == 0) {
            tabPanel.AddCapturePoint(level, kNoReading);
            JournalCapturePoint(wavelengthIndex, magnificationIndex, level, kNoReading);
        }
    }
    tabPanel.SetCaptureState(0);
    tabPanel.EndCapture();
}

}  // namespace varden
