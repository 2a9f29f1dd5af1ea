#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/stability/running_line.h"

namespace varden {

// The figures of a stretch of a stability record. The record holds deviations from its first
// reading in percent; the figures work on 100 + deviation, the reading in percent of the first
// one, since the stability factor needs powers rather than differences.
struct StabilityFigureSet {
    uint32_t samples = 0;
    uint32_t durationSeconds = 0;  // from the stretch's first sample to its last
    // The figures below mean something from two samples on.
    double stabilityPercent = 0.0;         // 100 × (1 − (max − min) / (max + min))
    double variationPercent = 0.0;         // 100 × sample standard deviation / mean
    double largestDeviationPercent = 0.0;  // largest |reading − first| in percent of the first
    double driftPercentPerHour = 0.0;      // least-squares slope, percent of the first reading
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
    struct Summary {
        RunningLine line;
        double highest = 0.0;
        double lowest = 0.0;

        void Add(double x, double reading);
        static Summary Merged(const Summary& a, const Summary& b);
    };
    struct Entry {
        uint32_t seconds;
        double reading;
        Summary summary;  // of this entry and those below it on its stack
    };

    // The minute is a queue on two stacks: samples enter `incoming_` and leave from `outgoing_`,
    // which is refilled from `incoming_` when empty; each stack entry summarises those below
    // it, so the minute's summary is the merge of the two tops.
    void DropOlderThan(uint32_t seconds);
    static StabilityFigureSet Figures(const Summary& summary, double first, uint32_t duration);

    Summary whole_;
    uint32_t firstSeconds_ = 0;
    double firstReading_ = 0.0;
    uint32_t lastSeconds_ = 0;

    std::vector<Entry> incoming_;
    std::vector<Entry> outgoing_;  // oldest at the back
};

}  // namespace varden
