/*
 * Exercises the meter's page polling on a fake meter that the fixture connects in its first tick.
 * Each test selects a page with SelectPage, forces a read with ReadPageAtNextPollForTesting, and
 * compares the driver and tab calls logged by the following ticks. After a read, PollCountdown
 * holds the number of ticks that pass before the next one, and each page sets its own count.
 * Favourites and contrast are fetched once per connection, and a running capture makes the power
 * be read in every tick.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "poll_fixture.h"

namespace varden::testing {
namespace {

// A connected meter, after the tick that connected it and read page 0 once.
class MeterPollTest : public PollFixture {
  protected:
    void SetUp() override {
        PollFixture::SetUp();
        FakeMeter& meter = fake.meter.Attach(0);
        // Readings appear multiplied by 1000: 0.0125 is shown as ShowPower(12.5) and 0.002 as
        // ShowReference(2).
        meter.power = 0.0125f;
        meter.reference = 0.002f;
        meter.wavelength = 488;
        meter.favourites = {405, 488, 532, 0, 0};
        meter.contrast = 7;
        meter.serial = 4321;
        // 0x0120 is shown as ShowMeterVersion(288), its decimal value.
        meter.version = 0x0120;
        // Only the low byte of 0x1FF reaches ShowUnitStatusValue1, as 255.
        meter.status = {0x1FF, 2, 3, 4, 5, 6};
        meter.calDueDate = {12, 31, 14};
        meter.date = {3, 14, 13};
        meter.clock = {14, 5, 9};
        meter.oprCalDueDate = {6, 30, 15};
        // This tick connects the meter and reads page 0, which also fetches the favourites for
        // this connection.
        Ticks(1);
    }
    FakeMeter& Meter() { return fake.meter[0]; }
    // The meter traffic of one tick, past the refresh and the presence check.
    Log MeterTick() {
        // Dropping the lamp and LED traffic and the meter's refresh and presence calls leaves only
        // page-read calls, so an empty log means no page was read in that tick.
        return TickWithout({"lamp.", "led.", "meter.UpdateData", "meter.GetNumDevicesConnected",
                            "meter.DeviceActive"});
    }
    // Ticks at which a page is read, counted from now.
    std::vector<int> ReadTicks(int ticks) {
        std::vector<int> reads;
        for (int tick = 1; tick <= ticks; ++tick) {
            if (!MeterTick().empty()) {
                reads.push_back(tick);
            }
        }
        return reads;
    }
};

TEST_F(MeterPollTest, PageZeroShowsReadingsInMilliwattsAndTheFavouritesOncePerConnection) {
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    const Log expected{
        "meter.GetOutputPower(0)", "tab.ShowPower(12.5)",    "meter.RequestReference(0)",
        "tab.ShowReference(2)",    "meter.GetWaveLength(0)", "tab.ShowWavelength(488)",
    };
    // No favourites appear because the read in SetUp already fetched them.
    EXPECT_EQ(Lines(MeterTick()), Lines(expected));  // the favourites came with the first read
    // Eight ticks are skipped after a page-0 read, which puts the reads at ticks 1, 10, 19 and 28
    // in EachPageIsReadAtItsOwnCadence.
    EXPECT_EQ(panel.Parts().Meter().PollCountdown(), 8);
    EXPECT_EQ(panel.Parts().Meter().Favourites(), (std::array<uint16_t, 5>{405, 488, 532, 0, 0}));
}

TEST_F(MeterPollTest, AFailedFavouritesFetchIsRepeatedAtTheNextRead) {
    // When the fetch reports 0, the read still ends by showing the list, but the favourites stay
    // unknown and the next read fetches them again. Once a fetch reports 1, the third read ends at
    // the wavelength.
    Meter().favouritesResult = 0;
    panel.Parts().Meter().SetFavouritesUnknownForTesting();
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    EXPECT_EQ(MeterTick().back(), "tab.ShowFavouriteWavelengths(405,488,532,0,0)");
    Meter().favouritesResult = 1;
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    EXPECT_EQ(MeterTick().back(), "tab.ShowFavouriteWavelengths(405,488,532,0,0)");
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    EXPECT_EQ(MeterTick().back(), "tab.ShowWavelength(488)");
}

TEST_F(MeterPollTest, PageOneShowsTheSettingsAndTheContrastOnce) {
    panel.Parts().Meter().SelectPage(1);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    // 0x0002 sets only bit 1, which no indicator shows. So each ...Set flag shows 0, each ...Clear
    // flag shows 1, and SetHexMode does not appear.
    Meter().mode = 0x0002;
    EXPECT_EQ(Lines(MeterTick()), Lines({
                                      "meter.RequestContrast(0)",
                                      "tab.ShowContrast(7)",
                                      "meter.RequestSN(0)",
                                      "tab.ShowSerialNumber(4321)",
                                      "meter.RequestMode(0)",
                                      "tab.ShowModeBit0Set(0)",
                                      "tab.ShowModeBit15Clear(1)",
                                      "tab.ShowModeBit3Clear(1)",
                                      "tab.ShowModeBit4Clear(1)",
                                      "tab.ShowModeBit8Set(0)",
                                      "tab.ShowModeBit9Set(0)",
                                      "tab.ShowModeBit10Set(0)",
                                      "tab.ShowModeBit12Set(0)",
                                      "meter.GetUnitStatus(0)",
                                      "tab.ShowUnitStatusValue1(255)",
                                      "tab.ShowUnitStatusValue2(2)",
                                      "meter.GetSoftwareVersion(0)",
                                      "tab.ShowMeterVersion(288)",
                                  }));
    // Twelve skipped ticks put the page-1 reads at ticks 1, 14 and 27.
    EXPECT_EQ(panel.Parts().Meter().PollCountdown(), 12);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    // The previous read already fetched the contrast on this connection, so this read begins at
    // the serial number.
    EXPECT_EQ(MeterTick().front(), "meter.RequestSN(0)");
}

TEST_F(MeterPollTest, ModeFlagsShowTheirOwnBitsAndHexModeIsRestored) {
    struct Case {
        uint16_t mode;
        Log flags;
        bool hexModeSent;
    };
    // Bit 11 has no indicator: ShowModeBit9Set shows bit 9 and is called once.
    for (const Case& c : {
             // 0x8008 sets bits 15 and 3, so both of those Clear flags show 0, and it is the only
             // case that sends SetHexMode(0). 0x1713 sets every shown Set bit and bit 4.
             Case{0x8008,
                  {"tab.ShowModeBit0Set(0)", "tab.ShowModeBit15Clear(0)",
                   "tab.ShowModeBit3Clear(0)", "tab.ShowModeBit4Clear(1)", "tab.ShowModeBit8Set(0)",
                   "tab.ShowModeBit9Set(0)", "tab.ShowModeBit10Set(0)", "tab.ShowModeBit12Set(0)"},
                  true},
             Case{0x0802,
                  {"tab.ShowModeBit0Set(0)", "tab.ShowModeBit15Clear(1)",
                   "tab.ShowModeBit3Clear(1)", "tab.ShowModeBit4Clear(1)", "tab.ShowModeBit8Set(0)",
                   "tab.ShowModeBit9Set(0)", "tab.ShowModeBit10Set(0)", "tab.ShowModeBit12Set(0)"},
                  false},
             Case{0x1713,
                  {"tab.ShowModeBit0Set(1)", "tab.ShowModeBit15Clear(1)",
                   "tab.ShowModeBit3Clear(1)", "tab.ShowModeBit4Clear(0)", "tab.ShowModeBit8Set(1)",
                   "tab.ShowModeBit9Set(1)", "tab.ShowModeBit10Set(1)", "tab.ShowModeBit12Set(1)"},
                  false},
         }) {
        SCOPED_TRACE(c.mode);
        Meter().mode = c.mode;
        panel.Parts().Meter().SelectPage(1);
        panel.Parts().Meter().ReadPageAtNextPollForTesting();
        // Clears the log so Matching sees only this tick's flag calls.
        log.Clear();
        Ticks(1);
        EXPECT_EQ(Lines(log.Matching({"tab.ShowModeBit"})), Lines(c.flags));
        EXPECT_EQ(log.Contains("meter.SetHexMode(0)"), c.hexModeSent);
    }
}

TEST_F(MeterPollTest, PageTwoShowsTheDates) {
    panel.Parts().Meter().SelectPage(2);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    // The date and clock requests are shown together in one ShowMeterDateTime call, date fields
    // first.
    EXPECT_EQ(Lines(MeterTick()), Lines({
                                      "meter.RequestCalDueDate(0)",
                                      "tab.ShowCalibrationDue(12,31,14)",
                                      "meter.RequestTimeDate(0)",
                                      "meter.RequestRTC(0)",
                                      "tab.ShowMeterDateTime(3,14,13,14,5,9)",
                                      "meter.RequestOPRCalDueDate(0)",
                                      "tab.ShowSecondCalibrationDue(6,30,15)",
                                  }));
    // Ten skipped ticks put the page-2 reads at ticks 1, 12 and 23.
    EXPECT_EQ(panel.Parts().Meter().PollCountdown(), 10);
}

TEST_F(MeterPollTest, EachPageIsReadAtItsOwnCadence) {
    struct Case {
        uint16_t page;
        std::vector<int> reads;
    };
    // Page 4 skips four ticks between reads. Pages 3, 5 and 9 read nothing, even when a read is
    // forced.
    for (const Case& c : {Case{0, {1, 10, 19, 28}}, Case{1, {1, 14, 27}}, Case{2, {1, 12, 23}},
                          Case{4, {1, 6, 11, 16, 21, 26}}, Case{3, {}}, Case{5, {}}, Case{9, {}}}) {
        SCOPED_TRACE(c.page);
        panel.Parts().Meter().SelectPage(c.page);
        panel.Parts().Meter().ReadPageAtNextPollForTesting();
        EXPECT_EQ(ReadTicks(30), c.reads);
    }
}

TEST_F(MeterPollTest, PageFourRefreshesThePowerWithoutShowingIt) {
    panel.Parts().Meter().SelectPage(4);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    Meter().power = 0.5f;
    // Page 4 asks only for the power and sends nothing to the tab, yet Power() holds the new
    // value.
    EXPECT_EQ(MeterTick(), (Log{"meter.GetOutputPower(0)"}));
    EXPECT_EQ(panel.Parts().Meter().Power(), 0.5f);
}

// A running capture stores the reading of the tick it records in: the power is read in every
// tick, whichever page is in front, and a page read of that tick does not ask for it again.
TEST_F(MeterPollTest, WhileACaptureRunsThePowerIsReadEveryTickOnEveryPage) {
    // Starts a capture. While it runs, pages 3 and 5, which otherwise read nothing, still read the
    // power.
    panel.Parts().Snapshot().Begin(0, 0, 0, false);
    panel.Parts().Snapshot().Settle(200);  // settling: the capture step itself sends nothing
    for (uint16_t page : {0, 1, 2, 3, 4, 5}) {
        SCOPED_TRACE(page);
        panel.Parts().Meter().SelectPage(page);
        panel.Parts().Meter().ReadPageAtNextPollForTesting();
        for (int tick = 1; tick <= 14; ++tick) {
            Meter().power = 0.001f * static_cast<float>(tick);
            const Log traffic = MeterTick();
            // Exactly one power request comes in each tick, including ticks where a page-0 read
            // would also ask for it.
            EXPECT_EQ(std::count(traffic.begin(), traffic.end(), "meter.GetOutputPower(0)"), 1)
                << tick << "\n"
                << Lines(traffic);
            // Power() follows the value set for the current tick, for example 0.003 at tick 3.
            EXPECT_EQ(panel.Parts().Meter().Power(), 0.001f * static_cast<float>(tick)) << tick;
        }
    }
    // Page 0 still shows the reading it took.
    panel.Parts().Meter().SelectPage(0);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    Meter().power = 0.0125f;
    const Log pageZero = MeterTick();
    ASSERT_GE(pageZero.size(), 2u);
    EXPECT_EQ(Log(pageZero.begin(), pageZero.begin() + 2),
              (Log{"meter.GetOutputPower(0)", "tab.ShowPower(12.5)"}));

    // Without a capture, page 5 reads nothing again.
    panel.Parts().Snapshot().End();
    panel.Parts().Meter().SelectPage(5);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    EXPECT_EQ(ReadTicks(14), std::vector<int>{});
}

TEST_F(MeterPollTest, TheCountdownRunsAcrossPageChanges) {
    panel.Parts().Meter().SelectPage(1);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    ASSERT_FALSE(MeterTick().empty());
    panel.Parts().Meter().SelectPage(0);
    // Switching pages keeps the countdown set by the page-1 read, so page 0 waits through twelve
    // skipped ticks and is read at tick 13.
    EXPECT_EQ(ReadTicks(13), (std::vector<int>{13}));
    // A page without readings leaves the countdown at 0: the next page is read at once.
    panel.Parts().Meter().SelectPage(3);
    // The page-0 read at tick 13 set the countdown to 8, which runs out within these nine ticks
    // and then stays at 0.
    EXPECT_EQ(ReadTicks(9), std::vector<int>{});
    panel.Parts().Meter().SelectPage(2);
    EXPECT_EQ(ReadTicks(1), (std::vector<int>{1}));
}

TEST_F(MeterPollTest, AReconnectedMeterFetchesFavouritesAndContrastAgain) {
    panel.Parts().Meter().SelectPage(1);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    Ticks(1);
    // Both must be known before detaching, so that seeing them shown again proves a fresh fetch.
    ASSERT_TRUE(panel.Parts().Meter().FavouritesKnown() && panel.Parts().Meter().ContrastKnown());

    fake.meter.Detach(0);
    // A tick without the meter lies between the two connections.
    Ticks(1);
    FakeMeter& meter = fake.meter.Attach(0);
    meter.favourites = {650, 0, 0, 0, 0};
    meter.contrast = 3;
    panel.Parts().Meter().SelectPage(0);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    log.Clear();
    Ticks(1);
    // Page 0's read shows the new favourites, and page 1's read below shows the new contrast, so
    // both were fetched from the reattached meter.
    EXPECT_TRUE(log.Contains("tab.ShowFavouriteWavelengths(650,0,0,0,0)"));
    panel.Parts().Meter().SelectPage(1);
    panel.Parts().Meter().ReadPageAtNextPollForTesting();
    log.Clear();
    Ticks(1);
    EXPECT_TRUE(log.Contains("tab.ShowContrast(3)"));
}

}  // namespace
}  // namespace varden::testing
