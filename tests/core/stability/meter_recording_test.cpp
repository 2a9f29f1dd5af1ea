// Stability records measured by the power meter at the sample plane, run through whole poll
// ticks: the meter is read for each sample after its own poll, whatever the source does.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/controls/command_ids.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

using Strings = std::vector<std::string>;

class MeterRecordingTest : public ControllerFixture {
  protected:
    void SetUp() override { InstallDrivers(); }

    // An LED source (no monitor reading, no feedback) and a meter at 560 nm, discovered.
    void LedAndMeter() {
        fake.led.Attach(0).status[3] = 1;  // shutter open
        FakeMeter& meter = fake.meter.Attach(0);
        meter.wavelength = 560;
        meter.serial = 4321;
        meter.power = 0.010f;
        Ticks(2);
    }
    void Start() { panel.Parts().Recording().OnStabilityCommand(0); }
    // One tick per power, the meter reading `watts` in it.
    void TicksReading(const std::vector<float>& watts) {
        for (const float w : watts) {
            fake.meter.units[0].power = w;
            Ticks(1);
        }
    }
    struct Taken {
        uint64_t milliseconds;
        double milliwatts;
        double deviation;
    };
    std::vector<Taken> Samples() const {
        std::vector<Taken> list;
        panel.Parts().Recorder().Record().samples.ForEach([&](const StabilitySample& s) {
            list.push_back({s.ElapsedMilliseconds(), s.milliwatts, s.deviation});
        });
        return list;
    }
    Strings Events() const {
        Strings list;
        panel.Parts().Recorder().Record().events.ForEach(
            [&](const StabilityEvent& e) { list.emplace_back(e.text); });
        return list;
    }
};

TEST_F(MeterRecordingTest, AnLedAloneIsRecordedByTheMeterInEveryTickWithoutFeedback) {
    LedAndMeter();
    EXPECT_EQ(tab.measurementChoice.selected, MeasuredBy::Meter);
    EXPECT_NE(tab.measurementChoice.monitorUnavailable, "");
    EXPECT_EQ(tab.measurementChoice.meterUnavailable, "");

    tab.sampleInterval = 0;
    Start();
    ASSERT_TRUE(panel.Parts().Recorder().Recording());
    EXPECT_TRUE(panel.Parts().Recorder().MeasuresPower());
    EXPECT_EQ(panel.Parts().Recorder().Record().head.meterSerial, 4321);
    EXPECT_EQ(panel.Parts().Recorder().Record().head.wavelengthNm, 560);

    log.Clear();
    TicksReading({0.0125f, 0.0126f, 0.01240f, 0.0125004f});
    // One meter read per sample, in the tick after the meter's own poll.
    EXPECT_EQ(log.Matching({"meter.GetOutputPower"}).size(), 4u);

    const std::vector<Taken> samples = Samples();
    ASSERT_EQ(samples.size(), 4u);
    const double expected[][3] = {
        {100, 12.5, 0.0}, {200, 12.6, 0.8}, {300, 12.4, -0.8}, {400, 12.5, 0.0}};
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(samples[i].milliseconds, static_cast<uint64_t>(expected[i][0]));
        // The power as the file writes it, three decimals of a milliwatt.
        EXPECT_DOUBLE_EQ(samples[i].milliwatts, expected[i][1]);
        EXPECT_NEAR(samples[i].deviation, expected[i][2], 1e-9);
    }
    EXPECT_NE(tab.stabilityFigures.find("mean 12.500 mW"), std::string::npos)
        << tab.stabilityFigures;
}

