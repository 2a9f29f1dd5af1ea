// The simulated bench's window for courses: offered in the Help menu only on the simulated
// bench, its switches acting on the bench at once, and following what varden-bench changes.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <cstring>

#include "bench_panel/bench_panel.h"
#include "gui/bench/bench_control_link.h"
#include "gui/bench/simulated_bench_menu.h"
#include "gui/bench/simulated_bench_window.h"
#include "steering.h"

namespace varden::testing {
namespace {

// Each test starts from an empty bench, and TearDown reloads an empty one, so a switch flipped in
// one test is not seen by the next.
class BenchWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        bench_use_simulated_clock(1363262400.0);
        ASSERT_EQ(bench_load(""), 0);
    }
    void TearDown() override { bench_load(""); }

    // Finds the Help menu entry by its object name; returns null when the entry has not been
    // offered.
    static QAction* BenchEntry(BenchPanel& p) {
        for (QAction* action : p.window.HelpMenu()->actions()) {
            if (action->objectName() == QStringLiteral("simulatedBench")) {
                return action;
            }
        }
        return nullptr;
    }
};

TEST_F(BenchWindowTest, OfferedOnlyWhenTheDriversAreTheSimulatedBench) {
    BenchPanel p;
    // The entry is added from the panel's drivers, which here are the simulated bench's, so it
    // must appear.
    OfferSimulatedBench(p.window, p.panel.Parts().Drivers());
    EXPECT_NE(BenchEntry(p), nullptr);

    // Libraries that are not the bench's: the C library stands in for a real driver's.
    EXPECT_FALSE(BenchControlLink::Find({reinterpret_cast<void*>(&std::strlen), nullptr}));
}

// Each box is read back right after its click, with no ticks in between, so the change must
// already have reached the bench; every click must also leave an answer in the window.
TEST_F(BenchWindowTest, EachSwitchActsOnTheBenchAtOnce) {
    BenchPanel p;
    OfferSimulatedBench(p.window, p.panel.Parts().Drivers());
    ASSERT_NE(BenchEntry(p), nullptr);
    BenchEntry(p)->trigger();
    auto* window = p.window.findChild<SimulatedBenchWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());

    struct Case {
        const char* box;
        int family;
        const char* value;
        double expected;
    };
    // The expected value is the bench value after one click: three values go to 0 and two go to 1.
    for (const Case c : {Case{"attached_meter_0", BENCH_METER, "attached", 0.0},
                         Case{"answering_lamp_0", BENCH_LAMP, "answering", 0.0},
                         Case{"alarm_lamp_0", BENCH_LAMP, "alarm", 1.0},
                         Case{"light_guide_lamp_0", BENCH_LAMP, "light_guide", 0.0},
                         Case{"dark_meter_0", BENCH_METER, "dark", 1.0}}) {
        SCOPED_TRACE(c.box);
        auto* box = window->findChild<QCheckBox*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        box->click();
        EXPECT_EQ(BenchPanel::Get(c.family, 0, c.value), c.expected);
        EXPECT_FALSE(window->LastAnswer().isEmpty());
    }

    // A slider value of 50 must show as transmission 0.5 in the bench status, so the slider counts
    // in hundredths.
    window->findChild<QSlider*>(QStringLiteral("transmission"))->setValue(50);
    EXPECT_NE(BenchStatus().find("transmission 0.5,"), std::string::npos);
    window->findChild<QDoubleSpinBox*>(QStringLiteral("fade_lamp_0"))->setValue(2.0);
    EXPECT_DOUBLE_EQ(BenchPanel::Lamp("fade_per_week"), 2.0);

    // Adding an LED attaches led 0, and the window gains a check box for it, named by kind and
    // unit like the others.
    window->findChild<QPushButton*>(QStringLiteral("add_led"))->click();
    EXPECT_EQ(BenchPanel::Led("attached"), 1.0);
    EXPECT_NE(window->findChild<QCheckBox*>(QStringLiteral("attached_led_0")), nullptr);
}

TEST_F(BenchWindowTest, TheWindowFollowsWhatVardenBenchChanges) {
    BenchPanel p;
    OfferSimulatedBench(p.window, p.panel.Parts().Drivers());
    BenchEntry(p)->trigger();
    auto* window = p.window.findChild<SimulatedBenchWindow*>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("attached_lamp_0"))->isChecked());

    // Both changes go through the steering command, not through the window's switches.
    ASSERT_EQ(SteerThisBench({"detach", "lamp", "0"}).status, 0);
    ASSERT_EQ(SteerThisBench({"fault", "meter", "0", "asleep"}).status, 0);
    // The boxes are read only after Refresh, which brings the window up to date with the bench's
    // current state.
    window->Refresh();
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("attached_lamp_0"))->isChecked());
    EXPECT_TRUE(window->findChild<QCheckBox*>(QStringLiteral("asleep_meter_0"))->isChecked());
}

}  // namespace
}  // namespace varden::testing
