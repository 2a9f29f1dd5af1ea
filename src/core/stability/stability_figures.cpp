#include "core/stability/stability_figures.h"

#include <algorithm>
#include <cmath>

#include "core/export/as_written.h"

namespace varden {

namespace {

// A reading of 100 % in hundredths of a percent: the monitor's first reading.
constexpr int64_t kFirstReading = 10000;
// Units of the minutes column in an hour: hundredths of a minute for the monitor's file,
// ten-thousandths for the meter's, whose samples may come ten a second.
constexpr long double kMonitorUnitsPerHour = 6000.0L;
constexpr long double kMeterUnitsPerHour = 600000.0L;
constexpr double kMicrowattsPerMilliwatt = 1000.0;

// `value` as the export writes it with `decimals` decimals, in whole units of the last one.
int64_t WrittenUnits(double value, int decimals, double unitsPerOne) {
    const double scaled = AsWritten(value, decimals) * unitsPerOne;
    return static_cast<int64_t>(scaled + (scaled < 0.0 ? -0.5 : 0.5));
}

// n Σab − Σa Σb: n² times the co-moment of a and b, exactly.
long double Spread(int64_t n, __int128 sumAB, __int128 sumA, __int128 sumB) {
    return static_cast<long double>(n * sumAB - sumA * sumB);
}

}  // namespace

void StabilityFigures::Sums::Add(const Sample& s, int sign) {
    n += sign;
    x += sign * Int128{s.x};
    y += sign * Int128{s.y};
    xx += sign * (Int128{s.x} * s.x);
    yy += sign * (Int128{s.y} * s.y);
    xy += sign * (Int128{s.x} * s.y);
}

void StabilityFigures::Clear(MeasuredBy measuredBy) {
    *this = StabilityFigures{};
    measuredBy_ = measuredBy;
}

void StabilityFigures::Add(const StabilitySample& sample) {
    const bool byMeter = measuredBy_ == MeasuredBy::Meter;
    const double value = byMeter ? sample.milliwatts : sample.deviation;
    // Deviations reach a few thousand percent and powers a few watts at most: far inside what
    // the sums hold.
    if (!(std::fabs(value) < 1e12)) {
        return;
    }
    const uint64_t milliseconds = sample.ElapsedMilliseconds();
    const Sample s =
        byMeter ? Sample{milliseconds, static_cast<int64_t>(MinuteTenThousandths(milliseconds)),
                         WrittenUnits(value, kMilliwattDecimals, kMicrowattsPerMilliwatt)}
                : Sample{milliseconds, static_cast<int64_t>(MinuteHundredths(sample.seconds)),
                         kFirstReading + WrittenUnits(value, kDeviationDecimals, 100.0)};
    if (whole_.n == 0) {
        firstMilliseconds_ = milliseconds;
        firstX_ = s.x;
        firstY_ = byMeter ? s.y : kFirstReading;
        highest_ = lowest_ = s.y;
    }
    // Time from the first sample keeps the sums small.
    const Sample fromFirst{milliseconds, s.x - firstX_, s.y};
    whole_.Add(fromFirst, 1);
    highest_ = std::max(highest_, s.y);
    lowest_ = std::min(lowest_, s.y);
    lastMilliseconds_ = milliseconds;

    const auto tooOld = [milliseconds](const Sample& old) {
        return milliseconds - old.milliseconds >= uint64_t{kShortTermSeconds} * 1000;
    };
    while (!minuteSamples_.empty() && tooOld(minuteSamples_.front())) {
        minute_.Add(minuteSamples_.front(), -1);
        minuteSamples_.pop_front();
    }
    minute_.Add(fromFirst, 1);
    minuteSamples_.push_back(fromFirst);
    // A candidate leaves when it grows too old, or when a newer sample reads at least as high
    // (as low): that one outlasts it in the minute.
    while (!highs_.empty() && tooOld(highs_.front())) {
        highs_.pop_front();
    }
    while (!highs_.empty() && highs_.back().y <= s.y) {
        highs_.pop_back();
    }
    highs_.push_back(fromFirst);
    while (!lows_.empty() && tooOld(lows_.front())) {
        lows_.pop_front();
    }
    while (!lows_.empty() && lows_.back().y >= s.y) {
        lows_.pop_back();
    }
    lows_.push_back(fromFirst);
}

StabilityFigureSet StabilityFigures::Whole() const {
    return Figures(whole_, firstY_, highest_, lowest_, lastMilliseconds_ - firstMilliseconds_);
}

StabilityFigureSet StabilityFigures::LastMinute() const {
    if (minuteSamples_.empty()) {
        return {};
    }
    const Sample& first = minuteSamples_.front();
    return Figures(minute_, first.y, highs_.front().y, lows_.front().y,
                   lastMilliseconds_ - first.milliseconds);
}

StabilityFigureSet StabilityFigures::Figures(const Sums& sums, int64_t first, int64_t highest,
                                             int64_t lowest, uint64_t durationMilliseconds) const {
    StabilityFigureSet set;
    set.samples = static_cast<uint32_t>(sums.n);
    if (sums.n == 0) {
        return set;
    }
    const bool byMeter = measuredBy_ == MeasuredBy::Meter;
    set.durationSeconds = static_cast<uint32_t>(durationMilliseconds / 1000);
    const long double n = static_cast<long double>(sums.n);
    const long double mean = static_cast<long double>(sums.y) / n;
    if (byMeter) {
        set.meanMilliwatts = static_cast<double>(mean / kMicrowattsPerMilliwatt);
    }
    // Without light there is nothing to compare: the figures stay at none rather than divide
    // by zero.
    if (highest + lowest <= 0 || first <= 0 || firstY_ <= 0) {
        set.stabilityPercent = set.largestDeviationPercent = set.variationPercent =
            set.driftPercentPerHour = NAN;
        return set;
    }
    set.stabilityPercent = 100.0 * (1.0 - static_cast<double>(highest - lowest) /
                                              static_cast<double>(highest + lowest));
    set.largestDeviationPercent = 100.0 *
                                  static_cast<double>(std::max(highest - first, first - lowest)) /
                                  static_cast<double>(first);
    if (sums.n < 2) {
        return set;
    }
    const long double variance = Spread(sums.n, sums.yy, sums.y, sums.y) / (n * (n - 1));
    set.variationPercent = static_cast<double>(100.0L * std::sqrt(variance) / mean);
    const long double spreadX = Spread(sums.n, sums.xx, sums.x, sums.x);
    if (spreadX > 0.0L) {
        const long double unitsPerHour = byMeter ? kMeterUnitsPerHour : kMonitorUnitsPerHour;
        // The slope in reading units per time unit, in percent of the record's first reading an
        // hour: the slope of the deviation column.
        const long double toPercentPerHour =
            unitsPerHour * 100.0L / static_cast<long double>(firstY_);
        set.driftPercentPerHour = static_cast<double>(Spread(sums.n, sums.xy, sums.x, sums.y) /
                                                      spreadX * toPercentPerHour);
    }
    return set;
}

}  // namespace varden
