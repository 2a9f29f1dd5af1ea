/*
 * Tests IrisSettingDialog: a test sets its fields, and Open picks a mode and fills the text
 * fields, unit and range text; TakePower and TakePercentage then parse entered text. Zero
 * calibrationHours gives percentage mode, any other value gives power mode, and powerKnown false
 * makes both fields read-only. The power factor picks the scale: 10000 reads mW to three decimals,
 * 1000 reads mW to two, and other factors, 0 included, read W. An entry that does not fit is
 * refused, leaving the value alone and setting entryRefused until an accepted entry clears it.
 */
#include "core/source/iris_setting_dialog.h"

#include <gtest/gtest.h>

namespace varden {
namespace {

// Fields are set before Open because Open builds the texts and read-only flags from them.
IrisSettingDialog Opened(uint8_t hours, uint16_t factor, uint16_t power, uint16_t percentage,
                         bool powerKnown = true) {
    IrisSettingDialog d;
    d.calibrationHours = hours;
    d.powerFactor = factor;
    d.power = power;
    d.percentage = percentage;
    d.powerKnown = powerKnown;
    d.Open();
    return d;
}

struct OpeningCase {
    const char* name;
    uint8_t hours;
    uint16_t factor;
    uint16_t power;
    bool powerKnown;
    const char* percentageText;
    const char* powerText;
    const char* unit;
    bool percentageReadOnly;
    bool powerReadOnly;
    const char* range;
};

// Factor 10000 shows 12345 as 12.345 mW and 1000 shows 1234 as 12.34 mW; factor 100 shows 12345 as
// 1.23 W while accepting four decimals.
TEST(IrisSettingDialogTest, OpeningShowsTheFieldOfItsMode) {
    const OpeningCase cases[] = {
        {"Factor10000", 9, 10000, 12345, true, "", "12.345", "mW", true, false,
         "Accepted: 0 to 65.535 mW"},
        {"Factor10000Small", 9, 10000, 5, true, "", "0.005", "mW", true, false,
         "Accepted: 0 to 65.535 mW"},
        {"Factor1000", 1, 1000, 1234, true, "", "12.34", "mW", true, false,
         "Accepted: 0 to 655.35 mW"},
        {"Factor100ShowsTwoOfFourDecimals", 1, 100, 12345, true, "", "1.23", "W", true, false,
         "Accepted: 0 to 6.5535 W"},
        {"FactorZero", 1, 0, 65535, true, "", "6.55", "W", true, false, "Accepted: 0 to 6.5535 W"},
        {"NoPowerSupplied", 4, 100, 0, false, "", "", "W", true, true,
         "No output power can be set on this source."},
        {"Percentage", 0, 10000, 12345, true, "42", "", "W", false, true, "Accepted: 0 to 100 %"},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case opens with percentage 42, which only percentage mode shows.
        const IrisSettingDialog d = Opened(c.hours, c.factor, c.power, 42, c.powerKnown);
        EXPECT_EQ(d.percentageText, c.percentageText);
        EXPECT_EQ(d.powerText, c.powerText);
        EXPECT_EQ(d.unitLabel, c.unit);
        EXPECT_EQ(d.percentageReadOnly, c.percentageReadOnly);
        EXPECT_EQ(d.powerReadOnly, c.powerReadOnly);
        EXPECT_EQ(d.rangeText, c.range);
    }
}

struct PowerCase {
    uint16_t factor;
    const char* text;
    int expected;  // -1: refused, power keeps its value
};

// The text is scaled and rounded: 10000 multiplies by 1000 (12.3456 gives 12346), 1000 by 100
// (12.34 gives 1234), other factors by 10000 (1.2345 gives 12345). Results above 65535, negatives,
// nan and inf are refused; only the first 20 characters are read.
TEST(IrisSettingDialogTest, PowerEntryRoundsToTheNearestUnitAndRefusesWhatDoesNotFit) {
    constexpr int kRefused = -1;
    const PowerCase cases[] = {
        {10000, "12.3456", 12346},
        {10000, "12.345", 12345},
        {1000, "12.34", 1234},
        {1000, "0.004", 0},
        {1000, "0.006", 1},
        {1000, "0.005", 0},  // just below 0.005 in single precision
        {100, "1.2345", 12345},
        {7, "1.2345", 12345},
        // The 16-bit limit of each scale.
        {10000, "65.535", 65535},
        {10000, "65.5354", 65535},
        {10000, "65.536", kRefused},
        {1000, "655.35", 65535},
        {1000, "655.36", kRefused},
        {100, "6.5535", 65535},
        {100, "6.5536", kRefused},
        {1000, "999.99", kRefused},
        {1000, "1000", kRefused},
        // Parsing: what atof would read.
        {1000, "-1", kRefused},
        {1000, "-0", 0},
        {1000, "abc", 0},
        {1000, "", 0},
        {1000, "  +2.5e1 mW", 2500},
        {1000, "1.5.7", 150},
        {1000, "--1", 0},
        {1000, "nan", kRefused},
        {1000, "inf", kRefused},
        {1000, "1e400", kRefused},
        {1000, "1e-400", 0},  // too small for a double: zero, not a refusal
        {10000, "  2E-999x", 0},
        {1000, "1e30", kRefused},
        {1000, "                    5", 0},  // the 5 lies beyond the 20 characters read
        {1000, "                   5", 500},
    };
    for (const PowerCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " factor " + std::to_string(c.factor));
        // Power 4321 shows that a refusal keeps the old value; percentage 0 must not change, since
        // a power entry does not touch it.
        IrisSettingDialog d = Opened(1, c.factor, 4321, 0);
        d.TakePower(c.text);
        EXPECT_EQ(d.power, c.expected == kRefused ? 4321 : c.expected);
        EXPECT_EQ(d.entryRefused, c.expected == kRefused);
        EXPECT_EQ(d.percentage, 0);
    }
}

// Only a leading whole number counts, so 12.9 gives 12; above 100 or negative is refused, and an
// overlong number is refused rather than wrapped into range.
TEST(IrisSettingDialogTest, PercentageEntryTakesWholeNumbersFrom0To100) {
    constexpr int kRefused = -1;
    const std::pair<const char*, int> cases[] = {
        {"42abc", 42},
        {"abc", 0},
        {"", 0},
        {"100", 100},
        {"0", 0},
        {" \t+7", 7},
        {"12.9", 12},
        {"101", kRefused},
        {"-5", kRefused},
        {"99999999999999999999999", kRefused},  // must not wrap round into range
        {"00000000000000000050", 50},
        {"                    5", 0},  // beyond the 20 characters read
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Zero hours opens percentage mode, so the percentage field is editable.
        IrisSettingDialog d = Opened(0, 1000, 1234, 77);
        d.TakePercentage(text);
        EXPECT_EQ(d.percentage, expected == kRefused ? 77 : expected);
        EXPECT_EQ(d.entryRefused, expected == kRefused);
        EXPECT_EQ(d.power, 1234);
    }
}

TEST(IrisSettingDialogTest, RefusalIsClearedByTheNextAcceptedEntry) {
    IrisSettingDialog d = Opened(0, 1000, 0, 10);
    d.TakePercentage("150");
    EXPECT_TRUE(d.entryRefused);
    d.TakePercentage("20");
    EXPECT_FALSE(d.entryRefused);
    EXPECT_EQ(d.percentage, 20);
}

// A read-only field is empty; leaving it must not set the source to 0 % or 0 power.
TEST(IrisSettingDialogTest, ReadOnlyFieldsTakeNothing) {
    // Power mode: the percentage field is read-only.
    IrisSettingDialog power = Opened(5, 10000, 1234, 60);
    power.TakePercentage("");
    EXPECT_EQ(power.percentage, 60);

    // Percentage mode: the power field is read-only.
    IrisSettingDialog percentage = Opened(0, 10000, 1234, 60);
    percentage.TakePower("");
    EXPECT_EQ(percentage.power, 1234);

    // No known power: both fields are read-only and neither entry changes anything.
    IrisSettingDialog led = Opened(5, 100, 0, 60, false);
    led.TakePower("1.5");
    led.TakePercentage("10");
    EXPECT_EQ(led.power, 0);
    EXPECT_EQ(led.percentage, 60);
}

}  // namespace
}  // namespace varden
