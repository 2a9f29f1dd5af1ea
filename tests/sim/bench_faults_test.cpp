// The faults a facility meets, set by the bench's steering commands and seen through the
// drivers: a lamp that ages, an LED that droops as it warms, an over-temperature alarm, a light
// guide pulled out, a meter asleep or in the dark.
#include <algorithm>
#include <cmath>
#include <numeric>

#include "bench_fixture.h"

namespace varden::sim::test {
namespace {

// Runs a steering command; its status, with the answer kept for a failure message.
int Command(const std::string& line, std::string* answer = nullptr) {
    char text[4096];
    const int status = bench_command(line.c_str(), text, sizeof text);
    if (answer != nullptr) {
        *answer = text;
    }
    return status;
}

double Value(int family, unsigned short unit, const char* name) {
    double value = -1.0;
    EXPECT_EQ(bench_get(family, unit, name, &value), 1) << name;
    return value;
}

class BenchFaultsTest : public BenchTest {
  protected:
    // A source's noise-free output after `seconds` on the bench that `description` describes,
    // with `command` given first; the same drift pattern whatever the command, so two runs
    // differ only by what the command did.
    double OutputAfter(const char* description, const std::string& command, int family,
                       double seconds) {
        Describe(description);
        if (!command.empty()) {
            std::string answer;
            EXPECT_EQ(Command(command, &answer), 0) << answer;
        }
        bench_advance_clock(seconds);
        return Value(family, 0, "output_mw");
    }
};

TEST_F(BenchFaultsTest, ALampFadesByItsRatePerWeekOfBurningOnly) {
    const double week = 7 * 86400.0;
    const double fresh = OutputAfter("[lamp 0]\n", "", BENCH_LAMP, week);
    const double aged = OutputAfter("[lamp 0]\n", "fade lamp 0 1%/week", BENCH_LAMP, week);
    EXPECT_NEAR(aged / fresh, 0.99, 1e-6);
    EXPECT_NEAR(Value(BENCH_LAMP, 0, "faded"), 1.0, 1e-6) << "percent lost so far";

    // Switched off for the week, it does not age.
    OutputAfter("[lamp 0]\nlamp_on = no\n", "fade lamp 0 5 %/week", BENCH_LAMP, week);
    EXPECT_EQ(Value(BENCH_LAMP, 0, "faded"), 0.0);
}

TEST_F(BenchFaultsTest, AnLedDroopsByAFewPercentAsItWarmsThenHolds) {
    const char* bench = "[lamp 0]\nattached = no\n[led 0]\niris = 100\n";
    const char* steady = "[lamp 0]\nattached = no\n[led 0]\niris = 100\ndroop = 0\n";
    EXPECT_NEAR(OutputAfter(bench, "", BENCH_LED, 0.0) / OutputAfter(steady, "", BENCH_LED, 0.0),
                1.0, 1e-9)
        << "a cold LED gives its full output";
    const double warm = OutputAfter(bench, "", BENCH_LED, 300.0);
    EXPECT_NEAR(warm / OutputAfter(steady, "", BENCH_LED, 300.0), 0.96, 0.002);
    // The lamp does not droop.
    EXPECT_EQ(OutputAfter("[lamp 0]\n", "", BENCH_LAMP, 300.0),
              OutputAfter("[lamp 0]\ndroop = 0\n", "", BENCH_LAMP, 300.0));
}

// The simulated LED at the sample plane: a recording of a minute every 100 ms and one of two
// hours every 30 s, read by the meter, show the spread of a real LED: fractions of a percent
// to a few percent, not zero and not tens of percent.
TEST_F(BenchFaultsTest, TheLedAtTheSamplePlaneGivesPlausibleStabilityFigures) {
    struct Recording {
        const char* name;
        int samples;
        double interval;
        double lowest;  // peak to peak over the mean, percent
        double highest;
    };
    for (const Recording r : {Recording{"one minute", 600, 0.1, 0.2, 5.0},
                              Recording{"two hours", 240, 30.0, 1.0, 8.0}}) {
        SCOPED_TRACE(r.name);
        Describe("[lamp 0]\nattached = no\n[led 0]\n[meter 0]\nwavelength = 470\n");
        std::vector<double> watts;
        for (int i = 0; i < r.samples; ++i) {
            float reading = 0.0f;
            ASSERT_NE(meter.GetOutputPower(0, &reading), 0);
            watts.push_back(reading);
            bench_advance_clock(r.interval);
        }
        const double mean = std::accumulate(watts.begin(), watts.end(), 0.0) / watts.size();
        const auto [low, high] = std::minmax_element(watts.begin(), watts.end());
        const double peakToPeak = (*high - *low) / mean * 100.0;
        RecordProperty(std::string(r.name) + " peak to peak %", std::to_string(peakToPeak));
        EXPECT_GT(peakToPeak, r.lowest);
        EXPECT_LT(peakToPeak, r.highest);
        EXPECT_NEAR(mean, 0.015 * 0.8, 0.015 * 0.8 * 0.05) << "half of 30 mW, times 0.8";
    }
}

TEST_F(BenchFaultsTest, FaultsActAtOnceAndClearAgain) {
    struct Case {
        const char* fault;
        const char* clear;
        bool (*faulty)();
    };
    const Case cases[] = {
        {"fault lamp 0 overheat", "fault lamp 0 clear",
         [] {
             return Value(BENCH_LAMP, 0, "alarm") == 1.0 &&
                    Value(BENCH_LAMP, 0, "temperature") >= 90.0 && MeterWatts() < 1e-6;
         }},
        {"fault lamp 0 light-guide", "fault lamp 0 clear", [] { return MeterWatts() < 1e-6; }},
        {"fault meter 0 dark", "fault meter 0 clear", [] { return MeterWatts() < 1e-6; }},
        {"fault meter 0 asleep", "fault meter 0 clear",
         [] { return Value(BENCH_METER, 0, "asleep") == 1.0 && MeterWatts() == 0.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Describe("");
        ASSERT_GT(MeterWatts(), 0.01);
        std::string answer;
        ASSERT_EQ(Command(c.fault, &answer), 0) << answer;
        EXPECT_TRUE(c.faulty());
        ASSERT_EQ(Command(c.clear, &answer), 0) << answer;
        if (std::string(c.fault).find("overheat") != std::string::npos) {
            EXPECT_GT(lamp.TurnLampOn(0), 0) << "the alarm cleared, the lamp can be lit again";
            bench_advance_clock(600.0);
        }
        EXPECT_GT(MeterWatts(), 0.01) << "the light is back";
    }

    Describe("[lamp 0]\nattached = no\n[led 2]\n");
    ASSERT_EQ(Command("fault led 2 overheat"), 0);
    EXPECT_EQ(Value(BENCH_LED, 2, "output_mw"), 0.0) << "the LED's driver cut its light";
    EXPECT_GE(Value(BENCH_LED, 2, "temperature"), 60.0);
}

}  // namespace
}  // namespace varden::sim::test
