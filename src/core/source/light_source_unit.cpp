// Turns changes of a light source's state into the named events of a stability record.
#include "core/source/light_source_unit.h"

namespace varden {

namespace {

// Calibration hours below this give a warning.
constexpr uint8_t kCalibrationWarningHours = 12;

// An on/off flag that changed yields the text for its new state.
void DetectFlag(std::vector<std::string>& events, int32_t current, int32_t previous,
                const char* onText, const char* offText) {
    if (current != previous) {
        events.emplace_back(current != 0 ? onText : offText);
    }
}

template <typename T>
void DetectChange(std::vector<std::string>& events, T current, T previous, const char* text) {
    if (current != previous) {
        events.emplace_back(text);
    }
}

}  // namespace

std::vector<std::string> LightSourceUnit::DetectEvents(
    const std::function<bool()>& neitherCounted) {
    const SourceStatus& now = status_;
    const SourceStatus& before = previous_;
    std::vector<std::string> events;
    DetectFlag(events, now.frontPanelLocked, before.frontPanelLocked, "User Interface Locked",
               "User Interface UnLocked");
    DetectFlag(events, now.shutterOpen, before.shutterOpen, "Shutter Opened", "Shutter Closed");

    // A recalibration that still leaves few hours yields the warning and then the recalibration.
    if (now.calibrationHours != before.calibrationHours) {
        if (now.calibrationHours == 0) {
            events.emplace_back("Calibration Expired");
        } else if (now.calibrationHours < kCalibrationWarningHours) {
            events.emplace_back("Calibration Warning");
        }
        if (now.calibrationHours > before.calibrationHours) {
            events.emplace_back("System Re-Calibrated");
        }
    }

    DetectFlag(events, now.feedbackOn, before.feedbackOn, "Closed Loop Feedback On",
               "Closed Loop Feedback Off");
    DetectChange(events, now.outputPowerRaw, before.outputPowerRaw, "Power Output Changed");
    DetectChange(events, now.percentLevel, before.percentLevel, "Iris Intensity Changed");
    DetectFlag(events, now.lampOn, before.lampOn, "Lamp Turned On", "Lamp Turned Off");

    // Has no previous value: yielded at every pass while neither driver counts a device.
    if (neitherCounted()) {
        events.emplace_back("Lost Communication with Device");
    }

    DetectFlag(events, now.lightGuideIn, before.lightGuideIn, "Light Guide Inserted",
               "Light Guide Removed");
    previous_ = status_;
    return events;
}

}  // namespace varden
