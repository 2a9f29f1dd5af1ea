// The light-source button panel's commands. The lamp source is asked first and wins when both
// sources are active; the handlers keep no state and leave the display to the next poll ticks.
#include "core/app/control_panel.h"
#include "core/source/active_source.h"
#include "core/source/iris_dialog.h"

namespace varden {

void ControlPanel::OnLampSwitchRequested(uint8_t on) {
    if (AnsweringSource(*this) != LightSource::Lamp) {
        return;
    }
    if (on != 0) {
        lampApi.TurnLampOn(lamp_.Device());
        return;
    }
    // Switching off under a running capture would fill the rest of its column with darkness.
    const char* question = snapshot_.Running()
                               ? "A Power Snapshot is in progress. Turning off the lamp aborts "
                                 "it. Do you want to turn off the lamp?"
                               : "Do you want to turn off the lamp?";
    if (shell.ShowMessage(question, "Lamp Off Confirmation", MessageButtons::YesNo) ==
            MessageAnswer::Yes &&
        StillActiveAfterPrompt(*this, LightSource::Lamp)) {
        StopCapture({});
        lampApi.TurnLampOff(lamp_.Device());
    }
}

void ControlPanel::OnIrisStepUpRequested(uint8_t /*unused*/) {
    // The iris is locked under feedback; the shown source is the one the step goes to.
    if (FrontStatus().feedbackOn) {
        return;
    }
    OnActiveSource(*this, [](auto& api, uint16_t device) { api.IncrementIrisSetting(device); });
}

void ControlPanel::OnIrisStepDownRequested(uint8_t /*unused*/) {
    if (FrontStatus().feedbackOn) {
        return;
    }
    OnActiveSource(*this, [](auto& api, uint16_t device) { api.DecrementIrisSetting(device); });
}

void ControlPanel::OnShutterSwitchRequested(uint8_t open) {
    OnActiveSource(*this, [open](auto& api, uint16_t device) {
        if (open != 0) {
            api.OpenShutter(device);
        } else {
            api.CloseShutter(device);
        }
    });
}

void ControlPanel::OnFeedbackSwitchRequested(uint8_t /*shownOpposite*/) {
    // The switch turns the source's feedback to the opposite of what that source last reported
    // to its poll. The panel's argument is the opposite of what the panel shows, which can lag
    // behind the source or show another source's state, so it is not used.
    auto send = [](auto& api, uint16_t device, int32_t reportedOn) {
        if (reportedOn == 0) {
            api.TurnCLFOn(device);
        } else {
            api.TurnCLFOff(device);
        }
    };
    switch (AnsweringSource(*this)) {
        case LightSource::Lamp: send(lampApi, lamp_.Device(), lamp_.Status().feedbackOn); break;
        case LightSource::Led: send(ledApi, led_.Device(), led_.Status().feedbackOn); break;
        case LightSource::None: break;
    }
}

void ControlPanel::OnPanelLockRequested(uint8_t lock) {
    // Locking puts the source under computer control; releasing hands it back to its front
    // panel. Only the lamp source is disconnected on release.
    const LightSource source = AnsweringSource(*this);
    auto sequence = [lock, source](auto& api, uint16_t device) {
        if (lock != 0) {
            api.SendConnect(device);
            api.EnablePCShutterControl(device);
            api.LockFrontPanel(device);
        } else {
            api.UnlockFrontPanel(device);
            api.DisableShutterControl(device);
            if (source == LightSource::Lamp) {
                api.SendDisConnect(device);
            }
        }
    };
    if (source == LightSource::Lamp) {
        sequence(lampApi, lamp_.Device());
    } else if (source == LightSource::Led) {
        sequence(ledApi, led_.Device());
    }
}

void ControlPanel::OnAlarmClearRequested(uint8_t /*unused*/) {
    // Only the lamp source has alarms; it is not asked whether it is active.
    lampApi.ClearAlarm(lamp_.Device());
}

void ControlPanel::OnIrisSettingRequested(uint8_t /*unused*/) {
    const LightSource source = AnsweringSource(*this);
    CIrisDialog dialog;
    if (source == LightSource::Lamp) {
        const uint16_t unit = lamp_.Device();
        lampApi.GetPercentageLevel(unit, &dialog.m_percentage);
        lampApi.GetOutputPower(unit, &dialog.m_power);
        lampApi.GetCalibrationTime(unit, &dialog.m_calibrationHours);
        dialog.m_powerFactor = lamp_.Status().powerFactor;
    } else if (source == LightSource::Led) {
        ledApi.GetPercentageLevel(led_.Device(), &dialog.m_percentage);
        ledApi.GetCalibrationTime(led_.Device(), &dialog.m_calibrationHours);
        dialog.m_powerFactor = 100;
        dialog.m_powerKnown = false;
    } else {
        return;
    }
    // A refused entry is never replaced by the value the dialog opened with.
    if (shell.RunModal(dialog) != DialogResult::Ok || dialog.entryRefused ||
        !StillActiveAfterPrompt(*this, source)) {
        return;
    }
    // The poll cycle ran while the dialog was open: the source's feedback and calibration are
    // read now.
    const SourceStatus& status = StatusOf(*this, source);
    if (status.feedbackOn) {
        return;
    }
    if (source == LightSource::Lamp) {
        if (status.calibrationHours != 0) {
            lampApi.SetOutputPower(lamp_.Device(), dialog.m_power);
        } else {
            lampApi.SetPercentageLevel(lamp_.Device(), dialog.m_percentage);
        }
    } else if (status.calibrationHours == 0) {
        // The LED source takes no power setting.
        ledApi.SetPercentageLevel(led_.Device(), dialog.m_percentage);
    }
}

}  // namespace varden
