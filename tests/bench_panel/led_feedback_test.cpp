// The panel as the operator meets it on the simulated bench with an LED source alone: the real
// window, shell and button panel, the program's own library loader on the bench's driver
// libraries, and poll ticks run one by one.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "bench_panel.h"
#include "gui/controls/indicator_led.h"
#include "gui/pane_status_bar.h"

namespace varden::testing {
namespace {

// "LED alone": no lamp source, an LED source at unit 0 without feedback, and the meter.
constexpr const char* kLedAlone =
    "[lamp 0]\n"
    "attached = no\n"
    "\n"
    "[led 0]\n"
    "iris = 60\n"
    "feedback = no\n"
    "calibration_hours = 150\n"
    "\n"
    "[meter 0]\n";

class LedAloneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(kLedAlone), 0);
    }
    void TearDown() override { bench_load(""); }
};

// Feedback on, off and on again from the panel's switch, each followed by the tick that reads
// it back; the iris buttons are locked under feedback and free again once it is off.
TEST_F(LedAloneTest, FeedbackSwitchesOnOffAndOnAndTheIrisIsFreeAfterOff) {
    BenchPanel p;
    ASSERT_TRUE(p.panel.Parts().Drivers().LampBound() && p.panel.Parts().Drivers().MeterBound() &&
                p.panel.Parts().Drivers().LedBound());
    p.Ticks(2);  // connects the LED source and polls it
    ASSERT_TRUE(p.window.ButtonPanel().isEnabled()) << "the LED source was not connected";
    ASSERT_EQ(p.Led("feedback"), 0.0);

    auto* feedback = p.Find<QPushButton>("feedbackSwitch");
    auto* irisUp = p.Find<QToolButton>("irisUp");
    ASSERT_TRUE(feedback != nullptr && irisUp != nullptr);
    // The switch shows the LED's own state, not "no source".
    EXPECT_EQ(feedback->accessibleDescription().toStdString(), "off");

    feedback->click();
    p.Ticks(1);
    EXPECT_EQ(p.Led("feedback"), 1.0);
    EXPECT_EQ(feedback->accessibleDescription().toStdString(), "on");
    irisUp->click();
    EXPECT_EQ(p.Led("iris"), 60.0) << "the iris moved under feedback";

    feedback->click();
    p.Ticks(1);
    EXPECT_EQ(p.Led("feedback"), 0.0) << "feedback could not be switched off";
    EXPECT_EQ(feedback->accessibleDescription().toStdString(), "off");

    feedback->click();
    p.Ticks(1);
    EXPECT_EQ(p.Led("feedback"), 1.0);

    feedback->click();
    p.Ticks(1);
    EXPECT_EQ(p.Led("feedback"), 0.0);
    irisUp->click();
    EXPECT_EQ(p.Led("iris"), 61.0) << "the iris stayed locked after feedback went off";
}

// The calibration light and its caption tell the same story for an LED source: hours left
// show as calibrated, none as not calibrated.
TEST_F(LedAloneTest, CalibrationLightAndCaptionAgree) {
    BenchPanel p;
    auto* light = p.Find<IndicatorLed>("calibrationLight");
    ASSERT_NE(light, nullptr);
    p.Ticks(1 + 11);  // the second slow poll shows the hours the first one read
    EXPECT_EQ(light->Caption().toStdString(), "Cal. 150 h");
    EXPECT_EQ(light->StateText().toStdString(), "calibrated");

    ASSERT_EQ(bench_set(BENCH_LED, 0, "calibration_hours", "0"), 1);
    p.Ticks(11);
    EXPECT_EQ(light->Caption().toStdString(), "Cal. 0 h");
    EXPECT_EQ(light->StateText().toStdString(), "not calibrated");
}

// The panel says which source it shows: with an LED source alone the lamp switch and alarm
// clearing, which only a lamp source takes, are greyed and the captions say "LED"; with both
// sources the lamp is shown, as it always was. No field is left empty without a word.
TEST(SourceShownTest, CaptionsAndControlsAreThoseOfTheSourceShown) {
    const struct {
        const char* name;
        const char* bench;
        const char* switchText;
        bool lampControls;
        const char* hours;
        const char* outputPower;
    } cases[] = {
        {"LED alone", "[lamp 0]\nattached = no\n[led 0]\nhours = 41000\n[meter 0]\n", "LED", false,
         "LED Hours: 41000", "No reading"},
        {"both", "[lamp 0]\nhours = 2600\n[led 0]\nhours = 41000\n[meter 0]\n", "Lamp", true,
         "Lamp Hours: 2600", nullptr},
    };
    bench_use_simulated_clock(1363262400.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(bench_load(c.bench), 0);
        BenchPanel p;
        p.Ticks(2);
        ASSERT_TRUE(p.window.ButtonPanel().isEnabled());
        auto* lamp = p.Find<QPushButton>("lampSwitch");
        auto* alarm = p.Find<QToolButton>("alarmClear");
        EXPECT_EQ(lamp->text().toStdString(), c.switchText);
        EXPECT_EQ(lamp->isEnabled(), c.lampControls);
        EXPECT_EQ(alarm->isEnabled(), c.lampControls);
        EXPECT_EQ(p.Find<IndicatorLed>("hoursLight")->Caption().toStdString(), c.hours);
        if (c.outputPower != nullptr) {
            EXPECT_EQ(p.Find<QLabel>("outputPower")->text().toStdString(), c.outputPower);
        }
        for (int pane = 0; pane < 4; ++pane) {
            EXPECT_FALSE(p.window.StatusBar().PaneText(pane).isEmpty() &&
                         (pane != 2 || !c.lampControls))
                << "pane " << pane;
        }
    }
    bench_load("");
}

}  // namespace
}  // namespace varden::testing
