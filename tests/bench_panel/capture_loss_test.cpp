// Units unplugged during an automatic capture, on the simulated bench in the real window: the
// capture stops, keeps what it measured and says so, and what was captured can still be saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "bench_panel/bench_panel.h"
#include "core/controls/command_ids.h"

namespace varden::testing {
namespace {

// Answers every prompt that opens: a message box with `button` when it has it (else OK),
// any other dialog with OK. Keeps the message texts.
struct PromptAnswerer {
    QStringList texts;
    QMessageBox::StandardButton button = QMessageBox::Yes;
    QTimer timer;

    PromptAnswerer() {
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                texts << box->text();
                QAbstractButton* chosen = box->button(button);
                (chosen != nullptr ? chosen : box->button(QMessageBox::Ok))->click();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->accept();
            }
        });
        timer.start(5);
    }
};

class CaptureLossTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(""), 0);  // a burning lamp and a meter
    }
    void TearDown() override { bench_load(""); }
};

TEST_F(CaptureLossTest, UnpluggedUnitStopsTheCaptureWithWhatWasMeasured) {
    struct Case {
        int family;
        const char* reason;
    };
    for (const Case c : {Case{BENCH_METER, "the power meter was disconnected"},
                         Case{BENCH_LAMP, "the light source was disconnected"}}) {
        SCOPED_TRACE(c.reason);
        bench_load("");
        BenchPanel p;
        p.Ticks(2);  // connects the lamp and the meter; the axis is 10 %
        PromptAnswerer answerer;
        p.window.CommandAction(kCmdAutoCapture)->trigger();
        ASSERT_TRUE(p.panel.Parts().Snapshot().Running());

        p.Ticks(2 * 33);  // 0 % and 10 % measured
        ASSERT_EQ(bench_detach(c.family, 0), 1);
        p.Ticks(2);

        EXPECT_FALSE(p.panel.Parts().Snapshot().Running());
        EXPECT_TRUE(answerer.texts.last().contains(QString::fromLatin1(c.reason)))
            << answerer.texts.join(QStringLiteral(" | ")).toStdString();
        float watts = -1.0f;
        p.window.TabPanel().GetCapturePoint(0, 0, 1, &watts);
        EXPECT_GT(watts, 0.0f);  // 10 %, measured with the lamp lit
        for (uint16_t row = 2; row <= 10; ++row) {
            watts = 0.0f;
            p.window.TabPanel().GetCapturePoint(0, 0, row, &watts);
            EXPECT_EQ(watts, -1.0f) << row;  // never measured
        }
        // Nothing is recorded afterwards.
        p.Ticks(40);
        watts = 0.0f;
        p.window.TabPanel().GetCapturePoint(0, 0, 2, &watts);
        EXPECT_EQ(watts, -1.0f);
    }
}

// Without a meter, the captures can still be saved, and closing asks about them first.
TEST_F(CaptureLossTest, CapturesStaySavableAfterTheMeterLeftAndClosingAsks) {
    BenchPanel p;
    p.Ticks(2);
    PromptAnswerer answerer;
    p.window.CommandAction(kCmdAutoCapture)->trigger();
    p.Ticks(33);  // 0 % measured
    ASSERT_EQ(bench_detach(BENCH_METER, 0), 1);
    p.Ticks(2);
    ASSERT_FALSE(p.panel.Parts().Snapshot().Running());

    EXPECT_TRUE(p.window.CommandAction(kCmdSavePowerSnapshotAs)->isEnabled());
    EXPECT_FALSE(p.window.CommandAction(kCmdAutoCapture)->isEnabled());
    EXPECT_FALSE(p.window.CommandAction(kCmdSaveDataLogAs)->isEnabled());  // nothing to save

    answerer.texts.clear();
    answerer.button = QMessageBox::Cancel;
    EXPECT_FALSE(p.panel.OnCloseRequested());
    EXPECT_EQ(answerer.texts,
              QStringList{QStringLiteral("The Power Snapshot captures have not been saved. Do "
                                         "you want to save them before closing?")});
}

}  // namespace
}  // namespace varden::testing
