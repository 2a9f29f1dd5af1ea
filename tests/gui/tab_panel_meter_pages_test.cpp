// The tab panel's page handling and its three power-meter pages.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include "gui/controls/meter_dates_page.h"
#include "gui/controls/meter_settings_page.h"
#include "gui/controls/power_page.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/tab_panel_widget.h"

namespace varden {
namespace {

using Event = std::array<quint32, 4>;

class TabPanelTest : public ::testing::Test {
  protected:
    TabPanelTest() {
        // The panel is given a fixed size, shown, and waited on until it is exposed, because the
        // tests click tab rectangles and give spin boxes focus, which need a laid-out, visible
        // widget.
        tab.setGeometry(0, 0, 354, 190);
        tab.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tab));
    }

    // Turns each signal the spy caught into four unsigned numbers, the event kind first and then
    // its three arguments, so a test can compare the whole sequence of events in one EXPECT_EQ.
    std::vector<Event> Events() const {
        std::vector<Event> events;
        for (const QList<QVariant>& e : spy) {
            events.push_back({e[0].toUInt(), e[1].toUInt(), e[2].toUInt(), e[3].toUInt()});
        }
        return events;
    }

    // Types a value into a spin box and presses Enter, as the operator does.
    static void Enter(ReadoutSpinBox* box, const QString& text) {
        box->setFocus();
        // Selecting first makes the typed text replace the shown value instead of adding to it;
        // only the Return key commits the entry.
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    TabPanelWidget tab;
    // Declared after tab, so tab is fully built before the spy connects to its EventRaised signal;
    // swapping the two members would spy on an object not yet constructed.
    QSignalSpy spy{&tab, &TabPanelWidget::EventRaised};
};

TEST_F(TabPanelTest, PageChangesAreReportedSelectPageAlwaysReports) {
    QTabBar* bar = tab.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    tab.SelectPage(TabPage::PowerSnapshot);
    tab.SelectPage(TabPage::PowerSnapshot);   // already in front: reported all the same
    // Values that name no page are dropped: they raise no event and leave the front page at index
    // 4, where PowerSnapshot sits.
    tab.SelectPage(static_cast<TabPage>(6));  // names no page
    tab.SelectPage(static_cast<TabPage>(255));
    EXPECT_EQ(Events(), (std::vector<Event>{{1, 2, 0, 0}, {1, 4, 0, 0}, {1, 4, 0, 0}}));
    EXPECT_EQ(tab.currentIndex(), 4);
}

TEST_F(TabPanelTest, DisablingThePageInFrontKeepsItThereWithoutAnEvent) {
    tab.SelectPage(TabPage::MeterReadings);
    spy.clear();
    // All five listed pages are disabled, the one in front among them; index 9 names no page and
    // changes nothing, and tab 5 is not in the list, so it stays enabled.
    for (TabPage page : {TabPage::MeterReadings, TabPage::MeterSettings, TabPage::MeterDates,
                         TabPage::DataLog, TabPage::PowerSnapshot}) {
        tab.EnablePage(page, false);
    }
    tab.EnablePage(static_cast<TabPage>(9), false);
    // Disabling the front page moves neither the panel's nor the tab bar's current index away from
    // 0, and raises no page event.
    EXPECT_EQ(tab.currentIndex(), 0);
    EXPECT_EQ(tab.tabBar()->currentIndex(), 0);
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_FALSE(tab.widget(0)->isEnabled());
    EXPECT_FALSE(tab.tabBar()->isTabEnabled(3));
    EXPECT_TRUE(tab.tabBar()->isTabEnabled(5));

    // The operator can still reach an enabled page, and the controller any page.
    QTest::mouseClick(tab.tabBar(), Qt::LeftButton, {}, tab.tabBar()->tabRect(5).center());
    // The click on enabled tab 5 reports {1, 5, 0, 0}, and SelectPage still brings the disabled
    // PowerSnapshot page forward and reports {1, 4, 0, 0}.
    tab.SelectPage(TabPage::PowerSnapshot);
    EXPECT_EQ(Events(), (std::vector<Event>{{1, 5, 0, 0}, {1, 4, 0, 0}}));
    tab.EnablePage(TabPage::MeterReadings, true);
    EXPECT_TRUE(tab.widget(0)->isEnabled());
}

TEST_F(TabPanelTest, PowerPageShowsReadingsInMilliwatts) {
    tab.ShowPower(12.5f);
    tab.ShowReference(0.0125f);
    tab.ShowWavelength(488);
    tab.ShowFavouriteWavelengths(425, 480, 560, 580, 0);
    PowerPage& page = tab.Power();
    // Readings are shown in mW as given: 12.5 becomes "12.50 mW", while 0.0125 keeps its four
    // decimals.
    EXPECT_EQ(page.Power()->text(), "12.50 mW");
    EXPECT_EQ(page.Reference()->text(), "0.0125 mW");
    EXPECT_EQ(page.Wavelength()->value(), 488);
    // Favourites are numbered from zero, so slot 3 holds the fourth argument, 580.
    EXPECT_EQ(page.Favourite(3)->value(), 580);
    EXPECT_TRUE(spy.isEmpty()) << "shown values are not operator entries";
}

TEST_F(TabPanelTest, WavelengthAndFavouriteEntriesRaiseTheirEvents) {
    tab.SelectPage(TabPage::MeterReadings);
    spy.clear();
    Enter(tab.Power().Wavelength(), "532");
    Enter(tab.Power().Favourite(2), "488");
    // A wavelength entry is event 7 carrying the value; a favourite entry is event 3 carrying the
    // slot index and then the value.
    EXPECT_EQ(Events(), (std::vector<Event>{{7, 532, 0, 0}, {3, 2, 488, 0}}));
}

TEST_F(TabPanelTest, AValueShownWhileTheOperatorTypesWaitsUntilTheEntryIsAbandoned) {
    tab.SelectPage(TabPage::MeterReadings);
    ReadoutSpinBox* box = tab.Power().Wavelength();
    tab.ShowWavelength(488);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, "63");
    // The shown value is held back while the box holds typed text; Escape abandons the entry, and
    // the box then shows the latest value, 500, not the 488 it had before typing.
    tab.ShowWavelength(500);  // a poll while the operator types
    EXPECT_EQ(box->cleanText(), "63");
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(box->value(), 500);
    spy.clear();
    Enter(box, "633");
    // Showing the value just entered adds no second event.
    tab.ShowWavelength(633);
    EXPECT_EQ(Events(), (std::vector<Event>{{7, 633, 0, 0}}));
}

