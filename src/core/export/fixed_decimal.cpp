#include "core/export/fixed_decimal.h"

#include <charconv>

namespace varden::fixed_decimal_detail {

char* WriteFixedExact(char* out, double value, int decimals) {
    // kMaxFixedLength holds any double with kMaxFixedDecimals decimals, so this cannot run
    // out of room; to_chars, unlike printf, ignores the locale's decimal separator.
    return std::to_chars(out, out + kMaxFixedLength, value, std::chars_format::fixed, decimals).ptr;
}

}  // namespace varden::fixed_decimal_detail
