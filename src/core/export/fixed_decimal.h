#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace varden {

// Longest text WriteFixed writes for decimals up to kMaxFixedDecimals.
inline constexpr int kMaxFixedDecimals = 6;
inline constexpr int kMaxFixedLength = 320;
// A sign, the integer digits of the largest double, the full stop and the decimals.
static_assert(kMaxFixedLength >=
              1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + kMaxFixedDecimals);

namespace fixed_decimal_detail {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
inline constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1e3, 1e4, 1e5, 1e6};

// Values below this take the integer path: value × 10^decimals then stays below 2^53 with an
// error of the scaling far below kTieMargin.
inline constexpr double kFastLimit = 1e7;
// A scaled value this close to a rounding tie is left to the exact conversion.
inline constexpr double kTieMargin = 1e-4;

// The general conversion, for values the integer path does not take.
char* WriteFixedExact(char* out, double value, int decimals);

// 10^0 to 10^19, every power of ten a uint64_t holds.
inline constexpr auto kPowersOfTenWhole = [] {
    std::array<uint64_t, 20> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 10;  // wraps after the last one, unused
    }
    return powers;
}();

// How many decimal digits `value` has (1 for 0), without a loop: the bit length gives the
// count or one more, and one comparison settles which (1233 / 4096 is log10 2 to five places).
template <typename Unsigned>
int DigitCount(Unsigned value) {
    const Unsigned odd = value | 1;  // 0 counts as 1; no power of ten above 1 is odd
    const int bits = std::numeric_limits<Unsigned>::digits - std::countl_zero(odd);
    const int guess = (bits * 1233) >> 12;
    return guess + (odd >= kPowersOfTenWhole[guess] ? 1 : 0);
}

// Writes the digits right to left, straight into place, two at a time. Inlined, so that a
// constant count of decimals unrolls its loop.
template <typename Unsigned>
[[gnu::always_inline]] inline char* WriteDigits(char* out, Unsigned units, int decimals) {
    int digits = DigitCount(units);
    if (digits <= decimals) {
        digits = decimals + 1;  // "0.05"
    }
    char* const end = out + digits + (decimals > 0 ? 1 : 0);
    char* at = end;
    int left = decimals;
    for (; left >= 2; left -= 2) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * (units % 100), 2);
        units /= 100;
    }
    if (left == 1) {
        *--at = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0) {
        *--at = '.';
    }
    while (at - out >= 2) {
        at -= 2;
        std::memcpy(at, kDigitPairs + 2 * (units % 100), 2);
        units /= 100;
    }
    if (at != out) {
        *out = static_cast<char>('0' + units);
    }
    return end;
}

}  // namespace fixed_decimal_detail

// Writes `units` × 10^-decimals with `decimals` decimals (a minus sign first when `negative`)
// and returns the end of the text; for values already rounded to whole units. Inlined, so
// that a constant count of decimals reaches WriteDigits.
[[gnu::always_inline]] inline char* WriteUnits(char* out, bool negative, uint64_t units,
                                               int decimals) {
    using namespace fixed_decimal_detail;
    if (negative) {
        *out++ = '-';
    }
    // 32-bit arithmetic is quicker, and recordings hardly ever need more.
    return units <= UINT32_MAX ? WriteDigits(out, static_cast<uint32_t>(units), decimals)
                               : WriteDigits(out, units, decimals);
}

// Writes `value` as "%.<decimals>f" does in the C locale (correctly rounded, "-0.00" for a
// small negative value, "nan" and "inf" as printf spells them) and returns the end of the
// text. The exports write a million numbers; common values take an integer path instead of
// the general conversion. `decimals` is 0 to kMaxFixedDecimals.
[[gnu::always_inline]] inline char* WriteFixed(char* out, double value, int decimals) {
    using namespace fixed_decimal_detail;
    const double magnitude = std::fabs(value);
    if (magnitude < kFastLimit) {  // false for nan and inf
        const double scaled = magnitude * kPowersOfTen[decimals];
        // Truncation is the floor of a value this size, and cheaper than std::floor.
        const uint64_t whole = static_cast<uint64_t>(scaled);
        const double fraction = scaled - static_cast<double>(whole);
        if (std::fabs(fraction - 0.5) > kTieMargin) {
            const uint64_t units = whole + (fraction > 0.5 ? 1 : 0);
            return WriteUnits(out, std::signbit(value), units, decimals);
        }
    }
    return WriteFixedExact(out, value, decimals);
}

}  // namespace varden
