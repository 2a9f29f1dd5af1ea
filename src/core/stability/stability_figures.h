#pragma once

#include <cmath>
#include <cstdint>
#include <deque>

#include "core/record/stability_record.h"

namespace varden {

// The figures of a stretch of a stability record. A record of the monitor holds deviations from
// its first reading in percent, and the figures work on 100 + deviation, the reading in percent
// of the first one, since the stability factor needs powers rather than differences; a record
// of the power meter holds the powers themselves. They are figures of the record as its export
// holds it: each deviation or power rounded to the decimals the file gives it, each time to the
// unit of the file's minutes column, so a computation from the file finds the same numbers.
struct StabilityFigureSet {
    uint32_t samples = 0;
    uint32_t durationSeconds = 0;  // from the stretch's first sample to its last
    // The figures below mean something from two samples on.
    double stabilityPercent = 0.0;         // 100 × (1 − (max − min) / (max + min))
    double variationPercent = 0.0;         // 100 × sample standard deviation / mean
    double largestDeviationPercent = 0.0;  // largest |reading − first| in percent of the first
    double driftPercentPerHour = 0.0;      // least-squares slope of the deviation
    // The mean power of a record of the power meter; not a number for the monitor's.
    double meanMilliwatts = NAN;
};

// The figures of the whole record and of its most recent minute, kept up to date sample by
// sample in constant time (amortised), never by reading the record again.
class StabilityFigures {
  public:
    static constexpr uint32_t kShortTermSeconds = 60;

    // No samples; those that follow are of a record measured so.
    void Clear(MeasuredBy measuredBy = MeasuredBy::Monitor);
    // The next sample of the record, in time order. A deviation (a power, for the meter) that
    // is not a finite number (the recording never stores one) is left out.
    void Add(const StabilitySample& sample);
    // A sample of the monitor's record: its seconds and deviation.
    void Add(uint32_t seconds, double deviation) { Add(StabilitySample{seconds, deviation}); }

    StabilityFigureSet Whole() const;
    // The samples taken less than a minute before the last one, the last one included.
    StabilityFigureSet LastMinute() const;

  private:
    using Int128 = __int128;
    // A sample as the export writes it, in whole numbers: time in units of the minutes column
    // from the record's first sample; for the monitor the reading in hundredths of a percent of
    // the first reading, for the meter the power in microwatts.
    struct Sample {
        uint64_t milliseconds;
        int64_t x;
        int64_t y;
    };
    // Sums of whole numbers, which 128 bits hold exactly for any record a recording can make
    // (n² x² stays below 2^127 for decades of one sample a second): nothing is lost to rounding,
    // however long the record, and a sample leaving the minute is taken out without a trace.
    struct Sums {
        int64_t n = 0;
        Int128 x = 0, y = 0, xx = 0, yy = 0, xy = 0;
        void Add(const Sample& s, int sign);
    };
    StabilityFigureSet Figures(const Sums& sums, int64_t first, int64_t highest, int64_t lowest,
                               uint64_t durationMilliseconds) const;

    MeasuredBy measuredBy_ = MeasuredBy::Monitor;
    Sums whole_;
    uint64_t firstMilliseconds_ = 0;
    uint64_t lastMilliseconds_ = 0;
    int64_t firstX_ = 0;
    int64_t firstY_ = 0;
    int64_t highest_ = 0;
    int64_t lowest_ = 0;

    // The minute's samples, oldest first, and the candidates for its highest and its lowest
    // reading: each a later sample than the one before it, with a lower (higher) reading.
    Sums minute_;
    std::deque<Sample> minuteSamples_;
    std::deque<Sample> highs_;
    std::deque<Sample> lows_;
};

}  // namespace varden
