/*
 * Checks FigureNumber's rounding to the given decimals, its unsigned zero, and its plus sign,
 * which appears only on a positive nonzero result when asked for.
 */
#include "core/export/figure_number.h"

#include <gtest/gtest.h>

namespace varden {
namespace {

TEST(FigureNumber, ZeroCarriesNoSignAndARiseItsPlus) {
    struct Case {
        double value;
        int decimals;
        bool plus;
        const char* text;
    };
    // Traced: 0.0006 at three decimals gives +0.001, and 99.995 at two carries over to 100.00.
    const Case cases[] = {
        {0.0, 2, false, "0.00"},        {-0.0004, 3, false, "0.000"}, {0.0004, 3, true, "0.000"},
        {-0.0004, 3, true, "0.000"},    {0.0006, 3, true, "+0.001"},  {-1.25, 1, true, "-1.2"},
        {99.995, 2, false, "100.00"},   {12.5, 0, true, "+12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FigureNumber(c.value, c.decimals, c.plus), c.text) << c.value;
    }
}

}  // namespace
}  // namespace varden
