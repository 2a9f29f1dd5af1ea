/*
 * Maps hour and temperature readings to indicator levels through two thresholds each, with
 * separate limits for the lamp and the LED source. The LED temperature level follows the hotter of
 * its two readings.
 */
#pragma once

#include <algorithm>
#include <cstdint>

namespace varden {

// Levels of the hours and temperature indicators: 0 normal, 1 warning, 2 alarm.
constexpr uint8_t LevelOf(unsigned value, unsigned warning, unsigned alarm) {
    return value >= alarm ? 2 : value >= warning ? 1 : 0;
}
constexpr uint8_t LampHoursLevel(uint16_t hours) {
    return LevelOf(hours, 2500, 4000);
}
constexpr uint8_t LedHoursLevel(uint16_t hours) {
    return LevelOf(hours, 20000, 40000);
}
constexpr uint8_t LampTemperatureLevel(uint8_t temperature) {
    return LevelOf(temperature, 96, 126);
}
constexpr uint8_t LedTemperatureLevel(uint8_t first, uint8_t second) {
    return LevelOf(std::max(first, second), 56, 66);
}

}  // namespace varden
