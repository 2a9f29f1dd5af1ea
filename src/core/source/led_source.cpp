// The LED source: discovery, the poll that reads it into its own status, and its commands.
#include "core/source/led_source.h"

#include "core/source/iris_setting_dialog.h"
#include "core/source/source_levels.h"

namespace varden {

namespace {

constexpr int64_t kSecondsPerMinute = 60;
// The power pane's text for a source that reports no output power.
constexpr const char* kNoPowerReadout = "No reading";

}  // namespace

bool LedSource::Discover(uint16_t count, const std::function<void()>& connected) {
    const bool keepShown = Connected() && Active();
    if (count != 0 && !keepShown) {
        for (uint16_t unit = 0; unit <= kLastUnit; ++unit) {
            if (api_.DeviceActive(unit) == 0) {
                continue;
            }
            api_.SendIdentify(unit);
            Connect(unit);
            NoteIdentity(
                Reported([&](unsigned short* v) { return api_.GetUnitSerialNumber(unit, v); }), "");
            // Everything the panel shows of the unit is read by its first poll.
            ReadAllNext();
            connected();
        }
    }
    return EndDiscovery(count, Active());
}

void LedSource::Poll(SourceDisplay* display, int64_t now) {
    SourceStatus& s = status_;
    const uint16_t unit = Device();
    ReadStatusFlags(api_);
    if (display != nullptr) {
        display->ShowIndicators(s);
    }

    // The LED source answers slowly: its percentage and temperatures are read every 11th poll,
    // starting with the first. It reports no output power, so the power readout keeps its last
    // raw value and the power pane says that there is none. The calibration light follows the
    // calibration hours that the readout's caption shows (read by the previous poll, as for the
    // lamp), so that the two never disagree.
    const bool slowPoll = countdown_ == 0;
    if (slowPoll) {
        api_.GetPercentageLevel(unit, &s.percentLevel);
        s.powerFactor = 0;
        if (display != nullptr) {
            SourceButtonPanel& buttons = display->Buttons();
            buttons.SetCalibrationState(s.calibrationHours != 0 ? 1 : 0);
            if (s.calibrationHours != 0) {
                display->SetPaneCalibration(s.calibrationHours);
            } else {
                display->SetPane(SourceDisplay::kCalibrationPane, "Not Calibrated");
            }
            display->SetPane(SourceDisplay::kPowerPane, kNoPowerReadout);
            buttons.SetOutputReadout(static_cast<uint8_t>(s.percentLevel), s.outputPowerRaw,
                                     s.calibrationHours, 0);
            display->SetPanePercent(s.percentLevel);
        }
    }
    api_.GetCalibrationTime(unit, &s.calibrationHours);

    // Hours are read at connection and in the first second of each minute (several ticks
    // long).
    if (hoursPending_ || now % kSecondsPerMinute == 0) {
        hoursPending_ = false;
        api_.GetLampHours(unit, &s.sourceHours);
        if (display != nullptr) {
            display->Buttons().SetHoursReadout(s.sourceHours);
            display->SetPaneHours(s.sourceHours);
            display->Buttons().SetHoursLevel(LedHoursLevel(s.sourceHours));
        }
    }

    if (slowPoll) {
        api_.ReturnTemperatureReading(unit, &s.temperature1, &s.temperature2);
        if (display != nullptr) {
            display->Buttons().SetTemperatureLevel(
                LedTemperatureLevel(s.temperature1, s.temperature2));
        }
    }
    countdown_ = slowPoll ? kSlowPollInterval : static_cast<uint8_t>(countdown_ - 1);
}

void LedSource::FillIrisSettingDialog(IrisSettingDialog& dialog) {
    api_.GetPercentageLevel(Device(), &dialog.percentage);
    api_.GetCalibrationTime(Device(), &dialog.calibrationHours);
    dialog.powerFactor = 100;
    dialog.powerKnown = false;
}

void LedSource::ApplyIrisSettingDialog(const IrisSettingDialog& dialog) {
    // A calibrated LED source holds its level itself.
    if (Status().calibrationHours == 0) {
        api_.SetPercentageLevel(Device(), dialog.percentage);
    }
}

void LedSource::BeginCapture() {
    api_.SendConnect(Device());
    api_.OpenShutter(Device());
}

void LedSource::DriveToLevel(uint8_t level) {
    if (level == 0) {
        api_.CloseShutter(Device());
        api_.SetPercentageLevel(Device(), kLowestLevel);
        return;
    }
    if (Status().shutterOpen == 0) {
        api_.OpenShutter(Device());
    }
    api_.SetPercentageLevel(Device(), level);
}

void LedSource::EndCapture() {
    api_.CloseShutter(Device());
    api_.SetPercentageLevel(Device(), kLowestLevel);
    api_.DisableShutterControl(Device());
}

void LedSource::HandBack(Clock& /*clock*/) {
    api_.DisableShutterControl(Device());
    api_.DisconnectPC(Device());
}

}  // namespace varden
