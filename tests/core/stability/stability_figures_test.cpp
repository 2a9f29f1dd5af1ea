#include "core/stability/stability_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace varden {
namespace {

struct Series {
    const char* name;
    uint32_t interval;
    std::vector<double> deviations;
    StabilityFigureSet expected;
};

StabilityFigures FiguresOf(const Series& series) {
    StabilityFigures figures;
    uint32_t seconds = 0;
    for (double deviation : series.deviations) {
        seconds += series.interval;
        figures.Add(seconds, deviation);
    }
    return figures;
}

void ExpectFigures(const StabilityFigureSet& actual, const StabilityFigureSet& expected) {
    EXPECT_EQ(actual.samples, expected.samples);
    EXPECT_EQ(actual.durationSeconds, expected.durationSeconds);
    EXPECT_NEAR(actual.stabilityPercent, expected.stabilityPercent, 1e-9);
    EXPECT_NEAR(actual.variationPercent, expected.variationPercent, 1e-9);
    EXPECT_NEAR(actual.largestDeviationPercent, expected.largestDeviationPercent, 1e-9);
    EXPECT_NEAR(actual.driftPercentPerHour, expected.driftPercentPerHour, 1e-9);
}

// Worked by hand on the readings in percent of the first one (100 + deviation).
TEST(StabilityFigures, SmallSeriesGiveTheFiguresWorkedByHand) {
    const Series cases[] = {
        {"constant", 10, {0, 0, 0, 0, 0}, {5, 40, 100.0, 0.0, 0.0, 0.0}},
        // 100..104 every 10 s: mean 102, SD √2.5, slope 0.1 %/s.
        {"ramp",
         10,
         {0, 1, 2, 3, 4},
         {5, 40, 100.0 * (1.0 - 4.0 / 204.0), 100.0 * std::sqrt(2.5) / 102.0, 4.0, 360.0}},
        // One outlier of 110 amid 100: mean 102, SD √20, symmetric about the middle: no slope.
        {"outlier",
         1,
         {0, 0, 10, 0, 0},
         {5, 4, 100.0 * (1.0 - 10.0 / 210.0), 100.0 * std::sqrt(20.0) / 102.0, 10.0, 0.0}},
        // A fall counts as a deviation as a rise does.
        {"fall", 1, {0, -2}, {2, 1, 100.0 * (1.0 - 2.0 / 198.0), 100.0 * std::sqrt(2.0) / 99.0,
                              2.0, -7200.0}},
        {"single sample", 5, {0}, {1, 0, 100.0, 0.0, 0.0, 0.0}},
    };
    for (const Series& series : cases) {
        SCOPED_TRACE(series.name);
        const StabilityFigures figures = FiguresOf(series);
        ExpectFigures(figures.Whole(), series.expected);
        // Each series spans less than a minute: its last minute is the whole of it.
        ExpectFigures(figures.LastMinute(), series.expected);
    }
}

TEST(StabilityFigures, LastMinuteHoldsOnlyTheSamplesOfTheMostRecentSixtySeconds) {
    // A minute at 100, then a minute at 105: the low minute has left the short-term figures,
    // its lowest reading included.
    Series step{"step", 1, std::vector<double>(60, 0.0), {}};
    step.deviations.resize(120, 5.0);
    const StabilityFigures figures = FiguresOf(step);

    ExpectFigures(figures.LastMinute(), {60, 59, 100.0, 0.0, 0.0, 0.0});
    const StabilityFigureSet whole = figures.Whole();
    EXPECT_EQ(whole.samples, 120u);
    EXPECT_EQ(whole.durationSeconds, 119u);
    EXPECT_NEAR(whole.stabilityPercent, 100.0 * (1.0 - 5.0 / 205.0), 1e-9);
    EXPECT_NEAR(whole.largestDeviationPercent, 5.0, 1e-12);
}

TEST(StabilityFigures, ClearStartsANewRecord) {
    StabilityFigures figures = FiguresOf({"ramp", 10, {0, 1, 2, 3, 4}, {}});
    figures.Clear();
    figures.Add(700, 0.0);
    figures.Add(710, 0.0);
    ExpectFigures(figures.Whole(), {2, 10, 100.0, 0.0, 0.0, 0.0});
    ExpectFigures(figures.LastMinute(), {2, 10, 100.0, 0.0, 0.0, 0.0});
}

// Reference figures of readings[from, to) at one second apart, in two passes and long double.
StabilityFigureSet TwoPass(const std::vector<double>& readings, std::size_t from, std::size_t to) {
    long double sum = 0.0L;
    double highest = readings[from];
    double lowest = readings[from];
    for (std::size_t i = from; i < to; ++i) {
        sum += readings[i];
        highest = std::max(highest, readings[i]);
        lowest = std::min(lowest, readings[i]);
    }
    const long double n = static_cast<long double>(to - from);
    const long double mean = sum / n;
    const long double meanT = (n - 1) / 2;
    long double squares = 0.0L;
    long double squaresT = 0.0L;
    long double coMoment = 0.0L;
    for (std::size_t i = from; i < to; ++i) {
        const long double dv = readings[i] - mean;
        const long double dt = static_cast<long double>(i - from) - meanT;
        squares += dv * dv;
        squaresT += dt * dt;
        coMoment += dt * dv;
    }
    const double first = readings[from];
    StabilityFigureSet set;
    set.samples = static_cast<uint32_t>(to - from);
    set.durationSeconds = static_cast<uint32_t>(to - from - 1);
    set.stabilityPercent = static_cast<double>(100.0L * (1.0L - (static_cast<long double>(highest) - lowest) /
                                                                  (static_cast<long double>(highest) + lowest)));
    set.variationPercent = static_cast<double>(100.0L * std::sqrt(squares / (n - 1)) / mean);
    set.largestDeviationPercent =
        static_cast<double>(100.0L * std::max(highest - first, first - lowest) / first);
    set.driftPercentPerHour = static_cast<double>(coMoment / squaresT * 3600.0L);
    return set;
}

void ExpectRelativelyClose(const StabilityFigureSet& actual, const StabilityFigureSet& reference) {
    constexpr double kRelative = 1e-12;
    EXPECT_EQ(actual.samples, reference.samples);
    EXPECT_EQ(actual.durationSeconds, reference.durationSeconds);
    const auto close = [](double a, double b) { return std::fabs(a - b) <= kRelative * std::fabs(b); };
    EXPECT_PRED2(close, actual.stabilityPercent, reference.stabilityPercent);
    EXPECT_PRED2(close, actual.variationPercent, reference.variationPercent);
    EXPECT_PRED2(close, actual.largestDeviationPercent, reference.largestDeviationPercent);
    EXPECT_PRED2(close, actual.driftPercentPerHour, reference.driftPercentPerHour);
}

TEST(StabilityFigures, TenMillionSamplesAgreeWithATwoPassComputation) {
    // A slow drift, a daily swing and noise, one sample a second for 116 days.
    constexpr std::size_t kCount = 10'000'000;
    std::vector<double> deviations(kCount);
    uint64_t state = 12345;
    for (std::size_t i = 0; i < kCount; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 - 0.5;
        const double t = static_cast<double>(i);
        deviations[i] = i == 0 ? 0.0 : 0.02 * t / 3600.0 + 0.3 * std::sin(t / 13751.0) + 0.1 * noise;
    }
    StabilityFigures figures;
    for (std::size_t i = 0; i < kCount; ++i) {
        figures.Add(static_cast<uint32_t>(i + 1), deviations[i]);
    }
    std::vector<double> readings(kCount);
    for (std::size_t i = 0; i < kCount; ++i) {
        readings[i] = 100.0 + deviations[i];
    }
    ExpectRelativelyClose(figures.Whole(), TwoPass(readings, 0, kCount));
    ExpectRelativelyClose(figures.LastMinute(), TwoPass(readings, kCount - 60, kCount));
}

}  // namespace
}  // namespace varden
