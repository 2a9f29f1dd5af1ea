#include "core/stability/stability_figures.h"

#include <algorithm>
#include <cmath>

#include "core/export/as_written.h"
#include "core/stability/stability_record.h"

namespace varden {

namespace {

// A reading of 100 % in hundredths of a percent.
constexpr int64_t kFirstReading = 10000;
// The slope comes in hundredths of a percent per hundredth of a minute.
constexpr long double kSlopeToPercentPerHour = 60.0L;

// The deviation as the export writes it, in whole hundredths of a percent.
int64_t WrittenHundredths(double deviation) {
    const double scaled = AsWritten(deviation, kDeviationDecimals) * 100.0;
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

void StabilityFigures::Clear() {
    *this = StabilityFigures{};
}

void StabilityFigures::Add(uint32_t seconds, double deviation) {
    // Deviations reach a few thousand percent at most: far inside what the sums hold.
    if (!(std::fabs(deviation) < 1e12)) {
        return;
    }
    const int64_t x = static_cast<int64_t>(MinuteHundredths(seconds));
    const Sample s{seconds, x, kFirstReading + WrittenHundredths(deviation)};
    if (whole_.n == 0) {
        firstSeconds_ = seconds;
        firstX_ = x;
        highest_ = lowest_ = s.y;
    }
    // Time from the first sample keeps the sums small.
    const Sample fromFirst{seconds, x - firstX_, s.y};
    whole_.Add(fromFirst, 1);
    highest_ = std::max(highest_, s.y);
    lowest_ = std::min(lowest_, s.y);
    lastSeconds_ = seconds;

    const auto tooOld = [seconds](const Sample& old) {
        return seconds - old.seconds >= kShortTermSeconds;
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
    return Figures(whole_, kFirstReading, highest_, lowest_, lastSeconds_ - firstSeconds_);
}

StabilityFigureSet StabilityFigures::LastMinute() const {
    if (minuteSamples_.empty()) {
        return {};
    }
    const Sample& first = minuteSamples_.front();
    return Figures(minute_, first.y, highs_.front().y, lows_.front().y,
                   lastSeconds_ - first.seconds);
}

StabilityFigureSet StabilityFigures::Figures(const Sums& sums, int64_t first, int64_t highest,
                                             int64_t lowest, uint32_t duration) {
    StabilityFigureSet set;
    set.samples = static_cast<uint32_t>(sums.n);
    if (sums.n == 0) {
        return set;
    }
    set.durationSeconds = duration;
    set.stabilityPercent =
        100.0 * (1.0 - static_cast<double>(highest - lowest) / static_cast<double>(highest + lowest));
    set.largestDeviationPercent =
        100.0 * static_cast<double>(std::max(highest - first, first - lowest)) / static_cast<double>(first);
    if (sums.n < 2) {
        return set;
    }
    const long double n = static_cast<long double>(sums.n);
    const long double mean = static_cast<long double>(sums.y) / n;
    const long double variance = Spread(sums.n, sums.yy, sums.y, sums.y) / (n * (n - 1));
    set.variationPercent = static_cast<double>(100.0L * std::sqrt(variance) / mean);
    const long double spreadX = Spread(sums.n, sums.xx, sums.x, sums.x);
    if (spreadX > 0.0L) {
        set.driftPercentPerHour =
            static_cast<double>(Spread(sums.n, sums.xy, sums.x, sums.y) / spreadX * kSlopeToPercentPerHour);
    }
    return set;
}

}  // namespace varden
