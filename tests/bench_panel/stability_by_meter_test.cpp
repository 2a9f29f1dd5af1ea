// Stability recorded by the power meter at the sample plane, the real window on the simulated
// bench: an LED alone, both sources, every tick, and the meter unplugged mid-run.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "bench_panel.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/tab_panel_widget.h"

namespace varden::testing {
namespace {

constexpr const char* kLedAlone =
    "[lamp 0]\nattached = no\n[led 0]\niris = 60\nshutter_open = yes\n[meter 0]\n";
constexpr const char* kBothSources =
    "[lamp 0]\nfeedback = yes\nshutter_open = yes\n[led 0]\n[meter 0]\n";

class StabilityByMeterTest : public ::testing::Test {
  protected:
    void SetUp() override { bench_use_simulated_clock(1363262400.0); }
    void TearDown() override { bench_load(""); }

    static StabilityPage& Page(BenchPanel& p) { return p.window.TabPanel().Stability(); }
    static std::string State(BenchPanel& p) { return Page(p).State()->text().toStdString(); }
};

TEST_F(StabilityByMeterTest, AnLedAloneIsRecordedByTheMeterTenSamplesASecond) {
    ASSERT_EQ(bench_load(kLedAlone), 0);
    BenchPanel p;
    p.Ticks(3);
    // The LED has no monitor: the meter is chosen and the monitor greyed with its reason.
    EXPECT_TRUE(Page(p).ByMeter()->isChecked());
    EXPECT_FALSE(Page(p).ByMonitor()->isEnabled());
    Page(p).ShortTerm()->trigger();
    EXPECT_EQ(Page(p).Interval()->text(), "tick");
    Page(p).StartButton()->click();
    ASSERT_TRUE(p.panel.Parts().Recorder().Recording()) << State(p);
    p.Ticks(50);  // five seconds
    const auto& samples = p.panel.Parts().Recorder().Record().samples;
    EXPECT_EQ(samples.Count(), 50u);
    for (uint32_t i = 0; i < samples.Count(); ++i) {
        EXPECT_GT(samples[i].milliwatts, 0.0) << i;  // the LED's light reaches the meter
    }
    // The short term ends by itself after a minute.
    p.Ticks(600);
    EXPECT_FALSE(p.panel.Parts().Recorder().Recording());
    EXPECT_EQ(samples.Count(), 600u);
    EXPECT_EQ(State(p), "Finished: 0:01:00 recorded");
}

TEST_F(StabilityByMeterTest, WithBothSourcesTheMonitorIsTheDefaultAndTheMeterCanBeChosen) {
    ASSERT_EQ(bench_load(kBothSources), 0);
    BenchPanel p;
    p.Ticks(3);
    EXPECT_TRUE(Page(p).ByMonitor()->isChecked());
    Page(p).ByMeter()->trigger();
    Page(p).Interval()->setValue(1);
    Page(p).StartButton()->click();
    p.Ticks(30);
    EXPECT_TRUE(p.panel.Parts().Recorder().MeasuresPower());
    EXPECT_EQ(p.panel.Parts().Recorder().Record().samples.Count(), 3u);
}

TEST_F(StabilityByMeterTest, TheMeterUnpluggedMidRunStopsTheRecordingAndSaysSo) {
    ASSERT_EQ(bench_load(kLedAlone), 0);
    BenchPanel p;
    p.Ticks(3);
    Page(p).Interval()->setValue(1);
    Page(p).StartButton()->click();
    p.Ticks(25);
    ASSERT_EQ(bench_detach(BENCH_METER, 0), 1);
    p.Ticks(2);
    EXPECT_FALSE(p.panel.Parts().Recorder().Recording());
    EXPECT_EQ(p.panel.Parts().Recorder().Record().samples.Count(), 2u);
    EXPECT_EQ(State(p).rfind("Stopped: the power meter was disconnected at ", 0), 0u) << State(p);
    // The meter can no longer be chosen, and says why.
    EXPECT_FALSE(Page(p).ByMeter()->isEnabled());
    EXPECT_TRUE(Page(p).ByMeter()->text().contains("no power meter is connected"));
}

}  // namespace
}  // namespace varden::testing
