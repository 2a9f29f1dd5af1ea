// The light-source button panel's commands. The lamp source is asked first and wins when both
// sources are active; the handlers keep no state and leave the display to the next poll ticks.
#include "core/app/control_panel.h"
#include "core/source/iris_setting_dialog.h"

namespace varden {

void ControlPanel::OnLampSwitchRequested(uint8_t on) {
    if (sources_.Answering() != LightSource::Lamp) {
        return;
    }
    if (on != 0) {
        sources_.Lamp().SwitchLamp(true);
        return;
    }
    // Switching off under a running capture would fill the rest of its column with darkness.
    const char* question = snapshot_.Running()
                               ? "A Power Snapshot is in progress. Turning off the lamp aborts "
                                 "it. Do you want to turn off the lamp?"
                               : "Do you want to turn off the lamp?";
    if (shell.ShowMessage(question, "Lamp Off Confirmation", MessageButtons::YesNo) ==
            MessageAnswer::Yes &&
        sources_.StillActiveAfterPrompt(LightSource::Lamp)) {
        capture_.Stop({});
        sources_.Lamp().SwitchLamp(false);
    }
}

void ControlPanel::OnIrisStepUpRequested(uint8_t /*unused*/) {
    // The iris is locked under feedback; the shown source is the one the step goes to.
    if (FrontStatus().feedbackOn) {
        return;
    }
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->StepIris(true);
    }
}

void ControlPanel::OnIrisStepDownRequested(uint8_t /*unused*/) {
    if (FrontStatus().feedbackOn) {
        return;
    }
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->StepIris(false);
    }
}

void ControlPanel::OnShutterSwitchRequested(uint8_t open) {
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->SetShutter(open != 0);
    }
}

void ControlPanel::OnFeedbackSwitchRequested(uint8_t /*shownOpposite*/) {
    // The switch turns the source's feedback to the opposite of what that source last reported
    // to its poll. The panel's argument is the opposite of what the panel shows, which can lag
    // behind the source or show another source's state, so it is not used.
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->SetFeedback(unit->Status().feedbackOn == 0);
    }
}

void ControlPanel::OnPanelLockRequested(uint8_t lock) {
    // Locking puts the source under computer control; releasing hands it back to its front
    // panel.
    LightSourceUnit* unit = sources_.AnsweringUnit();
    if (unit == nullptr) {
        return;
    }
    if (lock != 0) {
        unit->LockFrontPanel();
    } else {
        unit->UnlockFrontPanel();
    }
}

void ControlPanel::OnAlarmClearRequested(uint8_t /*unused*/) {
    // Only the lamp source has alarms; it is not asked whether it is active.
    sources_.Lamp().ClearAlarm();
}

void ControlPanel::OnIrisSettingRequested(uint8_t /*unused*/) {
    const LightSource source = sources_.Answering();
    LightSourceUnit* unit = sources_.Unit(source);
    if (unit == nullptr) {
        return;
    }
    IrisSettingDialog dialog;
    unit->FillIrisSettingDialog(dialog);
    // A refused entry is never replaced by the value the dialog opened with.
    if (shell.RunModal(dialog) != DialogResult::Ok || dialog.entryRefused ||
        !sources_.StillActiveAfterPrompt(source)) {
        return;
    }
    // The poll cycle ran while the dialog was open: the source's feedback and calibration are
    // read now.
    if (unit->Status().feedbackOn) {
        return;
    }
    unit->ApplyIrisSettingDialog(dialog);
}

}  // namespace varden
