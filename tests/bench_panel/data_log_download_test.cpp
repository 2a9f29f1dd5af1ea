// A data-log download on the simulated bench behind a slow link, in the real window with its
// real timers: the window stays live while the download runs, and Cancel keeps the rows read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "bench_panel/bench_panel.h"
#include "core/controls/command_ids.h"
#include "gui/job_progress_strip.h"

namespace varden::testing {
namespace {

// A lamp source (the default) and a meter holding 600 readings that answers each data-log
// request only at its third try.
constexpr const char* kSlowMeter =
    "[meter 0]\n"
    "stored_readings = 600\n"
    "answer_delay_calls = 2\n";

// Answers every message box that opens with its default button and keeps its text.
struct MessageBoxAnswerer {
    QStringList texts;
    QTimer timer;

    MessageBoxAnswerer() {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        timer.start(5);
    }
};

// Runs the event loop until `done` holds; false when it did not within ten seconds.
template <typename Condition>
bool RunUntil(Condition done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > 10000) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

double LampValue(const char* name) {
    double value = -1.0;
    EXPECT_EQ(bench_get(BENCH_LAMP, 0, name, &value), 1) << name;
    return value;
}

class SlowMeterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(kSlowMeter), 0);
    }
    void TearDown() override { bench_load(""); }
};

TEST_F(SlowMeterTest, TheWindowStaysLiveDuringADownloadAndCancelKeepsTheRowsRead) {
    BenchPanel p;
    p.Ticks(2);  // connects the lamp and the meter
    MessageBoxAnswerer answerer;
    QAction* download = p.window.CommandAction(kCmdDownloadDataLog);
    ASSERT_TRUE(download->isEnabled());
    download->trigger();  // back once the opening message is answered; the download runs on
    ASSERT_TRUE(p.panel.Parts().DataLog().Downloading());
    EXPECT_FALSE(download->isEnabled());
    EXPECT_FALSE(p.window.CommandAction(kCmdClearDataLog)->isEnabled());

    JobProgressStrip& strip = p.window.JobProgress();
    auto progress = [&] { return strip.Text(ProgressJob::DataLogDownload); };
    ASSERT_TRUE(RunUntil([&] { return progress().startsWith("Reading 3 of 600"); }))
        << progress().toStdString();

    // A click on the shutter reaches the lamp within one turn of the event loop.
    auto* shutter = p.Find<QPushButton>("shutterSwitch");
    ASSERT_NE(shutter, nullptr);
    ASSERT_TRUE(shutter->isEnabled());
    const double shutterOpen = LampValue("shutter_open");
    QMetaObject::invokeMethod(shutter, "click", Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_NE(LampValue("shutter_open"), shutterOpen);

    ASSERT_TRUE(RunUntil([&] { return progress().startsWith("Reading 5 of 600"); }));
    QPushButton* cancel = strip.StopButton(ProgressJob::DataLogDownload);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text().toStdString(), "Cancel");
    cancel->click();

    EXPECT_FALSE(p.panel.Parts().DataLog().Downloading());
    uint16_t rows = 0;
    p.window.TabPanel().GetDataLogCount(&rows);
    EXPECT_GE(rows, 4);
    ASSERT_EQ(answerer.texts.size(), 2);
    EXPECT_EQ(answerer.texts.back().toStdString(), "The download was stopped. " +
                                                       std::to_string(rows) +
                                                       " of 600 stored readings were downloaded.");
    EXPECT_TRUE(download->isEnabled());
    EXPECT_TRUE(strip.isHidden());
    // Nothing more is asked of the meter: the table keeps its rows.
    QTest::qWait(300);
    uint16_t later = 0;
    p.window.TabPanel().GetDataLogCount(&later);
    EXPECT_EQ(later, rows);
}

}  // namespace
}  // namespace varden::testing
