// The light-source parts on their own: which unit a command goes to, and what each unit sends.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/source/iris_setting_dialog.h"
#include "core/source/light_sources.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/fake_instruments.h"
#include "support/scripted_shell.h"

namespace varden::testing {
namespace {

using Log = std::vector<std::string>;

// Both sources on fake drivers. One at a time: the fake drivers answer through one instance.
class LightSourcesTest : public ::testing::Test {
  protected:
    // Connects unit 0 of each source asked for, as discovery would, and clears the log.
    void Connect(bool lamp, bool led) {
        // Discover is called with 1 after attaching unit 0, where the first test calls it with 0
        // after detaching; the empty callback means nothing it reports reaches the log.
        if (lamp) {
            fake.lamp.Attach(0);
            sources.Lamp().Discover(1, [] {});
        }
        if (led) {
            fake.led.Attach(0);
            sources.Led().Discover(1, [] {});
        }
        // Attach and discovery calls are dropped, so each expected list starts with the command
        // under test.
        log.Clear();
    }

    // Every fake writes into this one log, so a test compares the interleaved order of driver,
    // shell and clock calls as a single list.
    CallLog log;
    FakeInstruments fake{log};
    ScriptedShell shell{log};
    FakeClock clock{log};
    // Members are initialized in declaration order, so both tables must stay declared above
    // sources, which is built from them.
    LampApi lampTable = fake.LampTable();
    LedApi ledTable = fake.LedTable();
    LightSources sources{lampTable, ledTable, shell};
};

// The call lists show the order of the check: with both sources attached only the lamp is asked,
// and the LED is asked only after the lamp stays silent.
TEST_F(LightSourcesTest, ACommandGoesToTheLampFirstAndToTheLedOnlyWithoutIt) {
    struct Case {
        const char* name;
        bool lamp;
        bool led;
        LightSource expected;
        Log calls;
    };
    const Case cases[] = {
        {"both", true, true, LightSource::Lamp, {"lamp.DeviceActive(0)", "lamp.OpenShutter(0)"}},
        {"LED alone",
         false,
         true,
         LightSource::Led,
         {"lamp.DeviceActive(0)", "led.DeviceActive(0)", "led.OpenShutter(0)"}},
        {"neither",
         false,
         false,
         LightSource::None,
         {"lamp.DeviceActive(0)", "led.DeviceActive(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Detaching both fakes and discovering each source again with 0 undoes the previous case's
        // Connect, so every case starts from nothing connected.
        fake.lamp.Detach(0);
        fake.led.Detach(0);
        sources.Lamp().Discover(0, [] {});
        sources.Led().Discover(0, [] {});
        Connect(c.lamp, c.led);
        // With neither source answering, Answering gives None and Unit(None) gives null, so the
        // "neither" case logs only the two DeviceActive questions and no shutter call.
        const LightSource answering = sources.Answering();
        EXPECT_EQ(answering, c.expected);
        if (LightSourceUnit* unit = sources.Unit(answering)) {
            unit->SetShutter(true);
        }
        EXPECT_EQ(log.Take(), c.calls);  // and no message: nothing connected is silent
    }
}

TEST_F(LightSourcesTest, ASilentSourceIsToldOfAndGetsNothing) {
    Connect(true, false);
    // The unit stays attached but reports inactive, which is how a discovered source that stopped
    // answering is simulated.
    fake.lamp[0].active = 0;
    EXPECT_EQ(sources.AnsweringUnit(), nullptr);
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}),
              Log{"shell.ShowMessage(The light source is not answering; nothing was "
                  "sent.|Light Source)"});

    // A source that went away while the operator answered a prompt gets nothing either.
    log.Clear();
    // StillActiveAfterPrompt asks the named source again and reports the loss with its own "no
    // longer connected" text, not the "not answering" text above.
    EXPECT_FALSE(sources.StillActiveAfterPrompt(LightSource::Lamp));
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}),
              Log{"shell.ShowMessage(The light source is no longer connected; nothing was "
                  "sent.|Light Source)"});
    // Once the fake answers again, the same check passes.
    fake.lamp[0].active = 1;
    EXPECT_TRUE(sources.StillActiveAfterPrompt(LightSource::Lamp));
}

