// A lamp and an LED source connected together on the simulated bench, in the real window: each
// is read into its own state, and the panel, the status bar, the recording and the commands
// follow the lamp while it is there and the LED source once it has gone.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "bench_panel.h"
#include "gui/pane_status_bar.h"

namespace varden::testing {
namespace {

// A calibrated lamp under feedback with a factor of 10000 (milliwatts), and an LED source with
// few calibration hours left and no feedback.
constexpr const char* kBothSources =
    "[lamp 0]\n"
    "iris = 40\n"
    "feedback = yes\n"
    "calibration_hours = 150\n"
    "power_factor = 10000\n"
    "\n"
    "[led 0]\n"
    "iris = 60\n"
    "feedback = no\n"
    "calibration_hours = 5\n"
    "\n"
    "[meter 0]\n";

class BothSourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(kBothSources), 0);
    }
    void TearDown() override { bench_load(""); }
};

std::string Pane(BenchPanel& p, int pane) {
    return p.window.StatusBar().PaneText(pane).toStdString();
}

std::vector<std::string> RecordedEvents(BenchPanel& p) {
    std::vector<std::string> texts;
    p.panel.Parts().Recorder().Record().events.ForEach(
        [&](const StabilityEvent& e) { texts.emplace_back(e.text); });
    return texts;
}

// Twelve ticks take in the LED's second slow poll, which used to leave its values on show.
TEST_F(BothSourcesTest, ThePanelAndStatusBarShowTheLampUntilItLeavesThenTheLed) {
    BenchPanel p;
    p.Ticks(12);
    auto* feedback = p.Find<QPushButton>("feedbackSwitch");
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->accessibleDescription().toStdString(), "on");
    EXPECT_EQ(Pane(p, 0), "150 hours remaining");
    EXPECT_EQ(Pane(p, 3), "40%");

    ASSERT_EQ(bench_detach(BENCH_LAMP, 0), 1);
    p.Ticks(12);
    EXPECT_EQ(feedback->accessibleDescription().toStdString(), "off");
    EXPECT_EQ(Pane(p, 0), "5 hours remaining");  // the LED's own calibration
    EXPECT_EQ(Pane(p, 2), "No reading");
    EXPECT_EQ(Pane(p, 3), "60%");
}

// The lamp's recording runs on under its feedback, with none of the events that the LED's
// differing values used to make up at every tick.
TEST_F(BothSourcesTest, ARecordingFollowsTheLampAndHoldsNoEventsOfTheLed) {
    BenchPanel p;
    p.Ticks(2);
    p.panel.Parts().Recording().OnStabilityCommand(0);
    ASSERT_TRUE(p.panel.Parts().Recorder().Recording());
    p.Ticks(300);  // 30 s

    EXPECT_TRUE(p.panel.Parts().Recorder().Recording()) << "stopped by the LED source's feedback";
    EXPECT_GE(p.panel.Parts().Recorder().Record().samples.Count(), 2u);
    for (const std::string& text : RecordedEvents(p)) {
        EXPECT_TRUE(text != "Calibration Warning" && text != "System Re-Calibrated" &&
                    text != "Iris Intensity Changed" && text != "Closed Loop Feedback Off" &&
                    text != "Closed Loop Feedback On" && text != "Lamp Turned On" &&
                    text != "Shutter Closed")
            << text;
    }
}

// The iris/power dialog of the lamp opens in milliwatts with the lamp's power, as the lamp's
// factor says, however often the LED source was polled meanwhile.
TEST_F(BothSourcesTest, TheLampsPowerDialogUsesTheLampsFactor) {
    BenchPanel p;
    p.Ticks(12);
    std::string unit;
    std::string power;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            unit = dialog->findChild<QLabel*>(QStringLiteral("unitLabel"))->text().toStdString();
            power =
                dialog->findChild<QLineEdit*>(QStringLiteral("powerField"))->text().toStdString();
            dialog->reject();
        }
    });
    timer.start(5);
    p.panel.OnButtonPanelEvent(kIrisSettingRequested, 0);
    EXPECT_EQ(unit, "mW");
    EXPECT_FALSE(power.empty());
}

}  // namespace
}  // namespace varden::testing
