// The keyboard on the real window over the simulated bench: keys meant for the menus or for
// another field never switch the lamp, the feedback or the lock, and a collapsed button panel
// takes no keys at all.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "bench_panel.h"
#include "gui/client_area.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/pane_status_bar.h"
#include "gui/section_toggle.h"

namespace varden::testing {
namespace {

// A burning lamp under feedback, locked to the computer, shutter open.
constexpr const char* kLampUnderFeedback =
    "[lamp 0]\n"
    "feedback = yes\n"
    "front_panel_locked = yes\n"
    "shutter_open = yes\n"
    "\n"
    "[meter 0]\n";

class KeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(kLampUnderFeedback), 0);
    }
    void TearDown() override { bench_load(""); }

    // The lamp's switches as the bench sees them.
    static std::vector<double> Switches() {
        return {BenchPanel::Lamp("lamp_on"), BenchPanel::Lamp("feedback"),
                BenchPanel::Lamp("front_panel_locked"), BenchPanel::Lamp("shutter_open")};
    }

    static void Activate(BenchPanel& p) {
        QApplication::setActiveWindow(&p.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.window));
    }
};

TEST_F(KeyboardTest, AltKeysOpenTheMenusAndLeaveTheLampAlone) {
    BenchPanel p;
    p.Ticks(2);
    ASSERT_TRUE(p.window.ButtonPanel().isEnabled()) << "the lamp source was not connected";
    Activate(p);
    const std::vector<double> before = Switches();
    ASSERT_EQ(before, (std::vector<double>{1, 1, 1, 1}));

    QTest::keyClick(&p.window, Qt::Key_F, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+F opened no menu";
    EXPECT_EQ(menu->title().toStdString(), "&File");
    menu->close();
    QCoreApplication::processEvents();
    // The switches' former mnemonics.
    for (Qt::Key key : {Qt::Key_A, Qt::Key_F, Qt::Key_K}) {
        Activate(p);
        QTest::keyClick(&p.window, key, Qt::AltModifier);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
        }
        p.Ticks(1);
        EXPECT_EQ(Switches(), before) << QKeySequence(key).toString().toStdString();
    }

    // Enter with the focus left on a switch belongs to the window, not to the switch.
    auto* lamp = p.Find<QPushButton>("lampSwitch");
    lamp->setFocus();
    QTest::keyClick(lamp, Qt::Key_Return);
    p.Ticks(1);
    EXPECT_EQ(Switches(), before);
}

TEST_F(KeyboardTest, ACollapsedButtonPanelTakesNoFocusAndNoKeys) {
    BenchPanel p;
    p.Ticks(2);
    Activate(p);
    const std::vector<double> before = Switches();
    QTest::mouseClick(&p.window.Client(), Qt::LeftButton, {}, QPoint(350, 205));  // collapse
    QCoreApplication::processEvents();
    ASSERT_FALSE(p.window.StatusBar().isVisible());

    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &p.window,
                        Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_FALSE(focus != nullptr && p.window.ButtonPanel().isAncestorOf(focus))
            << "Tab reached the hidden " << focus->objectName().toStdString();
        // Space on a header bar's button would show the section again, as it should.
        if (qobject_cast<SectionToggle*>(focus) == nullptr) {
            QTest::keyClick(focus != nullptr ? focus : &p.window, Qt::Key_Space);
        }
    }
    p.Ticks(1);
    EXPECT_EQ(Switches(), before);
}

// Closes the next modal dialog once it is shown, keeping its title.
void CloseNextDialog(QStringList& titles) {
    QTimer::singleShot(10, [&titles] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            CloseNextDialog(titles);  // not shown yet
            return;
        }
        titles << dialog->windowTitle();
        dialog->reject();
    });
}

// A remark with the keyboard alone: Alt+K on the stability page, and Enter on the chart, which
// Tab reaches from the interval field.
TEST_F(KeyboardTest, ARemarkIsAskedForWithTheKeyboardAlone) {
    BenchPanel p;
    p.Ticks(2);
    Activate(p);
    QTest::keyClick(&p.window, Qt::Key_B, Qt::AltModifier);
    StabilityPage& page = p.window.TabPanel().Stability();
    ASSERT_TRUE(page.isVisible());
    page.StartButton()->click();
    p.Ticks(2);
    ASSERT_TRUE(p.panel.Parts().Recorder().Recording());

    QStringList titles;
    page.Interval()->setFocus();
    CloseNextDialog(titles);
    QTest::keyClick(page.Interval(), Qt::Key_K, Qt::AltModifier);
    // A button's key presses it as a click would be seen: a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&titles] { return !titles.isEmpty(); }));
    EXPECT_EQ(titles, QStringList{"Event Entry"});

    Activate(p);
    page.Interval()->setFocus();
    QTest::keyClick(page.Interval(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &p.window.StripChart());
    CloseNextDialog(titles);
    QTest::keyClick(&p.window.StripChart(), Qt::Key_Return);
    EXPECT_EQ(titles, (QStringList{"Event Entry", "Event Entry"}));
}

}  // namespace
}  // namespace varden::testing