// What each unit sends where the two libraries are driven differently.
TEST_F(LightSourcesTest, EachUnitSendsItsOwnSequence) {
    // Each command runs once on the lamp unit and once on the LED unit, and lamp and led hold the
    // log expected from each.
    struct Case {
        const char* name;
        std::function<void(LightSourceUnit&, Clock&)> command;
        Log lamp;
        Log led;
    };
    const Case cases[] = {
        {"release the front panel",
         [](LightSourceUnit& unit, Clock&) { unit.UnlockFrontPanel(); },
         {"lamp.UnlockFrontPanel(0)", "lamp.DisableShutterControl(0)", "lamp.SendDisConnect(0)"},
         {"led.UnlockFrontPanel(0)", "led.DisableShutterControl(0)"}},
        {"begin a capture",
         [](LightSourceUnit& unit, Clock&) { unit.BeginCapture(); },
         {"lamp.SendConnect(0)", "lamp.EnablePCShutterControl(0)", "lamp.OpenShutter(0)"},
         {"led.SendConnect(0)", "led.OpenShutter(0)"}},
        {"level 0: the LED closes its shutter at its lowest level",
         [](LightSourceUnit& unit, Clock&) { unit.DriveToLevel(0); },
         {"lamp.SetPercentageLevel(0,0)"},
         {"led.CloseShutter(0)", "led.SetPercentageLevel(0,1)"}},
        {"a level after 0 opens the LED's closed shutter first",
         [](LightSourceUnit& unit, Clock&) { unit.DriveToLevel(40); },
         {"lamp.SetPercentageLevel(0,40)"},
         {"led.OpenShutter(0)", "led.SetPercentageLevel(0,40)"}},
        {"end a capture",
         [](LightSourceUnit& unit, Clock&) { unit.EndCapture(); },
         {"lamp.CloseShutter(0)", "lamp.SetPercentageLevel(0,0)", "lamp.DisableShutterControl(0)",
          "lamp.DisconnectPC(0)"},
         {"led.CloseShutter(0)", "led.SetPercentageLevel(0,1)", "led.DisableShutterControl(0)"}},
        {"hand back at shutdown: the lamp with its pauses",
         [](LightSourceUnit& unit, Clock& clock) { unit.HandBack(clock); },
         {"lamp.DisableShutterControl(0)", "lamp.UpdateData()", "clock.SleepMs(30)",
          "lamp.DisconnectPC(0)", "lamp.UpdateData()", "clock.SleepMs(30)", "lamp.UpdateData()",
          "clock.SleepMs(30)"},
         {"led.DisableShutterControl(0)", "led.DisconnectPC(0)"}},
    };
    // Connecting once keeps unit state across cases, so the level-40 case relies on the level-0
    // case before it having closed the LED shutter; reordering the table changes what the LED
    // sends.
    Connect(true, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is taken between the two units, so a call made by the wrong unit shows up in the
        // other list.
        c.command(sources.Lamp(), clock);
        EXPECT_EQ(log.Take(), c.lamp);
        c.command(sources.Led(), clock);
        EXPECT_EQ(log.Take(), c.led);
    }
}

TEST_F(LightSourcesTest, TheLedKeepsAnOpenShutterAndTakesNoPowerSetting) {
    Connect(false, true);
    // With the shutter marked open, DriveToLevel sends only the level, unlike the table case where
    // a closed shutter was opened first.
    sources.Led().StatusForTesting().shutterOpen = 1;
    sources.Led().DriveToLevel(40);
    EXPECT_EQ(log.Take(), Log{"led.SetPercentageLevel(0,40)"});

    // Calibrated, the LED holds its level itself; the lamp takes the power instead.
    IrisSettingDialog dialog;
    dialog.percentage = 30;
    dialog.power = 250;
    // With calibrationHours 5 the LED sends nothing. With 0 it takes the percentage, 30. The lamp
    // with 5 hours sends the power, 250, and not the percentage.
    sources.Led().StatusForTesting().calibrationHours = 5;
    sources.Led().ApplyIrisSettingDialog(dialog);
    EXPECT_EQ(log.Take(), Log{});
    sources.Led().StatusForTesting().calibrationHours = 0;
    sources.Led().ApplyIrisSettingDialog(dialog);
    EXPECT_EQ(log.Take(), Log{"led.SetPercentageLevel(0,30)"});
    sources.Lamp().StatusForTesting().calibrationHours = 5;
    sources.Lamp().ApplyIrisSettingDialog(dialog);
    EXPECT_EQ(log.Take(), Log{"lamp.SetOutputPower(0,250)"});
}

}  // namespace
}  // namespace varden::testing
