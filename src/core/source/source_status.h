#pragma once

#include <cstdint>

namespace varden {

// What one light source's poll read last. The lamp and the LED source each keep their own, so
// that a poll of one never changes what the other read.
struct SourceStatus {
    int32_t frontPanelLocked = 0;
    int32_t lampOn = 0;
    int32_t unitStatus3 = 0;
    int32_t shutterOpen = 0;
    int32_t unitStatus5 = 0;
    int32_t unitStatus6 = 0;
    int32_t feedbackOn = 0;
    int32_t unitStatusExt2 = 0;
    int32_t lightGuideIn = 0;
    int32_t unitStatusExt4 = 0;
    uint8_t calibrationHours = 0;
    // The lamp's output-power scale; 0 while not read (the LED source reports no power).
    uint16_t powerFactor = 0;
    uint16_t sourceHours = 0;
    uint16_t percentLevel = 0;
    uint16_t outputPowerRaw = 0;
    // The lamp reports one temperature, the LED source two.
    uint8_t temperature1 = 0;
    uint8_t temperature2 = 0;
};

}  // namespace varden
