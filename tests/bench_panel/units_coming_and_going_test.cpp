// Units plugged in and out, or falling silent, while the panel runs on the simulated bench: the
// panel shows and commands what is there, says what is not, and sends nothing into the void.
#include <gtest/gtest.h>

#include <QLabel>
#include <QToolButton>

#include "bench_panel.h"
#include "core/controls/command_ids.h"
#include "core/controls/tab_panel.h"
#include "gui/controls/indicator_led.h"
#include "gui/controls/power_page.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/pane_status_bar.h"

namespace varden::testing {
namespace {

class UnitsComingAndGoingTest : public ::testing::Test {
  protected:
    void SetUp() override { bench_use_simulated_clock(1363262400.0); }
    void TearDown() override { bench_load(""); }
};

QString Pane(BenchPanel& p, int pane) {
    return p.window.StatusBar().PaneText(pane);
}

// One source leaves while the other stays: the panel keeps showing the one that is there, and
// the iris buttons move that one.
TEST_F(UnitsComingAndGoingTest, ThePanelGoesOnWithTheSourceThatStays) {
    struct Case {
        const char* name;
        const char* bench;
        int leaving;
        int staying;
    };
    const Case cases[] = {
        {"LED unplugged while the lamp runs", "[lamp 0]\niris = 40\n[led 0]\niris = 40\n",
         BENCH_LED, BENCH_LAMP},
        {"lamp plugged in and out while the LED runs",
         "[lamp 0]\nattached = no\n[led 0]\niris = 40\n", BENCH_LAMP, BENCH_LED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(bench_load(c.bench), 0);
        BenchPanel p;
        p.Ticks(2);
        if (c.leaving == BENCH_LAMP) {
            ASSERT_EQ(bench_attach(BENCH_LAMP, 0), 1);
            p.Ticks(2);
        }
        ASSERT_EQ(bench_detach(c.leaving, 0), 1);
        p.Ticks(12);

        EXPECT_TRUE(p.window.ButtonPanel().isEnabled()) << "the panel greyed out";
        auto* light = p.Find<IndicatorLed>("lightGuideLight");
        ASSERT_NE(light, nullptr);
        EXPECT_NE(light->StateText().toStdString(), "no source");
        auto* irisUp = p.Find<QToolButton>("irisUp");
        ASSERT_NE(irisUp, nullptr);
        irisUp->click();
        EXPECT_EQ(BenchPanel::Get(c.staying, 0, "iris"), 41.0) << "the command went nowhere";
    }
}

// Two LED units: the one shown leaves, and the one still plugged in is shown and commanded.
TEST_F(UnitsComingAndGoingTest, TheLedStillPluggedInTakesOverFromTheOneThatLeft) {
    ASSERT_EQ(bench_load("[lamp 0]\nattached = no\n[led 0]\niris = 30\n[led 1]\niris = 70\n"), 0);
    BenchPanel p;
    p.Ticks(12);
    ASSERT_EQ(p.panel.Parts().Led().Device(), 1);

    ASSERT_EQ(bench_detach(BENCH_LED, 1), 1);
    p.Ticks(2);
    EXPECT_TRUE(p.window.ButtonPanel().isEnabled());
    EXPECT_TRUE(p.Find<QLabel>("percentage")->text().contains(QStringLiteral("30")))
        << p.Find<QLabel>("percentage")->text().toStdString();
    p.Find<QToolButton>("irisUp")->click();
    EXPECT_EQ(BenchPanel::Led("iris", 0), 31.0);

    // Plugged back in, the second unit does not take the panel from the one it shows.
    ASSERT_EQ(bench_attach(BENCH_LED, 1), 1);
    p.Ticks(2);
    p.Find<QToolButton>("irisUp")->click();
    EXPECT_EQ(BenchPanel::Led("iris", 0), 32.0);
    EXPECT_EQ(BenchPanel::Led("iris", 1), 70.0);
}

// A lamp that falls silent during a recording: after a second the record ends with the loss,
// the indicators grey, the status bar says so and a command is refused with a word; when the
// lamp answers again the panel shows it live.
TEST_F(UnitsComingAndGoingTest, ALampThatStopsAnsweringIsShownSoAndEndsTheRecording) {
    ASSERT_EQ(bench_load("[lamp 0]\nfeedback = yes\n"), 0);
    BenchPanel p;
    p.Ticks(2);
    p.panel.OnTabPanelEvent(kStabilityCommand, 0);
    p.Ticks(3);
    ASSERT_TRUE(p.panel.Parts().Recorder().Recording());

    ASSERT_EQ(bench_set_answering(BENCH_LAMP, 0, 0), 1);
    p.Ticks(5);
    EXPECT_TRUE(p.panel.Parts().Recorder().Recording())
        << "half a second of silence is not yet a loss";
    p.Ticks(5);
    EXPECT_FALSE(p.panel.Parts().Recorder().Recording());
    ASSERT_GT(p.panel.Parts().Recorder().Record().events.Count(), 0u);
    EXPECT_STREQ(p.panel.Parts()
                     .Recorder()
                     .Record()
                     .events[p.panel.Parts().Recorder().Record().events.Count() - 1]
                     .text,
                 "Lost Communication with Device");
    EXPECT_EQ(p.Find<IndicatorLed>("lightGuideLight")->StateText().toStdString(), "no source");
    EXPECT_EQ(Pane(p, 0).toStdString(), "Source not answering");

    QString message;
    AnswerNextMessage(QMessageBox::Ok, message);
    p.Find<QPushButton>("shutterSwitch")->click();
    EXPECT_EQ(message.toStdString(), "The light source is not answering; nothing was sent.");

    ASSERT_EQ(bench_set_answering(BENCH_LAMP, 0, 1), 1);
    p.Ticks(2);
    EXPECT_EQ(p.Find<IndicatorLed>("lightGuideLight")->StateText().toStdString(), "inserted");
    EXPECT_NE(Pane(p, 0).toStdString(), "Source not answering");
}

// The meter: silent, its last readings are greyed and marked old; asleep, the power page says
// so instead of a reading of zero; awake and answering, the readings are live again.
TEST_F(UnitsComingAndGoingTest, ThePowerPageSaysWhenTheMeterIsSilentOrAsleep) {
    ASSERT_EQ(bench_load(""), 0);
    BenchPanel p;
    p.Ticks(12);
    PowerPage* page = p.window.TabPanel().findChild<PowerPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->Power()->isEnabled());

    ASSERT_EQ(bench_set_answering(BENCH_METER, 0, 0), 1);
    p.Ticks(10);
    EXPECT_FALSE(page->Power()->isEnabled());
    EXPECT_TRUE(page->MeterState()->text().contains("not answering"));
    QString message;
    AnswerNextMessage(QMessageBox::Ok, message);
    Q_EMIT page->WavelengthEntered(633);
    EXPECT_EQ(message.toStdString(), "The power meter is not answering; nothing was sent.");
    ASSERT_EQ(bench_set_answering(BENCH_METER, 0, 1), 1);
    p.Ticks(10);
    EXPECT_TRUE(page->Power()->isEnabled());
    EXPECT_FALSE(page->MeterState()->isVisibleTo(page));

    p.panel.OnMenuCommand(kCmdSuspendPowerMeter);
    p.Ticks(10);
    EXPECT_TRUE(page->MeterState()->text().contains("asleep"));
    EXPECT_EQ(page->Power()->text().toStdString().find("0.000"), std::string::npos)
        << page->Power()->text().toStdString();
    p.panel.OnMenuCommand(kCmdWakeupPowerMeter);
    p.Ticks(10);
    EXPECT_NE(page->Power()->text(), QString::fromUtf8("\u2014"));
}

// The favourites show what the meter holds: a wavelength it refuses goes back to its own, and a
// sleeping meter that keeps its favourites does not show zeros after they are cleared.
TEST_F(UnitsComingAndGoingTest, FavouritesShowWhatTheMeterHolds) {
    ASSERT_EQ(bench_load("[meter 0]\nfavourites = 405, 488, 532, 561, 640\n"), 0);
    BenchPanel p;
    p.Ticks(2);
    PowerPage* page = p.window.TabPanel().findChild<PowerPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Favourite(1)->value(), 488);

