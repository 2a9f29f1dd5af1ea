/*
 * Checks the panel's meter commands by the exact calls they make on a fake driver, with the meter
 * at unit 1. Menu commands and page events act only on an active meter, and the setters read their
 * value back for the page. The clock and mode commands are sent either way: the time one second
 * ahead, and the mode word after its option's bits are set or cleared.
 */
#include <gtest/gtest.h>

#include "core/controls/command_ids.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

using Calls = std::vector<std::string>;

// The meter is unit 1, so a call with the wrong device number shows in the log.
class MeterCommandsTest : public ControllerFixture {
  protected:
    // Rebuilds the fake for one case: units are cleared so no earlier meter lingers, and unit 1 is
    // attached only when meterActive is true.
    void Start(bool meterActive) {
        fake.meter.units.clear();
        if (meterActive) {
            fake.meter.Attach(1);
        }
        panel.Parts().Meter().UseUnitForTesting(1);
        InstallDrivers();
    }
};

TEST_F(MeterCommandsTest, MenuCommandsAndPageEventsNeedAnActiveMeter) {
    struct Case {
        const char* name;
        std::function<void(ControlPanel&)> raise;
        Calls whenActive;
        // It is empty in every case below, so the expected log ends with the meter calls.
        Calls always = {};  // after the meter calls, active or not
    };
    const Case cases[] = {
        // Shutting down asks first, as switching the lamp off does.
        {"Shutdown",
         [this](auto& d) {
             // Yes answers the confirmation. With an inactive meter no question is asked, so
             // clearing keeps the unused answer from reaching the next case.
             shell.messageAnswers.push_back(MessageAnswer::Yes);
             d.OnMenuCommand(kCmdShutdownPowerMeter);
             shell.messageAnswers.clear();
         },
         {"shell.ShowMessage(Do you want to shut down the power meter?|Power Meter Shutdown "
          "Confirmation)",
          "shell.Answer(Yes)", "meter.DeviceActive(1)", "meter.TurnRadiometerOff(1)"}},
        {"Suspend",
         [](auto& d) { d.OnMenuCommand(kCmdSuspendPowerMeter); },
         {"meter.PutRadiometerToSleep(1)"}},
        {"Wakeup",
         [](auto& d) { d.OnMenuCommand(kCmdWakeupPowerMeter); },
         {"meter.WakeRadiometer(1)"}},
        {"Favourite",
         [](auto& d) { d.OnTabPanelEvent(kFavouriteWavelengthSet, 2, 488); },
         {"meter.SetFiveFreqSetPoints(1,2,488)", "meter.GetFiveFreqSetPoints(1)",
          "tab.ShowFavouriteWavelengths(0,0,488,0,0)"}},
        // Each setting is read back and shown as the meter holds it.
        {"Contrast",
         [](auto& d) { d.OnTabPanelEvent(kContrastChanged, 7); },
         {"meter.SetLCDContrast(1,7)", "meter.RequestContrast(1)", "tab.ShowContrast(7)"}},
        {"Wavelength",
         [](auto& d) { d.OnTabPanelEvent(kWavelengthChanged, 1064); },
         {"meter.SetWaveLength(1,1064)", "meter.GetWaveLength(1)", "tab.ShowWavelength(1064)"}},
        {"ClearFavourites",
         [](auto& d) { d.OnMenuCommand(kCmdClearFavouriteWavelengths); },
         {"meter.SetFiveFreqSetPoints(1,0,0)", "meter.SetFiveFreqSetPoints(1,1,0)",
          "meter.SetFiveFreqSetPoints(1,2,0)", "meter.SetFiveFreqSetPoints(1,3,0)",
          "meter.SetFiveFreqSetPoints(1,4,0)", "meter.GetFiveFreqSetPoints(1)",
          "tab.ShowFavouriteWavelengths(0,0,0,0,0)"}},
    };
    for (const Case& c : cases) {
        for (bool active : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (active ? " active" : " inactive"));
            Start(active);
            c.raise(panel);
            // Every command first asks whether unit 1 is active; when it is not, that query is the
            // whole log.
            Calls expected{"meter.DeviceActive(1)"};
            if (active) {
                expected.insert(expected.end(), c.whenActive.begin(), c.whenActive.end());
            }
            expected.insert(expected.end(), c.always.begin(), c.always.end());
            EXPECT_EQ(log.Entries(), expected) << log.Dump();
        }
    }
}

TEST_F(MeterCommandsTest, ClockIsSetToOneMomentASecondAhead) {
    struct Case {
        int year, month, day, hour, minute, second;
        Calls expected;
    };
    // SetRTD takes month, day and a two-digit year, and SetRTC takes hour, minute and second. At
    // 23:59:59, 28 Feb 2012 rolls to 29 Feb, and 31 Dec 2013 rolls to 1 Jan 14.
    const Case cases[] = {
        {2013, 3, 14, 14, 0, 0, {"meter.SetRTD(1,3,14,13)", "meter.SetRTC(1,14,0,1)"}},
        {2013, 3, 14, 10, 15, 59, {"meter.SetRTD(1,3,14,13)", "meter.SetRTC(1,10,16,0)"}},
        {2013, 3, 14, 23, 59, 59, {"meter.SetRTD(1,3,15,13)", "meter.SetRTC(1,0,0,0)"}},
        {2012, 2, 28, 23, 59, 59, {"meter.SetRTD(1,2,29,12)", "meter.SetRTC(1,0,0,0)"}},
        {2013, 12, 31, 23, 59, 59, {"meter.SetRTD(1,1,1,14)", "meter.SetRTC(1,0,0,0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Call("at", c.year, c.month, c.day, c.hour, c.minute, c.second));
        // Sent without asking whether the meter is active.
        Start(false);
        clock.Set(c.year, c.month, c.day, c.hour, c.minute, c.second);
        panel.OnMenuCommand(kCmdSetRtcToPcClock);
        EXPECT_EQ(log.Entries(), c.expected);
    }
}

TEST_F(MeterCommandsTest, ModeOptionSetsOrClearsItsBitsAndSendsTheWord) {
    struct Case {
        uint16_t mode;
        uint32_t on;
        uint32_t mask;
        uint16_t sent;
    };
    // On ORs the mask into the mode and off clears it: 0xFFFF with 0x8001 cleared is 0x7FFE, and
    // 0x0000 with it set is 0x8001.
    const Case cases[] = {
        {0x0002, 1, 0x0004, 0x0006}, {0x0002, 0, 0x0002, 0x0000}, {0x0006, 1, 0x0002, 0x0006},
        {0x0004, 0, 0x0002, 0x0004}, {0xFFFF, 0, 0x8001, 0x7FFE}, {0x0000, 1, 0x8001, 0x8001},
    };
    for (const Case& c : cases) {
        for (bool active : {true, false}) {
            SCOPED_TRACE(Call("mode", c.mode, c.on, c.mask, active));
            Start(active);
            panel.Parts().Meter().SetModeForTesting(c.mode);
            panel.OnTabPanelEvent(kModeOptionChanged, c.on, c.mask);
            // Whether or not the meter is active, SetMode with the new word is the only call, and
            // Mode() keeps that word.
            EXPECT_EQ(log.Entries(), Calls{Call("meter.SetMode", 1, c.sent)});
            EXPECT_EQ(panel.Parts().Meter().Mode(), c.sent);
        }
    }
}

}  // namespace
}  // namespace varden::testing
