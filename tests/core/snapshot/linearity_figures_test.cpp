#include "core/snapshot/linearity_figures.h"

#include <gtest/gtest.h>

#include <vector>

namespace varden {
namespace {

constexpr double kNoReading = -1.0;

TEST(LinearityFigures, ColumnsGiveTheFiguresWorkedByHand) {
    struct Case {
        const char* name;
        std::vector<SettingReading> column;
        int readings;
        double slope, intercept, rSquared, largestDeviation;
        bool monotonic;
    };
    const Case cases[] = {
        // 0.1 mW per % and nothing off the line.
        {"proportional", {{20, 2}, {40, 4}, {60, 6}, {80, 8}, {100, 10}}, 5, 0.1, 0.0, 1.0, 0.0,
         true},
        // Rows without a reading are left out, the others stay on 1 + 0.05 × setting.
        {"gaps", {{0, 1}, {20, kNoReading}, {40, 3}, {60, kNoReading}, {80, 5}}, 3, 0.05, 1.0,
         1.0, 0.0, true},
        // 1, 3, 2 at 0, 50, 100: line 1.5 + 0.01 x; residuals -0.5, 1, -0.5 of 3 mW full scale;
        // SStot 2, SSres 1.5.
        {"non-monotonic", {{0, 1}, {50, 3}, {100, 2}}, 3, 0.01, 1.5, 0.25, 100.0 / 3.0, false},
        // Listed from the top down: rising is judged by setting, not by row.
        {"descending rows", {{100, 10}, {50, 5}, {0, 0}}, 3, 0.1, 0.0, 1.0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LinearityFigures figures = ComputeLinearity(c.column);
        EXPECT_EQ(figures.readings, c.readings);
        ASSERT_TRUE(figures.fit.has_value());
        EXPECT_NEAR(figures.fit->slopeMilliwattsPerPercent, c.slope, 1e-12);
        EXPECT_NEAR(figures.fit->interceptMilliwatts, c.intercept, 1e-12);
        ASSERT_TRUE(figures.fit->rSquared.has_value());
        EXPECT_NEAR(*figures.fit->rSquared, c.rSquared, 1e-12);
        ASSERT_TRUE(figures.fit->largestDeviationPercentOfFullScale.has_value());
        EXPECT_NEAR(*figures.fit->largestDeviationPercentOfFullScale, c.largestDeviation, 1e-9);
        EXPECT_EQ(figures.fit->monotonic, c.monotonic);
    }
}

TEST(LinearityFigures, TooFewOrFlatReadingsLeaveFiguresEmptyWithoutDividingByZero) {
    const std::vector<SettingReading> twoReadings{{0, 1}, {50, kNoReading}, {100, 2}};
    EXPECT_EQ(ComputeLinearity(twoReadings).readings, 2);
    EXPECT_FALSE(ComputeLinearity(twoReadings).fit.has_value());
    EXPECT_FALSE(ComputeLinearity({}).fit.has_value());

    // All dark: a line (0 mW) but no spread to explain and no full scale to relate to.
    const std::vector<SettingReading> dark{{0, 0}, {50, 0}, {100, 0}};
    const LinearityFigures flat = ComputeLinearity(dark);
    ASSERT_TRUE(flat.fit.has_value());
    EXPECT_EQ(flat.fit->slopeMilliwattsPerPercent, 0.0);
    EXPECT_FALSE(flat.fit->rSquared.has_value());
    EXPECT_FALSE(flat.fit->largestDeviationPercentOfFullScale.has_value());
    EXPECT_FALSE(flat.fit->monotonic);
}

}  // namespace
}  // namespace varden