    page->Favourite(1)->ShowValue(5000);  // typed, beyond the meter's range
    Q_EMIT page->FavouriteEntered(1, 5000);
    QCoreApplication::processEvents();
    EXPECT_EQ(page->Favourite(1)->value(), 488);

    p.panel.OnMenuCommand(kCmdSuspendPowerMeter);
    p.panel.OnMenuCommand(kCmdClearFavouriteWavelengths);
    EXPECT_EQ(page->Favourite(0)->value(), 405);
    EXPECT_EQ(page->Favourite(4)->value(), 640);
}

// The status bar shows only the source that is there: a departed lamp's hours go with it, and
// an LED's hours are there from its connection, not from the next whole minute.
TEST_F(UnitsComingAndGoingTest, TheStatusBarShowsTheHoursOfTheSourceThatIsThere) {
    ASSERT_EQ(bench_load("[lamp 0]\nhours = 812\n[led 0]\nattached = no\nhours = 12480\n"), 0);
    bench_use_simulated_clock(1363262400.0 + 5);  // not the top of a minute
    BenchPanel p;
    p.Ticks(2);
    ASSERT_EQ(Pane(p, 1).toStdString(), "812 hrs");

    ASSERT_EQ(bench_detach(BENCH_LAMP, 0), 1);
    p.Ticks(1);
    EXPECT_EQ(Pane(p, 1).toStdString(), "");

    ASSERT_EQ(bench_attach(BENCH_LED, 0), 1);
    p.Ticks(2);
    EXPECT_EQ(Pane(p, 1).toStdString(), "12480 hrs");
}

// Without a lamp source the properties box has nothing to show, and says so.
TEST_F(UnitsComingAndGoingTest, PropertiesWithoutALampSaySo) {
    ASSERT_EQ(bench_load("[lamp 0]\nattached = no\n[led 0]\n"), 0);
    BenchPanel p;
    p.Ticks(2);
    QString message;
    AnswerNextMessage(QMessageBox::Ok, message);
    p.panel.OnSystemMenuCommand(kSysCmdProperties);
    EXPECT_EQ(message.toStdString(),
              "No lamp source is connected; there are no properties to show.");
}

}  // namespace
}  // namespace varden::testing
