/*
 * Checks which event texts a light source unit reports when its status differs from a baseline,
 * and that each text comes only once. Set stores the earlier status, takes the baseline from it
 * and then puts the later status in place. DetectEvents compares the two and, as the second call
 * in each case shows, moves the current values into the previous ones. The last test passes
 * DetectEvents a callable that asks the drivers for device counts, and logs which drivers it
 * reaches.
 */
#include <gtest/gtest.h>

#include <functional>

#include "poll_fixture.h"

namespace varden::testing {
namespace {

using Events = std::vector<std::string>;

// A light source unchanged since the previous pass.
SourceStatus Steady() {
    // Every case starts from these values. With calibrationHours at 100, the
    // CalibrationCountingDown case drops to 99 and expects no text, unlike the drops from 12 to 11
    // and from 11 to 10.
    SourceStatus s;
    s.frontPanelLocked = 0;
    s.shutterOpen = 1;
    s.calibrationHours = 100;
    s.feedbackOn = 1;
    s.outputPowerRaw = 1234;
    s.percentLevel = 50;
    s.lampOn = 1;
    s.lightGuideIn = 1;
    return s;
}

// The unit's status becomes `now` after its baseline was taken from `before`.
void Set(LightSourceUnit& unit, const SourceStatus& before, const SourceStatus& now) {
    // TakeBaseline copies whatever status is present, so `before` must be in place when it runs
    // and `now` only afterwards, or the comparison would see no change.
    unit.StatusForTesting() = before;
    unit.TakeBaseline();
    unit.StatusForTesting() = now;
}

// Passed to DetectEvents as the communication check; answering false keeps "Lost Communication
// with Device" out of every table case.
const auto kCounted = [] { return false; };

class EventDetectionTest : public ::testing::Test {
  protected:
    void SetUp() override { Set(unit, Steady(), Steady()); }
    Events Detect() { return unit.DetectEvents(kCounted); }
    // Detection reads the status only: the unit is never asked anything.
    LampApi noEntries{};
    LampSource unit{noEntries};
};

struct EventCase {
    const char* name;
    // Changes the state now and the previous one.
    std::function<void(SourceStatus&, SourceStatus&)> change;
    Events events;
};

class EventTableTest : public EventDetectionTest,
                       public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventTableTest, YieldsTheEventsOfAChangeOnceAndMovesThePreviousValuesAlong) {
    SourceStatus now = Steady();
    SourceStatus before = Steady();
    // The callable receives the current status first and the baseline second; the lambdas below
    // name them d and p.
    GetParam().change(now, before);
    Set(unit, before, now);
    EXPECT_EQ(Detect(), GetParam().events);
    // The first call made the current values the previous ones, so an unchanged status now yields
    // nothing.
    EXPECT_EQ(Detect(), Events{});
}

void Calibration(SourceStatus& now, SourceStatus& before, uint8_t from, uint8_t to) {
    before.calibrationHours = from;
    now.calibrationHours = to;
}

// The last argument turns EventCase::name into the test name. Calibration gives a warning when the
// hours fall from 12 to 11 or from 11 to 10, expiry when they reach 0, re-calibration when they
// rise, and both texts from 0 to 8. UnLocked starts from a previous value of 2, not 1.
INSTANTIATE_TEST_SUITE_P(
    Changes, EventTableTest,
    ::testing::Values(
        EventCase{"NoChange", [](auto&, auto&) {}, {}},
        EventCase{
            "Locked", [](auto& d, auto&) { d.frontPanelLocked = 1; }, {"User Interface Locked"}},
        EventCase{"UnLocked",
                  [](auto& d, auto& p) { d.frontPanelLocked = 0, p.frontPanelLocked = 2; },
                  {"User Interface UnLocked"}},
        EventCase{"ShutterClosed", [](auto& d, auto&) { d.shutterOpen = 0; }, {"Shutter Closed"}},
        EventCase{"ShutterOpened",
                  [](auto& d, auto& p) { d.shutterOpen = 1, p.shutterOpen = 0; },
                  {"Shutter Opened"}},
        EventCase{"CalibrationTwelveToEleven",
                  [](auto& d, auto& p) { Calibration(d, p, 12, 11); },
                  {"Calibration Warning"}},
        EventCase{"CalibrationElevenToTen",
                  [](auto& d, auto& p) { Calibration(d, p, 11, 10); },
                  {"Calibration Warning"}},
        EventCase{"CalibrationOneToZero",
                  [](auto& d, auto& p) { Calibration(d, p, 1, 0); },
                  {"Calibration Expired"}},
        EventCase{"CalibrationZeroToEight",
                  [](auto& d, auto& p) { Calibration(d, p, 0, 8); },
                  {"Calibration Warning", "System Re-Calibrated"}},
        EventCase{"CalibrationFiveToTwoHundred",
                  [](auto& d, auto& p) { Calibration(d, p, 5, 200); },
                  {"System Re-Calibrated"}},
        EventCase{
            "CalibrationCountingDown", [](auto& d, auto& p) { Calibration(d, p, 100, 99); }, {}},
        EventCase{
            "FeedbackOff", [](auto& d, auto&) { d.feedbackOn = 0; }, {"Closed Loop Feedback Off"}},
        EventCase{"FeedbackOn",
                  [](auto& d, auto& p) { d.feedbackOn = 1, p.feedbackOn = 0; },
                  {"Closed Loop Feedback On"}},
        EventCase{
            "PowerOutput", [](auto& d, auto&) { d.outputPowerRaw = 1; }, {"Power Output Changed"}},
        EventCase{"Iris", [](auto& d, auto&) { d.percentLevel = 51; }, {"Iris Intensity Changed"}},
        EventCase{"LampOff", [](auto& d, auto&) { d.lampOn = 0; }, {"Lamp Turned Off"}},
        EventCase{
            "LampOn", [](auto& d, auto& p) { d.lampOn = 1, p.lampOn = 0; }, {"Lamp Turned On"}},
        EventCase{"LightGuideRemoved",
                  [](auto& d, auto&) { d.lightGuideIn = 0; },
                  {"Light Guide Removed"}},
        EventCase{"LightGuideInserted",
                  [](auto& d, auto& p) { d.lightGuideIn = 1, p.lightGuideIn = 0; },
                  {"Light Guide Inserted"}},
        // Every test at once: the texts come in the order of the tests.
        EventCase{"EverythingAtOnce",
                  [](auto& d, auto& p) {
                      d.frontPanelLocked = 1;
                      d.shutterOpen = 0;
                      // From 0 to 3 yields two texts, the warning before the re-calibration, as in
                      // CalibrationZeroToEight.
                      Calibration(d, p, 0, 3);
                      d.feedbackOn = 0;
                      d.outputPowerRaw = 0;
                      d.percentLevel = 0;
                      d.lampOn = 0;
                      d.lightGuideIn = 0;
                  },
                  {"User Interface Locked", "Shutter Closed", "Calibration Warning",
                   "System Re-Calibrated", "Closed Loop Feedback Off", "Power Output Changed",
                   "Iris Intensity Changed", "Lamp Turned Off", "Light Guide Removed"}}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// The communication test goes to the drivers; the LED driver is asked only when the lamp
// driver counts nothing.
class LostCommunicationTest : public PollFixture {};

TEST_F(LostCommunicationTest, HoldsWhileNeitherSourceDriverCountsADevice) {
    // One lamp device at index 0 gives the lamp driver a device to count.
    fake.lamp.Attach(0);
    LightSourceUnit& unit = panel.Parts().Lamp();
    Set(unit, Steady(), Steady());
    const auto neitherCounted = [this] { return panel.Parts().Sources().NeitherCounted(); };
    log.Clear();
    EXPECT_EQ(unit.DetectEvents(neitherCounted), Events{});
    // The lamp driver counts a device, so the LED driver is never asked and no event is yielded.
    EXPECT_EQ(log.Take(), (Log{"lamp.GetNumDevicesConnected()"}));

    fake.lamp.Detach(0);
    // With only an LED attached, both drivers are asked in turn and communication still holds.
    fake.led.Attach(0);
    EXPECT_EQ(unit.DetectEvents(neitherCounted), Events{});
    EXPECT_EQ(log.Take(), (Log{"lamp.GetNumDevicesConnected()", "led.GetNumDevicesConnected()"}));

    fake.led.Detach(0);
    unit.StatusForTesting().lightGuideIn = 0;
    // Tested before the light guide, and yielded at every pass.
    EXPECT_EQ(unit.DetectEvents(neitherCounted),
              (Events{"Lost Communication with Device", "Light Guide Removed"}));
    // The light guide text is not repeated because the previous pass moved its value along, while
    // lost communication is yielded again.
    EXPECT_EQ(unit.DetectEvents(neitherCounted), Events{"Lost Communication with Device"});
}

}  // namespace
}  // namespace varden::testing
