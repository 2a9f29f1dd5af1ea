// The core on the simulated bench built as Windows DLLs: the program's own loader binds the
// three DLLs from the program's folder, and a poll tick reads the units through them.
#include <gtest/gtest.h>

#include "core/app/control_panel.h"
#include "core/drivers/library_locator.h"
#include "core/drivers/system_library_loader.h"
#include "sim/bench_control.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/memory_profile_store.h"
#include "support/recording_controls.h"
#include "support/scripted_shell.h"

namespace varden::testing {
namespace {

struct PanelOnBench {
    PanelOnBench() { bench_reset(); }

    CallLog log;
    ScriptedShell shell{log};
    MemoryProfileStore profile{log};
    FakeClock clock{log};
    RecordingTabPanel tab{log};
    RecordingButtonPanel buttons{log};
    RecordingStripChart chart{log};
    SystemLibraryLoader loader{std::vector<std::string>{ExecutableDirectory()}};
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, tab, buttons, chart}};
};

TEST(BenchPollTest, OneTickReadsTheBenchThroughTheDlls) {
    PanelOnBench p;
    p.panel.Start();
    EXPECT_TRUE(p.panel.Parts().Drivers().LampBound());
    EXPECT_TRUE(p.panel.Parts().Drivers().MeterBound());
    EXPECT_TRUE(p.panel.Parts().Drivers().LedBound());
    EXPECT_EQ(p.log.Matching({"shell.ShowMessage"}), std::vector<std::string>{});
    p.log.Clear();

    // The bench's default lamp: burning, 812 hours, shutter open; the meter reads its light.
    p.panel.Parts().Poll().Tick();
    EXPECT_TRUE(p.log.Contains("buttons.SetLampState(2)")) << p.log.Dump();
    EXPECT_TRUE(p.log.Contains("buttons.SetShutterState(1)"));
    EXPECT_TRUE(p.log.Contains("shell.SetStatusPaneText(1,812 hrs)"));
    const std::vector<std::string> power = p.log.Matching({"tab.ShowPower("});
    ASSERT_EQ(power.size(), 1u);
    EXPECT_NE(power.front(), "tab.ShowPower(0)");

    // A change made on the bench is what the next tick reads through the DLLs.
    ASSERT_EQ(bench_set(BENCH_LAMP, 0, "shutter_open", "no"), 1);
    p.log.Clear();
    p.panel.Parts().Poll().Tick();
    EXPECT_TRUE(p.log.Contains("buttons.SetShutterState(0)")) << p.log.Dump();
    p.panel.Parts().Drivers().SetBoundForTesting(false, false, false);  // no shutdown calls
}

}  // namespace
}  // namespace varden::testing
