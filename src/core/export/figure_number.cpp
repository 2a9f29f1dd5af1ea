/*
 * Formats a report figure with WriteFixed, drops the minus from any all-zero text such as "-0.00",
 * and adds "+" only to a nonzero positive figure when asked.
 */
#include "core/export/figure_number.h"

#include "core/export/fixed_decimal.h"

namespace varden {

std::string FigureNumber(double value, int decimals, bool plus) {
    char text[kMaxFixedLength];
    std::string number(text, WriteFixed(text, value, decimals));
    const bool zero = number.find_first_not_of("-0.") == std::string::npos;
    if (zero && number.front() == '-') {
        number.erase(0, 1);
    }
    return plus && !zero && number.front() != '-' ? "+" + number : number;
}

}  // namespace varden
