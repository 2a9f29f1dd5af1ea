#include "core/source/source_buttons.h"

#include <utility>

#include "core/controls/source_button_panel.h"
#include "core/source/iris_setting_dialog.h"

namespace varden {

SourceButtons::SourceButtons(Shell& shell, LightSources& sources,
                             std::function<bool()> captureRunning,
                             std::function<void()> stopCapture)
    : shell_(shell),
      sources_(sources),
      captureRunning_(std::move(captureRunning)),
      stopCapture_(std::move(stopCapture)) {}

void SourceButtons::OnButtonPanelEvent(int event, uint8_t argument) {
    switch (event) {
        case kLampSwitchRequested: OnLampSwitchRequested(argument); break;
        case kIrisStepUpRequested: OnIrisStepRequested(true); break;
        case kShutterSwitchRequested: OnShutterSwitchRequested(argument); break;
        // The panel's argument is the opposite of what the panel shows: not used.
        case kFeedbackSwitchRequested: OnFeedbackSwitchRequested(); break;
        case kPanelLockRequested: OnPanelLockRequested(argument); break;
        case kAlarmClearRequested: OnAlarmClearRequested(); break;
        case kIrisStepDownRequested: OnIrisStepRequested(false); break;
        case kIrisSettingRequested: OnIrisSettingRequested(); break;
        default: break;  // the panel's unused events
    }
}

void SourceButtons::OnLampSwitchRequested(uint8_t on) {
    if (sources_.Answering() != LightSource::Lamp) {
        return;
    }
    if (on != 0) {
        sources_.Lamp().SwitchLamp(true);
        return;
    }
    // Switching off under a running capture would fill the rest of its column with darkness.
    const char* question = captureRunning_()
                               ? "A Power Snapshot is in progress. Turning off the lamp aborts "
                                 "it. Do you want to turn off the lamp?"
                               : "Do you want to turn off the lamp?";
    if (shell_.ShowMessage(question, "Lamp Off Confirmation", MessageButtons::YesNo) ==
            MessageAnswer::Yes &&
        sources_.StillActiveAfterPrompt(LightSource::Lamp)) {
        stopCapture_();
        sources_.Lamp().SwitchLamp(false);
    }
}

void SourceButtons::OnIrisStepRequested(bool up) {
    // The iris is locked under feedback; the shown source is the one the step goes to.
    if (sources_.Front().Status().feedbackOn) {
        return;
    }
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->StepIris(up);
    }
}

void SourceButtons::OnShutterSwitchRequested(uint8_t open) {
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->SetShutter(open != 0);
    }
}

void SourceButtons::OnFeedbackSwitchRequested() {
    // The switch turns the source's feedback to the opposite of what that source last reported
    // to its poll, not to what the panel shows: that can lag behind the source or show another
    // source's state.
    if (LightSourceUnit* unit = sources_.AnsweringUnit()) {
        unit->SetFeedback(unit->Status().feedbackOn == 0);
    }
}

void SourceButtons::OnPanelLockRequested(uint8_t lock) {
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

void SourceButtons::OnAlarmClearRequested() {
    // Only the lamp source has alarms; it is not asked whether it is active.
    sources_.Lamp().ClearAlarm();
}

void SourceButtons::OnIrisSettingRequested() {
    const LightSource source = sources_.Answering();
    LightSourceUnit* unit = sources_.Unit(source);
    if (unit == nullptr) {
        return;
    }
    IrisSettingDialog dialog;
    unit->FillIrisSettingDialog(dialog);
    // A refused entry is never replaced by the value the dialog opened with.
    if (shell_.RunModal(dialog) != DialogResult::Ok || dialog.entryRefused ||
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
