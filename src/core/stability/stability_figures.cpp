#include "core/stability/stability_figures.h"

#include <cmath>

#include "core/export/as_written.h"

namespace varden {

namespace {

// Time runs in hundredths of a minute, as the export's minutes column holds it.
constexpr double kTimeUnitsPerHour = 6000.0;

double TimeUnits(uint32_t seconds) {
    return static_cast<double>(MinuteHundredths(seconds));
}

}  // namespace

template <typename Line>
void StabilityFigures::Summary<Line>::Add(double x, double reading, double yOrigin) {
    if (line.Count() == 0) {
        highest = lowest = reading;
    }
    line.Add(x, reading - yOrigin);
    highest = std::max(highest, reading);
    lowest = std::min(lowest, reading);
}

template <typename Line>
StabilityFigures::Summary<Line> StabilityFigures::Summary<Line>::Merged(const Summary& a,
                                                                      const Summary& b) {
    if (a.line.Count() == 0) {
        return b;
    }
    if (b.line.Count() == 0) {
        return a;
    }
    return Summary{Line::Merged(a.line, b.line), std::max(a.highest, b.highest),
                   std::min(a.lowest, b.lowest)};
}

void StabilityFigures::Clear() {
    whole_ = WholeSummary{};
    firstSeconds_ = lastSeconds_ = 0;
    firstReading_ = 0.0;
    incoming_.clear();  // keeps the room the minute needed
    outgoing_.clear();
}

void StabilityFigures::Add(uint32_t seconds, double deviation) {
    const double reading = 100.0 + AsWritten(deviation, kDeviationDecimals);
    if (whole_.line.Count() == 0) {
        firstSeconds_ = seconds;
        firstReading_ = reading;
    }
    // Time from the first sample keeps x small and exact.
    const double x = TimeUnits(seconds) - TimeUnits(firstSeconds_);
    whole_.Add(x, reading, firstReading_);
    lastSeconds_ = seconds;

    DropOlderThan(seconds);
    if (incoming_.empty() && outgoing_.empty()) {
        minuteOrigin_ = seconds;
        minuteOriginReading_ = reading;
    }
    Entry entry{seconds, reading, incoming_.empty() ? MinuteSummary{} : incoming_.back().summary};
    entry.summary.Add(MinuteX(seconds), reading, minuteOriginReading_);
    incoming_.push_back(entry);
}

void StabilityFigures::DropOlderThan(uint32_t seconds) {
    const auto tooOld = [seconds](const Entry& e) { return seconds - e.seconds >= kShortTermSeconds; };
    for (;;) {
        if (outgoing_.empty()) {
            if (incoming_.empty() || !tooOld(incoming_.front())) {
                return;
            }
            // Refill: the newest goes to the bottom, each entry summarising itself and newer.
            minuteOrigin_ = incoming_.back().seconds;
            minuteOriginReading_ = incoming_.back().reading;
            for (auto it = incoming_.rbegin(); it != incoming_.rend(); ++it) {
                Entry moved{it->seconds, it->reading,
                            outgoing_.empty() ? MinuteSummary{} : outgoing_.back().summary};
                moved.summary.Add(MinuteX(it->seconds), it->reading, minuteOriginReading_);
                outgoing_.push_back(moved);
            }
            incoming_.clear();
        }
        if (!tooOld(outgoing_.back())) {
            return;
        }
        outgoing_.pop_back();
    }
}

StabilityFigureSet StabilityFigures::Whole() const {
    return Figures(whole_, firstReading_, firstReading_, lastSeconds_ - firstSeconds_);
}

StabilityFigureSet StabilityFigures::LastMinute() const {
    const Entry* oldest = !outgoing_.empty()  ? &outgoing_.back()
                          : !incoming_.empty() ? &incoming_.front()
                                               : nullptr;
    if (oldest == nullptr) {
        return {};
    }
    const MinuteSummary none;
    const MinuteSummary merged = MinuteSummary::Merged(outgoing_.empty() ? none : outgoing_.back().summary,
                                           incoming_.empty() ? none : incoming_.back().summary);
    return Figures(merged, oldest->reading, minuteOriginReading_, lastSeconds_ - oldest->seconds);
}

template <typename Line>
StabilityFigureSet StabilityFigures::Figures(const Summary<Line>& summary, double first,
                                             double yOrigin,
                                             uint32_t duration) {
    StabilityFigureSet set;
    set.samples = static_cast<uint32_t>(summary.line.Count());
    if (set.samples == 0) {
        return set;
    }
    const double highest = summary.highest;
    const double lowest = summary.lowest;
    set.durationSeconds = duration;
    set.stabilityPercent = 100.0 * (1.0 - (highest - lowest) / (highest + lowest));
    set.variationPercent = 100.0 * std::sqrt(summary.line.VarianceY()) / (yOrigin + summary.line.MeanY());
    set.largestDeviationPercent = 100.0 * std::max(highest - first, first - lowest) / first;
    set.driftPercentPerHour = summary.line.Slope() * kTimeUnitsPerHour;
    return set;
}

}  // namespace varden
