// The real panel on the simulated bench, steered from outside by the real varden-bench while it
// runs: each change reaches the operator as the panel's own handling of it would show it. The
// panel's ticks are run by the test, so it waits for events, never for time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "bench_panel/bench_panel.h"
#include "core/controls/command_ids.h"
#include "core/controls/tab_panel.h"
#include "gui/controls/indicator_led.h"
#include "gui/pane_status_bar.h"
#include "steering.h"

namespace varden::testing {
namespace {

// Answers every prompt that opens: a message box with Yes or OK (its text kept), any other
// dialog with OK.
struct MessageAnswerer {
    // Every message box text seen, in order; tests join them and search for a phrase, so it
    // doesn't matter which prompt carried it or how many came.
    QStringList texts;
    QTimer timer;

    MessageAnswerer() {
        // The lambda's context is the timer itself, so it stops with the answerer; running from
        // the event loop, it also reaches dialogs opened during the panel's ticks, so the answerer
        // must exist before the action that opens one.
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                // Yes is preferred so that a question is accepted; a box without a Yes button gets
                // OK.
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });
        timer.start(5);
    }
};

class PanelSteeringTest : public ::testing::Test {
  protected:
    // Fixes the bench's clock before each test, so nothing the bench reports depends on the real
    // time.
    void SetUp() override { bench_use_simulated_clock(1363262400.0); }
    // Reloads the bench with an empty configuration, so a device one test detached, silenced or
    // attached doesn't carry into the next.
    void TearDown() override { bench_load(""); }

    // Runs the bench tool against this process's bench, expecting exit status 0 and the
    // acknowledgement somewhere in its standard output; a failure prints the tool's stderr or
    // stdout.
    static void Steer(const std::vector<std::string>& command, const std::string& answered) {
        const BenchToolRun run = SteerThisBench(command);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(answered), std::string::npos) << run.out;
    }
};

TEST_F(PanelSteeringTest, MeterUnpluggedMidCaptureStopsItWithWhatWasMeasured) {
    ASSERT_EQ(bench_load(""), 0);
    BenchPanel p;
    p.Ticks(2);
    MessageAnswerer answerer;
    p.window.CommandAction(kCmdAutoCapture)->trigger();
    ASSERT_TRUE(p.panel.Parts().Snapshot().Running());
    p.Ticks(2 * 33);  // 0 % and 10 % measured

    // The meter leaves while the capture is running; the two ticks after give the panel the chance
    // to notice it.
    Steer({"detach", "meter", "0"}, "meter 0 unplugged");
    p.Ticks(2);

    EXPECT_FALSE(p.panel.Parts().Snapshot().Running());
    EXPECT_TRUE(answerer.texts.join(QStringLiteral(" | "))
                    .contains(QStringLiteral("the power meter was disconnected")))
        << answerer.texts.join(QStringLiteral(" | ")).toStdString();
    float watts = -1.0f;
    p.window.TabPanel().GetCapturePoint(0, 0, 1, &watts);
    EXPECT_GT(watts, 0.0f) << "the level measured before stays";
    // Reset to 0 first, so reading -1 for the third point shows the panel itself reports -1 for a
    // level never measured, rather than leaving the value untouched.
    watts = 0.0f;
    p.window.TabPanel().GetCapturePoint(0, 0, 2, &watts);
    EXPECT_EQ(watts, -1.0f) << "no level is made up after the meter left";
}

TEST_F(PanelSteeringTest, LampSilencedMidRecordingEndsItWithTheLossShown) {
    ASSERT_EQ(bench_load("[lamp 0]\nfeedback = yes\n"), 0);
    BenchPanel p;
    p.Ticks(2);
    p.panel.OnTabPanelEvent(kStabilityCommand, 0);
    p.Ticks(3);
    ASSERT_TRUE(p.panel.Parts().Recorder().Recording());

    // Silenced rather than detached: the lamp stays present but stops answering, which the panel
    // records as lost communication and shows in the status bar and indicator.
    Steer({"silence", "lamp", "0"}, "lamp 0 has stopped answering");
    p.Ticks(10);

    EXPECT_FALSE(p.panel.Parts().Recorder().Recording());
    const auto& events = p.panel.Parts().Recorder().Record().events;
    ASSERT_GT(events.Count(), 0u);
    EXPECT_STREQ(events[events.Count() - 1].text, "Lost Communication with Device");
    EXPECT_EQ(p.window.StatusBar().PaneText(0).toStdString(), "Source not answering");
    EXPECT_EQ(p.Find<IndicatorLed>("lightGuideLight")->StateText().toStdString(), "no source");

    // Once the lamp answers again, the indicator returns to its normal state without the test
    // restarting anything.
    Steer({"answer", "lamp", "0"}, "lamp 0 answers its driver again");
    p.Ticks(2);
    EXPECT_EQ(p.Find<IndicatorLed>("lightGuideLight")->StateText().toStdString(), "inserted");
}

TEST_F(PanelSteeringTest, AnLedPluggedInFromOutsideIsTakenUp) {
    // Both sources start unplugged; LED 1 carries 41000 hours so the second status pane can show
    // that this unit was taken up.
    ASSERT_EQ(bench_load("[lamp 0]\nattached = no\n[led 1]\nattached = no\nhours = 41000\n"), 0);
    BenchPanel p;
    p.Ticks(12);
    ASSERT_EQ(p.Find<IndicatorLed>("lightGuideLight")->StateText().toStdString(), "no source");

    Steer({"attach", "led", "1"}, "led 1 plugged in");
    p.Ticks(12);

    EXPECT_EQ(p.panel.Parts().Led().Device(), 1);
    EXPECT_EQ(p.window.StatusBar().PaneText(1).toStdString(), "41000 hrs");
    EXPECT_NE(p.Find<IndicatorLed>("lightGuideLight")->StateText().toStdString(), "no source");
}

TEST_F(PanelSteeringTest, AWrongCommandIsRefusedWithStatusTwoAndChangesNothing) {
    ASSERT_EQ(bench_load(""), 0);
    BenchPanel p;
    p.Ticks(2);
    // An unknown verb, an unknown device kind, and known verbs given a unit or arguments the tool
    // refuses; each must exit with status 2.
    const std::vector<std::vector<std::string>> wrong = {
        {"detach", "lamp", "9"},       {"set", "lamp", "0", "iris", "101"}, {"frobnicate"},
        {"fade", "lamp", "0", "fast"}, {"fault", "meter", "0", "hot"},      {"attach", "bulb", "0"},
    };
    for (const auto& command : wrong) {
        SCOPED_TRACE(command.front());
        // Comparing the bench status before and after proves a refused command left the bench
        // itself unchanged.
        const std::string before = BenchStatus();
        const BenchToolRun run = SteerThisBench(command);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err, "");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(BenchStatus(), before);
    }
    p.Ticks(2);
    EXPECT_EQ(p.window.StatusBar().PaneText(0).toStdString().find("not answering"),
              std::string::npos);
}

}  // namespace
}  // namespace varden::testing
