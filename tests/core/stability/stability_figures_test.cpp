#include "core/stability/stability_figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// Worked by hand on the readings in percent of the first one (100 + deviation), over time in
// hundredths of a minute: intervals of a multiple of 3 s give whole hundredths.
TEST(StabilityFigures, SmallSeriesGiveTheFiguresWorkedByHand) {
    const Series cases[] = {
        {"constant", 10, {0, 0, 0, 0, 0}, {5, 40, 100.0, 0.0, 0.0, 0.0}},
        // 100..104 every minute: mean 102, SD √2.5, slope 1 % a minute.
        {"ramp",
         60,
         {0, 1, 2, 3, 4},
         {5, 240, 100.0 * (1.0 - 4.0 / 204.0), 100.0 * std::sqrt(2.5) / 102.0, 4.0, 60.0}},
        // One outlier of 110 amid 100: mean 102, SD √20, symmetric about the middle: no slope.
        {"outlier",
         3,
         {0, 0, 10, 0, 0},
         {5, 12, 100.0 * (1.0 - 10.0 / 210.0), 100.0 * std::sqrt(20.0) / 102.0, 10.0, 0.0}},
        // A fall counts as a deviation as a rise does: -2 % in 3 s.
        {"fall", 3, {0, -2}, {2, 3, 100.0 * (1.0 - 2.0 / 198.0), 100.0 * std::sqrt(2.0) / 99.0,
                              2.0, -2400.0}},
        {"single sample", 5, {0}, {1, 0, 100.0, 0.0, 0.0, 0.0}},
    };
    for (const Series& series : cases) {
        SCOPED_TRACE(series.name);
        const StabilityFigures figures = FiguresOf(series);
        ExpectFigures(figures.Whole(), series.expected);
        // Each series spans less than a minute: its last minute is the whole of it.
        if (series.interval * (series.deviations.size() - 1) < 60) {
            ExpectFigures(figures.LastMinute(), series.expected);
        }
    }
}

// The figures are those of the exported file: deviations with two decimals, times in
// hundredths of a minute, so that anyone computing from the file finds the same digits.
TEST(StabilityFigures, TakeTheRecordAsItsExportWritesIt) {
    const StabilityFigures precise = FiguresOf({"precise", 60, {0, 0.004, 1.006, -0.0049}, {}});
    const StabilityFigures written = FiguresOf({"written", 60, {0, 0.0, 1.01, -0.0}, {}});
    ExpectFigures(precise.Whole(), written.Whole());

    // Readings 100, 105, 99 at 10, 20 and 30 s, which the file gives as 0.17, 0.33 and 0.50
    // min: the slope through (17, 100), (33, 105), (50, 99) is -55/1634 % per hundredth.
    const StabilityFigures tenSeconds = FiguresOf({"10 s", 10, {0, 5, -1}, {}});
    EXPECT_NEAR(tenSeconds.Whole().driftPercentPerHour, -55.0 / 1634.0 * 6000.0, 1e-9);
    EXPECT_NEAR(tenSeconds.LastMinute().driftPercentPerHour, -55.0 / 1634.0 * 6000.0, 1e-9);
}

TEST(StabilityFigures, LastMinuteHoldsOnlyTheSamplesOfTheMostRecentSixtySeconds) {
    // A minute at 100, then a minute at 105: the low minute has left the short-term figures,
    // its lowest reading included.
    Series step{"step", 3, std::vector<double>(20, 0.0), {}};
    step.deviations.resize(40, 5.0);
    const StabilityFigures figures = FiguresOf(step);

    ExpectFigures(figures.LastMinute(), {20, 57, 100.0, 0.0, 0.0, 0.0});
    const StabilityFigureSet whole = figures.Whole();
    EXPECT_EQ(whole.samples, 40u);
    EXPECT_EQ(whole.durationSeconds, 117u);
    EXPECT_NEAR(whole.stabilityPercent, 100.0 * (1.0 - 5.0 / 205.0), 1e-9);
    EXPECT_NEAR(whole.largestDeviationPercent, 5.0, 1e-12);
}

TEST(StabilityFigures, TheMinutesHighestAndLowestFollowTheSamplesInIt) {
    // Spikes up and down among small steps, checked after each sample against the window's
    // own highest and lowest reading.
    std::vector<double> readings;
    StabilityFigures figures;
    for (uint32_t i = 0; i < 400; ++i) {
        const double deviation = i % 37 == 5 ? 3.0 : i % 23 == 7 ? -2.5 : 0.01 * (i % 9);
        figures.Add(3 * (i + 1), deviation);
        readings.push_back(100.0 + deviation);
        const std::size_t from = readings.size() > 20 ? readings.size() - 20 : 0;  // 60 s
        const auto [low, high] = std::minmax_element(readings.begin() + from, readings.end());
        const StabilityFigureSet minute = figures.LastMinute();
        ASSERT_EQ(minute.samples, readings.size() - from) << i;
        ASSERT_NEAR(minute.stabilityPercent, 100.0 * (1.0 - (*high - *low) / (*high + *low)), 1e-9)
            << i;
        const double first = readings[from];
        ASSERT_NEAR(minute.largestDeviationPercent,
                    100.0 * std::max(*high - first, first - *low) / first, 1e-9)
            << i;
    }
}

TEST(StabilityFigures, ClearStartsANewRecord) {
    StabilityFigures figures = FiguresOf({"ramp", 10, {0, 1, 2, 3, 4}, {}});
    figures.Clear();
    figures.Add(700, 0.0);
    figures.Add(710, 0.0);
    ExpectFigures(figures.Whole(), {2, 10, 100.0, 0.0, 0.0, 0.0});
    ExpectFigures(figures.LastMinute(), {2, 10, 100.0, 0.0, 0.0, 0.0});
}

// Reference figures of readings[from, to) taken at second i + 1, in two passes and long double,
// on the times a reader of the export gets: minutes with two decimals (their agreement with
// "%.2f" is tested on its own).
StabilityFigureSet TwoPass(const std::vector<double>& readings, std::size_t from, std::size_t to) {
    const auto minutes = [](std::size_t i) {
        return std::round(static_cast<long double>(i + 1) * 5.0L / 3.0L) / 100.0L;
    };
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
    long double sumT = 0.0L;
    for (std::size_t i = from; i < to; ++i) {
        sumT += minutes(i);
    }
    const long double meanT = sumT / n;
    long double squares = 0.0L;
    long double squaresT = 0.0L;
    long double coMoment = 0.0L;
    for (std::size_t i = from; i < to; ++i) {
        const long double dv = readings[i] - mean;
        const long double dt = minutes(i) - meanT;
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
    set.driftPercentPerHour = static_cast<double>(coMoment / squaresT * 60.0L);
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
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", deviations[i]);
        readings[i] = 100.0 + std::strtod(text, nullptr);
    }
    ExpectRelativelyClose(figures.Whole(), TwoPass(readings, 0, kCount));
    ExpectRelativelyClose(figures.LastMinute(), TwoPass(readings, kCount - 60, kCount));
}

}  // namespace
}  // namespace varden
