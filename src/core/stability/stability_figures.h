#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/export/as_written.h"
#include "core/stability/running_line.h"
#include "core/stability/stability_record.h"

namespace varden {

// The figures of a stretch of a stability record. The record holds deviations from its first
// reading in percent; the figures work on 100 + deviation, the reading in percent of the first
// one, since the stability factor needs powers rather than differences. They are figures of the
// record as its export holds it: each deviation rounded to the decimals the file gives it, each
// time to the hundredth of a minute, so a computation from the file finds the same numbers.
struct StabilityFigureSet {
    uint32_t samples = 0;
    uint32_t durationSeconds = 0;  // from the stretch's first sample to its last
    // The figures below mean something from two samples on.
    double stabilityPercent = 0.0;         // 100 × (1 − (max − min) / (max + min))
    double variationPercent = 0.0;         // 100 × sample standard deviation / mean
    double largestDeviationPercent = 0.0;  // largest |reading − first| in percent of the first
    double driftPercentPerHour = 0.0;      // least-squares slope of the deviation
};

// The figures of the whole record and of its most recent minute, kept up to date sample by
// sample in constant time (amortised), never by reading the record again.
class StabilityFigures {
  public:
    static constexpr uint32_t kShortTermSeconds = 60;

    void Clear();
    // The next sample of the record, in time order.
    void Add(uint32_t seconds, double deviation);

    StabilityFigureSet Whole() const;
    // The samples taken less than a minute before the last one, the last one included.
    StabilityFigureSet LastMinute() const;

  private:
    // Everything the figures need of a set of samples; sets merge without a subtraction.
    template <typename Line>
    struct Summary {
        Line line;
        double highest = 0.0;
        double lowest = 0.0;

        // `yOrigin` is subtracted from the reading: readings lie close together, so the
        // difference is exact and the sums lose no digits to the part all readings share.
        void Add(double x, double reading, double yOrigin);
        static Summary Merged(const Summary& a, const Summary& b);
    };
    using WholeSummary = Summary<RunningLine>;
    // A minute holds few samples: double sums keep its digits and cost less.
    using MinuteSummary = Summary<BasicRunningLine<double>>;
    struct Entry {
        uint32_t seconds;
        double reading;
        MinuteSummary summary;  // of this entry and those below it on its stack
    };

    // The minute is a queue on two stacks: samples enter `incoming_` and leave from `outgoing_`,
    // which is refilled from `incoming_` when empty; each stack entry summarises those below
    // it, so the minute's summary is the merge of the two tops.
    void DropOlderThan(uint32_t seconds);
    template <typename Line>
    static StabilityFigureSet Figures(const Summary<Line>& summary, double first, double yOrigin,
                                      uint32_t duration);

    WholeSummary whole_;
    uint32_t firstSeconds_ = 0;
    double firstReading_ = 0.0;
    uint32_t lastSeconds_ = 0;

    std::vector<Entry> incoming_;
    std::vector<Entry> outgoing_;  // oldest at the back
    // The minute's times are counted from here, set anew at each refill, so that they stay
    // within two minutes of 0 and a double keeps their digits in a record of years.
    uint32_t minuteOrigin_ = 0;
    double minuteOriginReading_ = 0.0;
    double MinuteX(uint32_t seconds) const {
        return static_cast<double>(MinuteHundredths(seconds)) -
               static_cast<double>(MinuteHundredths(minuteOrigin_));
    }
};

}  // namespace varden
