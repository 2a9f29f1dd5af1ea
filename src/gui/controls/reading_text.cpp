/*
 * Formats readings as text. Milliwatt values get four significant digits, the output power uses
 * the same formatter as the status bar, and date and clock fields are printed as two-digit groups.
 */
#include "gui/controls/reading_text.h"

#include "core/source/output_power_text.h"

#include <algorithm>
#include <cmath>

namespace varden {

QString MilliwattText(double milliwatts) {
    if (!std::isfinite(milliwatts)) {
        return kNoValue;
    }
    // Four significant digits, judged after rounding (9.99996 shows as 10.00, not 10.000).
    const auto decimalsFor = [](double value) {
        // Zero has no logarithm, so it is given 3 decimals and shows as 0.000 mW.
        if (value == 0.0) {
            return 3;
        }
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // The clamp keeps 0 to 4 decimals. For example, 1234.56 gets 0 decimals and shows as 1235
        // mW, while 0.012345 gets 4 decimals, not 5, and shows as 0.0123 mW.
        return std::clamp(3 - magnitude, 0, 4);
    };
    int decimals = decimalsFor(milliwatts);
    const double scale = std::pow(10.0, decimals);
    decimals = std::min(decimals, decimalsFor(std::round(milliwatts * scale) / scale));
    return QStringLiteral("%1 mW").arg(milliwatts, 0, 'f', decimals);
}

QString OutputPowerText(uint16_t rawPower, uint16_t powerFactor) {
    // The same digits as the status bar.
    return QString::fromStdString(OutputPowerPaneText(rawPower, powerFactor));
}

QString DateFieldsText(uint8_t field1, uint8_t field2, uint8_t field3) {
    // Each field is zero-padded to two digits, so 5, 9 and 1 give 05/09/01.
    return QString::asprintf("%02d/%02d/%02d", field1, field2, field3);
}

QString ClockFieldsText(uint8_t hour, uint8_t minute, uint8_t second) {
    return QString::asprintf("%02d:%02d:%02d", hour, minute, second);
}

}  // namespace varden