// The fake drivers serve one harness at a time: this test builds one for each set-up.
TEST(MeterRecordingChoiceTest, TheChoiceFollowsTheInstrumentsAndAStartSaysWhatIsMissing) {
    const struct {
        const char* setUp;
        bool lamp, led, meter;
        MeasuredBy selected;
        const char* startState;  // after Start with the selected way
    } cases[] = {
        {"lamp alone", true, false, false, MeasuredBy::Monitor, "Recording"},
        {"lamp and meter", true, false, true, MeasuredBy::Monitor, "Recording"},
        {"LED and meter", false, true, true, MeasuredBy::Meter, "Recording"},
        {"LED alone", false, true, false, MeasuredBy::Meter,
         "Not started: no power meter is connected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setUp);
        // A harness of its own for each set-up; too large for the stack.
        const auto harness = std::make_unique<ControllerHarness>();
        ControllerHarness& h = *harness;
        h.InstallDrivers();
        if (c.lamp) {
            h.fake.lamp.Attach(0).statusExt[0] = 1;  // feedback on
        }
        if (c.led) {
            h.fake.led.Attach(0);
        }
        if (c.meter) {
            h.fake.meter.Attach(0).power = 0.005f;
        }
        h.Ticks(2);
        EXPECT_EQ(h.tab.measurementChoice.selected, c.selected);
        EXPECT_EQ(h.tab.measurementChoice.monitorUnavailable.empty(), c.lamp);
        EXPECT_EQ(h.tab.measurementChoice.meterUnavailable.empty(), c.meter);
        h.panel.Parts().Recording().OnStabilityCommand(0);
        EXPECT_EQ(h.tab.stabilityState, c.startState);
    }
}

TEST_F(MeterRecordingTest, TheOperatorsChoiceHoldsWhileItCanMeasure) {
    fake.lamp.Attach(0).statusExt[0] = 1;
    fake.meter.Attach(0).power = 0.005f;
    Ticks(2);
    panel.OnTabPanelEvent(kMeasuredByChosen, 1);
    EXPECT_EQ(tab.measurementChoice.selected, MeasuredBy::Meter);
    // The meter leaves: the monitor measures; it comes back: the operator's pick again.
    fake.meter.Detach(0);
    Ticks(1);
    EXPECT_EQ(tab.measurementChoice.selected, MeasuredBy::Monitor);
    fake.meter.Attach(0);
    Ticks(1);
    EXPECT_EQ(tab.measurementChoice.selected, MeasuredBy::Meter);
}

TEST_F(MeterRecordingTest, AMeterUnpluggedStopsTheRecordingAndKeepsItsSamples) {
    LedAndMeter();
    tab.sampleInterval = 0;
    Start();
    TicksReading({0.01f, 0.01f});
    fake.meter.Detach(0);
    Ticks(1);
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(Samples().size(), 2u);
    EXPECT_EQ(tab.stabilityState.rfind("Stopped: the power meter was disconnected at ", 0), 0u)
        << tab.stabilityState;
}

TEST_F(MeterRecordingTest, TheMetersOwnEventsJoinTheRecord) {
    LedAndMeter();
    tab.sampleInterval = 0;
    Start();
    TicksReading({0.01f});
    // The wavelength set on the meter is read back by the readings page's poll.
    fake.meter.units[0].wavelength = 488;
    Ticks(10);
    // No light while the shutter is open, then light again.
    TicksReading({0.0f, 0.0f, 0.01f});
    // A sleeping meter gives no samples, only its events.
    fake.Override(&MeterApi::PutRadiometerToSleep, [](unsigned short) { return 1; });
    fake.Override(&MeterApi::WakeRadiometer, [](unsigned short) { return 1; });
    panel.OnMenuCommand(kCmdSuspendPowerMeter);
    const std::size_t before = Samples().size();
    Ticks(3);
    EXPECT_EQ(Samples().size(), before);
    panel.OnMenuCommand(kCmdWakeupPowerMeter);
    Ticks(1);

    EXPECT_EQ(Events(), (Strings{"Wavelength Changed to 488 nm", "No Light at the Power Meter",
                                 "Power Meter Asleep", "Power Meter Woken"}));
    EXPECT_TRUE(panel.Parts().Recorder().Record().head.wavelengthChanged);
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
}

TEST_F(MeterRecordingTest, AStopAfterEndsTheRecordingByItself) {
    LedAndMeter();
    tab.sampleInterval = 1;
    panel.OnTabPanelEvent(kStopAfterChanged, 3);
    Start();
    Ticks(50);
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(panel.Parts().Recorder().ElapsedSeconds(), 3u);
    EXPECT_EQ(tab.stabilityState, "Finished: 0:00:03 recorded");
}

}  // namespace
}  // namespace varden::testing
