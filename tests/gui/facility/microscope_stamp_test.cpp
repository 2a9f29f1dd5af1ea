// The microscope a run is stamped with in the window: the one its light source was last used
// on, shown below the panel, and kept in the store from the start of the run.
#include <gtest/gtest.h>

#include "gui/facility/facility_profile.h"
#include "gui/facility/microscope_choice.h"
#include "gui/facility/microscope_line.h"
#include "gui/store/panel_store.h"
#include "gui/window_harness.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

TEST(MicroscopeStampTest, ASourceLastUsedOnAMicroscopeStampsItsRunsWithIt) {
    TempFolder temp;
    WindowHarness h;
    h.profile.WriteString(kFacilitySection, kFacilityMicroscopeKey, "scope-1");
    h.profile.WriteString(kFacilitySection, "Microscope of lamp 4711", "scope-3");
    const std::string path = temp / "measurements.sqlite";
    PanelStore store(h.clock, path);
    ASSERT_TRUE(store.Usable()) << store.Notice();
    MicroscopeChoice choice(h.profile);
    store.Store()->OnRunBegins([&choice](RunInfo& info) { choice.Stamp(info); });
    h.panel.SetJournal(store.Journal());
    auto* line = new MicroscopeLine(
        choice, [&h] { return MicroscopeLine::ConnectedSource(h.panel.Parts().Sources()); });
    h.window.AddLineBelowPanel(line);
    EXPECT_EQ(line->text(), "Microscope: scope-1");  // no source yet: the one set

    FakeSource& lamp = h.fake.lamp.Attach(0);
    lamp.serial = 4711;
    lamp.version = 12;
    lamp.statusExt[0] = 1;  // feedback on
    h.panel.Parts().Poll().Tick();
    line->Refresh();
    EXPECT_EQ(line->text(), "Microscope: scope-3");

    h.panel.Parts().Recording().OnStabilityCommand(0);
    ASSERT_TRUE(h.panel.Parts().Recorder().Recording());
    // A later change of the setting does not move the run.
    line->Rename("scope-9");
    h.panel.Parts().Recording().OnStabilityCommand(2);
    store.Store()->Flush();

    MeasurementStore read;
    ASSERT_TRUE(read.Open(path, h.clock));
    const std::vector<StoredRun> runs = read.UnexportedRuns();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].info.microscope, "scope-3");
    EXPECT_EQ(runs[0].info.sourceSerial, "4711");
    EXPECT_EQ(runs[0].info.sourceVersion, "12");
    // The click named the microscope for this lamp from here on.
    EXPECT_EQ(line->text(), "Microscope: scope-9");
    EXPECT_EQ(choice.For("lamp", "4711"), "scope-9");
}

}  // namespace
}  // namespace varden::testing
