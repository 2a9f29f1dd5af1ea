#include "core/source/output_power_text.h"

#include "core/export/fixed_decimal.h"

namespace varden {

// Written with a full stop whatever the locale: the operator types these digits back into the
// power entry, which reads a full stop only.
std::string OutputPowerPaneText(uint16_t rawPower, uint16_t powerFactor) {
    const char* unit = "W";
    double divisor = 10000.0;
    int decimals = 2;
    if (powerFactor == 10000) {
        unit = "mW";
        divisor = 1000.0;
        decimals = 3;
    } else if (powerFactor == 1000) {
        unit = "mW";
        divisor = 100.0;
        decimals = 1;
    }
    char text[kMaxFixedLength];
    const double value = static_cast<double>(static_cast<float>(rawPower / divisor));
    return std::string(text, WriteFixed(text, value, decimals)) + unit;
}

}  // namespace varden
