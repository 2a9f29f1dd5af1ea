// Every driver call the program makes through a working session on the simulated bench, in
// order, compared with the sequence kept in call_sequences/: start-up, ticks on every page,
// the source's and the meter's commands, a stability recording, a capture, a data-log
// download, the exports and the shutdown. The order of calls across instruments is what the
// instruments see, so a change to it must be deliberate: run the test with
// VARDEN_WRITE_CALL_SEQUENCES=1 to write the new sequences, and review their diff.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "core/app/control_panel.h"
#include "core/controls/command_ids.h"
#include "core/drivers/linux_library_loader.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/main_window.h"
#include "gui/qt_shell.h"
#include "sim/bench_control.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/memory_profile_store.h"
#include "support/temp_folder.h"
#include "support/tracing_library_loader.h"

namespace varden::testing {
namespace {

// Answers every prompt: a message box with Yes (else OK), any other dialog with OK as it
// opened.
struct PromptAnswerer {
    QTimer timer;
    PromptAnswerer() {
        QObject::connect(&timer, &QTimer::timeout, &timer, [] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                QAbstractButton* yes = box->button(QMessageBox::Yes);
                (yes != nullptr ? yes : box->button(QMessageBox::Ok))->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });
        timer.start(2);
    }
};

// The real window on the bench's libraries, every driver call logged; ticks on a fake clock
// that the bench's clock follows.
struct TracedPanel {
    CallLog log;
    CallLog unused;
    MainWindow window;
    QtShell shell{window};
    MemoryProfileStore profile{unused};
    FakeClock clock{unused};
    LinuxLibraryLoader files{std::vector<std::string>{VARDEN_BIN_DIR}};
    TracingLibraryLoader loader{log, files};
    std::optional<ControlPanel> panel;

    TracedPanel() {
        panel.emplace(ControlPanelEnvironment{shell, profile, clock, loader, window.TabPanel(),
                                              window.ButtonPanel(), window.StripChart()});
        window.AttachController(&*panel);
        panel->Start();
        window.PollTimer().stop();
        window.show();
        QCoreApplication::processEvents();
    }
    ~TracedPanel() { window.DetachController(); }

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock.milliseconds += 100;
            clock.now += clock.milliseconds / 1000;
            clock.milliseconds %= 1000;
            bench_advance_clock(0.1);
            panel->OnTimer(kPollTimerId);
            QCoreApplication::processEvents();
        }
    }
    // Runs the event loop (the download's steps) until `done` holds or 20000 rounds passed.
    template <typename Condition>
    void RunUntil(Condition done) {
        for (int round = 0; round < 20000 && !done(); ++round) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
    void Click(const char* name) {
        auto* button = window.ButtonPanel().findChild<QAbstractButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
        Ticks(3);
    }
    void Command(int id) {
        window.CommandAction(id)->trigger();
        Ticks(3);
    }
    // Ends the session as closing the window does: the controller goes, releasing the sources.
    void Close() {
        window.DetachController();
        panel.reset();
    }
};

// The session an operator has with one source and the meter.
void WorkingSession(TracedPanel& p, const TempFolder& folder) {
    PromptAnswerer answerer;
    p.Ticks(30);
    for (TabPage page :
         {TabPage::MeterReadings, TabPage::MeterSettings, TabPage::MeterDates, TabPage::DataLog,
          TabPage::PowerSnapshot, TabPage::Stability, TabPage::MeterReadings}) {
        p.window.TabPanel().SelectPage(page);
        p.Ticks(25);
    }
    // The source's buttons.
    for (const char* name :
         {"shutterSwitch", "shutterSwitch", "irisUp", "irisDown", "feedbackSwitch",
          "feedbackSwitch", "lockSwitch", "lockSwitch", "alarmClear"}) {
        p.Click(name);
    }
    // The meter's commands.
    for (int id : {kCmdSetRtcToPcClock, kCmdSuspendPowerMeter, kCmdWakeupPowerMeter,
                   kCmdClearFavouriteWavelengths}) {
        p.Command(id);
        p.Ticks(10);
    }
    // A stability recording with feedback on, then its export.
    p.window.TabPanel().SelectPage(TabPage::Stability);
    StabilityPage& stability = p.window.TabPanel().Stability();
    stability.Interval()->setValue(1);
    stability.StartButton()->click();
    p.Ticks(60);
    stability.StopButton()->click();
    p.Ticks(3);
    std::string error;
    // An LED source gives no monitor reading, so its record may hold nothing to write.
    p.panel->Parts().RecordFile().WriteFile(folder / "record.csv", p.clock.Now(), error);

    // An automatic capture of the first column at 50 % steps, then its export.
    p.Command(kCmdModifyIntensityIncrement);
    p.Command(kCmdAutoCapture);
    p.Ticks(12 * 35);
    EXPECT_TRUE(p.panel->Parts().SnapshotFile().WriteFile(
        folder / "snapshot.csv", p.panel->Parts().SnapshotFile().ReadAxes(), error))
        << error;

    // The meter's stored data log, then its export.
    p.window.CommandAction(kCmdDownloadDataLog)->trigger();
    p.RunUntil([&] { return !p.panel->Parts().DataLog().Downloading(); });
    p.Ticks(3);
    EXPECT_TRUE(p.panel->Parts().DataLogMenu().WriteFile(folder / "log.csv", error)) << error;
    p.Ticks(10);
    p.Close();
}

