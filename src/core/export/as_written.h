#pragma once

namespace varden {

// `value` as an export holds it: written with `decimals` decimals (as WriteFixed writes it)
// and read back. Figures computed from these values agree with what anyone computes from the
// file. `decimals` is 0 to kMaxFixedDecimals.
double AsWritten(double value, int decimals);

// Whole hundredths of a minute, as the stability export writes `seconds` in its minutes column.
constexpr unsigned long long MinuteHundredths(unsigned long long seconds) {
    // 100 s / 60 = 5 s / 3 is never within a sixth of a tie, so integer rounding agrees with
    // "%.2f" of seconds / 60.0.
    return (seconds * 10 + 3) / 6;
}

// Whole ten-thousandths of a minute, as the stability export of the power meter writes
// `milliseconds` in its minutes column (a tie rounds up).
constexpr unsigned long long MinuteTenThousandths(unsigned long long milliseconds) {
    return (milliseconds + 3) / 6;
}

}  // namespace varden
