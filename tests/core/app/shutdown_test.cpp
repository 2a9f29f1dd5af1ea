/*
 * Checks what the panel sends to each instrument library while it shuts down, which happens in the
 * controller's destructor. Each test arranges devices in a harness, the log is cleared so only
 * shutdown calls remain, and the optional holding the panel is reset to end it. The expected lists
 * fix both the order of calls and the clock pauses between them.
 */
#include <gtest/gtest.h>

#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

// Shutdown runs in the controller's destructor, so each case owns a controller it can end.
struct ShutdownHarness {
    // The log and the fakes are declared before the panel, so they are built first and outlive it;
    // the panel's environment refers to them until the panel is reset.
    CallLog log;
    FakeInstruments fake{log};
    RecordingTabPanel tab{log};
    RecordingButtonPanel buttons{log};
    RecordingStripChart chart{log};
    ScriptedShell shell{log};
    FakeClock clock{log};
    MemoryProfileStore profile{log};
    FakeLibraryLoader loader{log, fake};
    // Kept in an optional so a test can run the destructor at a moment it chooses, while the log
    // is still there to read.
    std::optional<ControlPanel> panel{
        std::in_place, ControlPanelEnvironment{shell, profile, clock, loader, tab, buttons, chart}};
};

std::vector<std::string> ShutdownCalls(const std::function<void(ShutdownHarness&)>& arrange) {
    ShutdownHarness harness;
    arrange(harness);
    // Clearing here drops everything set-up produced, so the returned entries are only what the
    // destructor caused.
    harness.log.Clear();
    harness.panel.reset();
    return harness.log.Entries();
}

TEST(ShutdownTest, LampIsReleasedWithThreePauses) {
    auto calls = ShutdownCalls([](ShutdownHarness& h) {
        h.fake.lamp.Attach(2);
        h.fake.InstallInto(*h.panel);
        h.panel->Parts().Drivers().SetBoundForTesting(true, true, false);
        h.panel->Parts().Lamp().UseUnitForTesting(2);
    });
    // The lamp gets three UpdateData calls, each followed by a 30 ms sleep through the fake clock;
    // the LED unit 0 query comes after the lamp is done.
    EXPECT_EQ(calls,
              (std::vector<std::string>{
                  "lamp.DeviceActive(2)", "lamp.DisableShutterControl(2)", "lamp.UpdateData()",
                  "clock.SleepMs(30)", "lamp.DisconnectPC(2)", "lamp.UpdateData()",
                  "clock.SleepMs(30)", "lamp.UpdateData()", "clock.SleepMs(30)"}));
}

TEST(ShutdownTest, LedIsReleasedWithExactlyTwoCalls) {
    auto calls = ShutdownCalls([](ShutdownHarness& h) {
        h.fake.led.Attach(1);
        h.fake.InstallInto(*h.panel);
        h.panel->Parts().Led().UseUnitForTesting(1);
    });
    // The LED gets only its disable and disconnect, with no refresh and no pause; unit 0 of the
    // lamp is still asked first and, being inactive, gets nothing more.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"lamp.DeviceActive(0)", "led.DeviceActive(1)",
                                        "led.DisableShutterControl(1)", "led.DisconnectPC(1)"}));
}

TEST(ShutdownTest, InactiveSourcesAndTheMeterReceiveNothing) {
    auto calls = ShutdownCalls([](ShutdownHarness& h) {
        h.fake.meter.Attach(0);
        h.fake.InstallInto(*h.panel);
    });
    // An attached meter gets no call at shutdown; only the two sources are asked whether unit 0 is
    // active.
    EXPECT_EQ(calls, (std::vector<std::string>{"lamp.DeviceActive(0)", "led.DeviceActive(0)"}));
}

TEST(ShutdownTest, BoundLampIsStillReleasedAfterTheLedLibraryFailed) {
    auto calls = ShutdownCalls([](ShutdownHarness& h) {
        h.fake.lamp.Attach(0);
        // Without this file the LED library fails during Start, so start-up asks to close with the
        // lamp and meter already bound.
        h.loader.files.erase("Tarsa-Comm.dll");
        h.panel->Start();
        EXPECT_TRUE(h.shell.closeRequested);
        EXPECT_FALSE(h.panel->Parts().Drivers().LedBound());
    });
    EXPECT_EQ(calls.front(), "lamp.DeviceActive(0)");
    // The lamp bound before the failure is disconnected exactly once, and no call starting with
    // "led." is made for the library that never bound.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "lamp.DisconnectPC(0)"), 1);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("led.", 0) == 0; }),
              0);
}

}  // namespace
}  // namespace varden::testing
