#include "core/export/as_written.h"

#include <charconv>
#include <cmath>

#include "core/export/fixed_decimal.h"

namespace varden {

double AsWritten(double value, int decimals) {
    using namespace fixed_decimal_detail;
    // The integer path of WriteFixed, whose units are exactly the digits it writes.
    const double magnitude = std::fabs(value);
    if (magnitude < kFastLimit) {
        const double scaled = magnitude * kPowersOfTen[decimals];
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > kTieMargin) {
            // units / 10^d correctly rounded is the double the text reads back as.
            const double units = whole + (fraction > 0.5 ? 1.0 : 0.0);
            return std::copysign(units / kPowersOfTen[decimals], value);
        }
    }
    char text[kMaxFixedLength];
    char* const end = WriteFixed(text, value, decimals);
    double read = 0.0;
    std::from_chars(text, end, read);
    return read;
}

}  // namespace varden
