#include "core/export/as_written.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varden {
namespace {

// What a reader of the file gets back: the text printf writes, parsed.
double ReadBack(double value, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::strtod(text, nullptr);
}

TEST(AsWritten, GivesTheNumberAReaderOfTheFileGets) {
    // Ordinary values, exact binary ties (0.125, 2.675 lies just below its tie), values next to
    // ties, small negatives that print as -0.00, and magnitudes beyond the integer path.
    const double values[] = {0.0,    0.004,   0.005,   0.125,     2.675,    -0.375, -0.004,
                             1.0049, 1.0051,  99.995,  -12.34567, 1e7 + 0.5, 3.0e9,  0.1 + 0.2,
                             65535.0 / 1000.0 - 1.0,   (1.0 / 3.0) * 100.0};
    for (const double value : values) {
        for (int decimals = 0; decimals <= 6; ++decimals) {
            SCOPED_TRACE(testing::Message() << value << " with " << decimals);
            EXPECT_EQ(AsWritten(value, decimals), ReadBack(value, decimals));
        }
    }
    EXPECT_TRUE(std::isnan(AsWritten(NAN, 2)));
}

TEST(AsWritten, EveryDeviationOfASixteenBitReadingRoundsAsPrinted) {
    // The record's deviations are ratios of 16-bit readings; a tie among them must round as
    // the export prints it.
    const unsigned reference = 20000;
    for (unsigned reading = 19000; reading <= 21000; ++reading) {
        const double deviation = (static_cast<double>(reading) / reference - 1.0) * 100.0;
        ASSERT_EQ(AsWritten(deviation, 2), ReadBack(deviation, 2)) << reading;
    }
}

TEST(MinuteHundredths, AgreesWithTheMinutesPrintf) {
    for (unsigned long long seconds = 0; seconds < 100000; seconds += 7) {
        ASSERT_EQ(static_cast<double>(MinuteHundredths(seconds)) / 100.0,
                  ReadBack(static_cast<double>(seconds) / 60.0, 2))
            << seconds;
    }
}

}  // namespace
}  // namespace varden
