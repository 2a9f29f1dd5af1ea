#pragma once

#include <string>
#include <vector>

namespace varden {

// The start of the event a record of the power meter holds when the wavelength changed.
inline constexpr const char* kWavelengthChangedEvent = "Wavelength Changed to ";

// What changed at the power meter between two steps of a recording, in the record's words.
struct MeterEvents {
    std::vector<std::string> texts;
    bool wavelengthChanged = false;
};

}  // namespace varden