void CompareWithKept(const std::vector<std::string>& calls, const std::string& name) {
    const std::string kept = std::string(VARDEN_CALL_SEQUENCES_DIR) + "/" + name + ".log";
    if (std::getenv("VARDEN_WRITE_CALL_SEQUENCES") != nullptr) {
        std::ofstream out(kept);
        for (const std::string& call : calls) {
            out << call << '\n';
        }
        GTEST_SKIP() << "wrote " << kept;
    }
    std::vector<std::string> expected;
    std::ifstream in(kept);
    for (std::string line; std::getline(in, line);) {
        expected.push_back(line);
    }
    ASSERT_FALSE(expected.empty()) << "no kept sequence " << kept;
    std::size_t at = 0;
    while (at < calls.size() && at < expected.size() && calls[at] == expected[at]) {
        ++at;
    }
    if (at == calls.size() && at == expected.size()) {
        return;
    }
    std::string context;
    for (std::size_t i = at >= 3 ? at - 3 : 0; i < at + 3; ++i) {
        context += "\n  " + std::to_string(i + 1) + ": " + (i < calls.size() ? calls[i] : "(end)") +
                   "   kept: " + (i < expected.size() ? expected[i] : "(end)");
    }
    ADD_FAILURE() << name << ": the calls differ from call " << at + 1 << " on (" << calls.size()
                  << " made, " << expected.size() << " kept):" << context;
}

class DriverCallSequenceTest : public ::testing::TestWithParam<const char*> {
  protected:
    void TearDown() override { bench_load(""); }
};

// Each bench a facility has with one source; the data log answers at once so that the
// sequence does not depend on the machine's speed.
constexpr const char* kLampAndMeter =
    "[bench]\nseed = 7\n[lamp 0]\nfeedback = yes\n[meter 0]\nstored_readings = 6\n"
    "answer_delay_calls = 0\n";
constexpr const char* kLedAndMeter =
    "[bench]\nseed = 7\n[lamp 0]\nattached = no\n[led 0]\nfeedback = yes\n[meter 0]\n"
    "stored_readings = 6\nanswer_delay_calls = 0\n";
constexpr const char* kLampAlone =
    "[bench]\nseed = 7\n[lamp 0]\nfeedback = yes\n[meter 0]\n"
    "attached = no\n";

TEST_P(DriverCallSequenceTest, AWorkingSessionMakesTheKeptCalls) {
    const std::string bench = GetParam();
    const std::string name = bench == kLampAndMeter  ? "lamp_and_meter"
                             : bench == kLedAndMeter ? "led_and_meter"
                                                     : "lamp_alone";
    bench_use_simulated_clock(1363262400.0);
    ASSERT_EQ(bench_load(bench.c_str()), 0);
    TempFolder folder;
    std::vector<std::string> calls;
    {
        TracedPanel p;
        WorkingSession(p, folder);
        calls = p.log.Entries();
    }
    CompareWithKept(calls, name);
}

INSTANTIATE_TEST_SUITE_P(Benches, DriverCallSequenceTest,
                         ::testing::Values(kLampAndMeter, kLedAndMeter, kLampAlone));

}  // namespace
}  // namespace varden::testing