// Bits 15, 3 and 4 are shown ticked while CLEAR, so ticking them asks to clear the bit.
TEST_F(TabPanelTest, ModeOptionsShowTheirFlagsAndAskForTheBitTheBoxNowShows) {
    using Show = uint8_t (TabPanelWidget::*)(bool);
    // Each case holds the Show member to call, the bit it reflects and the state the event asks
    // for when the box is ticked; the mask is 1U << bit, so bit 15 gives 0x8000.
    struct Case {
        Show show;
        int bit;
        quint32 onWhenTicked;
    };
    const Case cases[] = {
        {&TabPanelWidget::ShowModeBit0Set, 0, 1},   {&TabPanelWidget::ShowModeBit15Clear, 15, 0},
        {&TabPanelWidget::ShowModeBit3Clear, 3, 0}, {&TabPanelWidget::ShowModeBit4Clear, 4, 0},
        {&TabPanelWidget::ShowModeBit8Set, 8, 1},   {&TabPanelWidget::ShowModeBit9Set, 9, 1},
        {&TabPanelWidget::ShowModeBit10Set, 10, 1}, {&TabPanelWidget::ShowModeBit12Set, 12, 1},
    };
    tab.SelectPage(TabPage::MeterSettings);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "bit " << c.bit);
        // The boxes run in the same order as the cases, so the i-th case checks ModeOptionBox(i).
        QCheckBox* box = tab.Settings().ModeOptionBox(i);
        (tab.*c.show)(true);
        EXPECT_TRUE(box->isChecked());
        (tab.*c.show)(false);
        EXPECT_FALSE(box->isChecked());
        spy.clear();
        // Show(false) left the box unticked, so the first click ticks it and the event asks for
        // onWhenTicked; the second asks for the opposite state.
        QTest::mouseClick(box, Qt::LeftButton);  // ticks it
        QTest::mouseClick(box, Qt::LeftButton);  // and unticks it
        const quint32 mask = 1U << c.bit;
        EXPECT_EQ(Events(), (std::vector<Event>{{8, c.onWhenTicked, mask, 0},
                                                {8, 1 - c.onWhenTicked, mask, 0}}));
    }
}

TEST_F(TabPanelTest, SettingsAndDatesPagesShowTheMetersValues) {
    // 40000 does not fit in int16_t; expecting "40000" checks that the panel reads the argument's
    // bits back as an unsigned serial.
    tab.ShowSerialNumber(static_cast<int16_t>(40000));  // an unsigned serial in a signed argument
    tab.ShowMeterVersion(210);
    tab.ShowUnitStatusValue1(12);
    tab.ShowContrast(7);
    // Date arguments are month, day and two-digit year, shown as MM/DD/YY with leading zeros; the
    // status value is shown in decimal and as two-digit hex.
    tab.ShowCalibrationDue(1, 2, 13);
    tab.ShowSecondCalibrationDue(6, 30, 14);
    // The first three arguments make the meter's date and the last three its clock.
    tab.ShowMeterDateTime(3, 14, 13, 15, 7, 5);
    EXPECT_EQ(tab.Settings().SerialNumber()->text(), "40000");
    EXPECT_EQ(tab.Settings().Version()->text(), "210");
    EXPECT_EQ(tab.Settings().Status1()->text(), "12 (0x0c)");
    EXPECT_EQ(tab.Settings().Contrast()->value(), 7);
    EXPECT_EQ(tab.Dates().CalibrationDue()->text(), "01/02/13");
    EXPECT_EQ(tab.Dates().SecondCalibrationDue()->text(), "06/30/14");
    EXPECT_EQ(tab.Dates().MeterDate()->text(), "03/14/13");
    EXPECT_EQ(tab.Dates().MeterClock()->text(), "15:07:05");

    tab.SelectPage(TabPage::MeterSettings);
    spy.clear();
    Enter(tab.Settings().Contrast(), "9");
    // A contrast entry is event 5 carrying the typed value.
    EXPECT_EQ(Events(), (std::vector<Event>{{5, 9, 0, 0}}));
}

}  // namespace
}  // namespace varden
