// The lamp source: discovery, the poll that reads it into its own status, and its commands.
#include "core/source/lamp_source.h"

#include "core/platform/clock.h"
#include "core/source/iris_setting_dialog.h"
#include "core/source/source_levels.h"

namespace varden {

namespace {

// Between two commands at shutdown.
constexpr int kHandBackPauseMs = 30;

}  // namespace

bool LampSource::Discover(uint16_t count, const std::function<void()>& connected) {
    for (uint16_t unit = 0; unit <= kLastUnit; ++unit) {
        if (api_.DeviceActive(unit) == 0) {
            continue;
        }
        api_.UpdateData();
        Connect(unit);
        // One after the other, so the driver sees the same order from every compiler.
        std::string serial =
            Reported([&](unsigned short* v) { return api_.GetUnitSerialNumber(unit, v); });
        std::string version =
            Reported([&](unsigned short* v) { return api_.GetSoftwareVersion(unit, v); });
        NoteIdentity(std::move(serial), std::move(version));
        api_.Identify(Device());
        connected();
    }
    return EndDiscovery(count, Active());
}

void LampSource::Poll(SourceDisplay& display) {
    SourceStatus& s = status_;
    const uint16_t unit = Device();
    ReadStatusFlags(api_);
    display.ShowIndicators(s);
    api_.GetPercentageLevel(unit, &s.percentLevel);

    // The calibration shown is the one read by the previous poll; the output power means
    // something only while the lamp is calibrated.
    SourceButtonPanel& buttons = display.Buttons();
    if (s.calibrationHours != 0) {
        api_.GetOutputPower(unit, &s.outputPowerRaw);
        buttons.SetCalibrationState(1);
        display.SetPaneCalibration(s.calibrationHours);
        if (s.powerFactor == 0) {
            s.powerFactor = static_cast<uint16_t>(api_.GetMultiplicationFactor(unit));
        }
        // A factor of 0 scales nothing (a lamp that does not answer reads 0, and 0 stands for
        // "not read"): the raw power then has no known unit, so the pane shows no power, as
        // the button panel's readout does, rather than a number that may be 100 times off.
        if (s.powerFactor != 0) {
            display.SetPaneOutputPower(s.powerFactor, s.outputPowerRaw);
        } else {
            display.SetPane(SourceDisplay::kPowerPane, "");
        }
    } else {
        buttons.SetCalibrationState(0);
        display.SetPane(SourceDisplay::kCalibrationPane, "Not Calibrated");
        display.SetPane(SourceDisplay::kPowerPane, "");
        s.powerFactor = 0;
    }
    buttons.SetOutputReadout(static_cast<uint8_t>(s.percentLevel), s.outputPowerRaw,
                             s.calibrationHours, s.powerFactor);
    display.SetPanePercent(s.percentLevel);
    api_.GetCalibrationTime(unit, &s.calibrationHours);

    api_.GetLampHours(unit, &s.sourceHours);
    buttons.SetHoursReadout(s.sourceHours);
    display.SetPaneHours(s.sourceHours);
    buttons.SetHoursLevel(LampHoursLevel(s.sourceHours));

    api_.ReturnTemperatureReading(unit, &s.temperature1);
    buttons.SetTemperatureLevel(LampTemperatureLevel(s.temperature1));
}

void LampSource::SwitchLamp(bool on) {
    if (on) {
        api_.TurnLampOn(Device());
    } else {
        api_.TurnLampOff(Device());
    }
}

std::optional<unsigned short> LampSource::MonitorReading(unsigned short count) const {
    if (!Active()) {
        return std::nullopt;
    }
    unsigned short reading = 0;
    api_.ReturnADReading(Device(), &reading, count);
    return reading;
}

void LampSource::UnlockFrontPanel() {
    LibrarySource::UnlockFrontPanel();
    api_.SendDisConnect(Device());
}

void LampSource::FillIrisSettingDialog(IrisSettingDialog& dialog) {
    const uint16_t unit = Device();
    api_.GetPercentageLevel(unit, &dialog.percentage);
    api_.GetOutputPower(unit, &dialog.power);
    api_.GetCalibrationTime(unit, &dialog.calibrationHours);
    dialog.powerFactor = Status().powerFactor;
}

void LampSource::ApplyIrisSettingDialog(const IrisSettingDialog& dialog) {
    // The calibration is the one the poll read last, not the one the dialog opened with.
    if (Status().calibrationHours != 0) {
        api_.SetOutputPower(Device(), dialog.power);
    } else {
        api_.SetPercentageLevel(Device(), dialog.percentage);
    }
}

void LampSource::BeginCapture() {
    api_.SendConnect(Device());
    api_.EnablePCShutterControl(Device());
    api_.OpenShutter(Device());
}

void LampSource::DriveToLevel(uint8_t level) {
    api_.SetPercentageLevel(Device(), level);
}

void LampSource::EndCapture() {
    api_.CloseShutter(Device());
    api_.SetPercentageLevel(Device(), 0);
    api_.DisableShutterControl(Device());
    api_.DisconnectPC(Device());
}

void LampSource::HandBack(Clock& clock) {
    api_.DisableShutterControl(Device());
    api_.UpdateData();
    clock.SleepMs(kHandBackPauseMs);
    api_.DisconnectPC(Device());
    api_.UpdateData();
    clock.SleepMs(kHandBackPauseMs);
    api_.UpdateData();
    clock.SleepMs(kHandBackPauseMs);
}

}  // namespace varden
