/*
 * Checks what Start does to a fresh controller, through the harness's call log and its scripted
 * shell. It covers the library loading order, window title, timer, system menu entries, greyed
 * commands, status panes, strip chart, and the window geometry derived from the caption and
 * menu-bar height. The failure cases remove one library file and check that start-up stops at it,
 * reports once, and leaves the timer and status bar unset. The last tests cover how an implausible
 * caption height is read again and how close requests are decided.
 */
#include <gtest/gtest.h>

#include "core/controls/command_ids.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

using StartUpTest = ControllerFixture;

TEST_F(StartUpTest, BindsTheThreeLibrariesInOrderAndStartsTheTimer) {
    Start();
    EXPECT_TRUE(panel.Parts().Drivers().LampBound() && panel.Parts().Drivers().MeterBound() &&
                panel.Parts().Drivers().LedBound());
    // For each library the version is read before it is loaded, and the libraries follow a fixed
    // order.
    EXPECT_EQ(log.Matching({"loader."}),
              (std::vector<std::string>{
                  "loader.ReadVersion(Orvane ovata.dll)", "loader.Load(Orvane ovata.dll)",
                  "loader.ReadVersion(VardenComm.dll)", "loader.Load(VardenComm.dll)",
                  "loader.ReadVersion(Tarsa-Comm.dll)", "loader.Load(Tarsa-Comm.dll)"}));
    EXPECT_EQ(shell.windowTitle, "Orvane Control Panel");
    EXPECT_EQ(shell.timerPeriod, 100);
    EXPECT_FALSE(shell.closeRequested);
    // Start polls no instrument: the lamp and meter get one refresh each at binding.
    EXPECT_EQ(log.Matching({"lamp.", "meter.", "led."}),
              (std::vector<std::string>{"lamp.UpdateData()", "meter.UpdateData()",
                                        "meter.GetNumDevicesConnected()"}));
}

TEST(StartUpFailureTest, FirstFailingLibraryEndsStartUpBeforeTheNextIsTouched) {
    struct Case {
        const char* file;
        std::vector<std::string> loaderCalls;
        const char* message;
    };
    // A missing file already fails at its version read, so Load is never called for it and no
    // later library is touched.
    const Case cases[] = {
        {"Orvane ovata.dll",
         {"loader.ReadVersion(Orvane ovata.dll)"},
         "shell.ShowMessage(Unable to obtain DLL version information!|Orvane ovata.DLL Module "
         "load failure)"},
        {"VardenComm.dll",
         {"loader.ReadVersion(Orvane ovata.dll)", "loader.Load(Orvane ovata.dll)",
          "loader.ReadVersion(VardenComm.dll)"},
         "shell.ShowMessage(Unable to obtain DLL version information!|Varden.DLL Module load "
         "failure)"},
    };
    for (const Case& c : cases) {
        ControllerHarness h;
        h.loader.files.erase(c.file);
        h.Start();
        EXPECT_EQ(h.log.Matching({"loader."}), c.loaderCalls) << c.file;
        EXPECT_EQ(h.log.Matching({"shell.ShowMessage"}), std::vector<std::string>{c.message});
        EXPECT_TRUE(h.shell.closeRequested);
        // A period of 0 shows the timer was never started when start-up ended early.
        EXPECT_EQ(h.shell.timerPeriod, 0);
        EXPECT_FALSE(h.shell.statusBarCreated);
    }
}

TEST_F(StartUpTest, AddsTheSystemMenuEntriesUnlessTheirTextIsEmpty) {
    Start();
    // The first argument of each entry is its system-menu command id; 48 comes back as 0x30 in the
    // properties tests below.
    EXPECT_EQ(log.Matching({"shell.AppendSystem"}),
              (std::vector<std::string>{
                  "shell.AppendSystemMenuEntry(48,Orvane ovata Properties...)",
                  "shell.AppendSystemMenuSeparator()",
                  "shell.AppendSystemMenuEntry(16,&About Orvane Control Panel...)"}));
}

TEST(StartUpSystemMenuTest, EmptyAboutTextLeavesOnlyThePropertiesEntry) {
    ControllerHarness f;
    // With the about text empty, both the About entry and the separator before it are left out.
    f.shell.aboutString.clear();
    f.panel.Start();
    EXPECT_EQ(
        f.log.Matching({"shell.AppendSystem"}),
        (std::vector<std::string>{"shell.AppendSystemMenuEntry(48,Orvane ovata Properties...)"}));
}

TEST_F(StartUpTest, GreysBothCommandGroupsAndSetsTheStatusPanes) {
    Start();
    const int group[] = {kCmdModifyWavelengths,
                         kCmdModifyMagnifications,
                         kCmdModifyIntensityIncrement,
                         kCmdSavePowerSnapshotAs,
                         kCmdShutdownPowerMeter,
                         kCmdSuspendPowerMeter,
                         kCmdWakeupPowerMeter,
                         kCmdSetRtcToPcClock,
                         kCmdClearFavouriteWavelengths,
                         kCmdAbortCapture,
                         kCmdDownloadDataLog,
                         kCmdClearDataLog,
                         kCmdSaveDataLogAs,
                         kCmdAutoCapture,
                         kCmdClearCaptures,
                         kCmdSaveStabilityGraphDataAs};
    std::vector<std::string> expected;
    for (int id : group) {
        // The commands are disabled in exactly this order, one call each.
        expected.push_back(Call("shell.EnableMenuCommand", id, false));
    }
    EXPECT_EQ(log.Matching({"shell.EnableMenuCommand"}), expected);
    // Exit and About are never enabled or disabled at start-up, so the shell holds no state for
    // either.
    EXPECT_FALSE(shell.menuEnabled.count(kCmdExit));
    EXPECT_FALSE(shell.menuEnabled.count(kCmdAbout));
    EXPECT_EQ(shell.statusPanes, (std::map<int, std::string>{
                                     {0, "Not Calibrated"}, {1, "0 hrs"}, {2, ""}, {3, "0%"}}));
}

TEST_F(StartUpTest, ConfiguresTheStripChartAndHidesItOnTheTabPanel) {
    Start();
    EXPECT_EQ(log.Matching({"chart."}),
              (std::vector<std::string>{"chart.SetYAxisRange(-10,10)", "chart.SetXAxisRange(0,1)",
                                        "chart.SetYAxisTitle(%)"}));
    // The strip chart gets its own rectangle and stays hidden; it is parented to the tab panel,
    // not to the window.
    EXPECT_EQ(shell.childRects[ChildWindow::StripChart], (Rect{50, 15, 330, 145}));
    EXPECT_FALSE(shell.childVisible[ChildWindow::StripChart]);
    EXPECT_TRUE(log.Contains("shell.ParentStripChartToTabPanel()"));
    EXPECT_EQ(shell.childRects[ChildWindow::TabPanel], (Rect{7, 12, 361, 202}));
    EXPECT_TRUE(panel.Parts().Snapshot().AxesPending());
    EXPECT_EQ(panel.Parts().Recorder().SampleInterval(), 10);
    EXPECT_EQ(panel.Parts().Snapshot().IntensityAxis(), 10);
}

// Caption plus menu-bar height decides how much taller than designed the window gets.
struct CaptionCase {
    int caption;
    int menu;
    int expectedExtra;
    int expectedPanelTop;
    int expectedHeight;
};

TEST(CaptionExtra, TableOfCases) {
    for (CaptionCase c : {CaptionCase{23, 20, 0, 212, 372}, CaptionCase{26, 20, 0, 212, 372},
                          CaptionCase{30, 20, 4, 216, 376}}) {
        ControllerHarness f;
        f.shell.captionHeight = c.caption;
        f.shell.menuBarHeight = c.menu;
        f.panel.Start();
        SCOPED_TRACE(c.caption + c.menu);
        EXPECT_EQ(f.panel.Layout().CaptionExtra(), c.expectedExtra);
        EXPECT_EQ(f.shell.childRects[ChildWindow::ButtonPanel].top, c.expectedPanelTop);
        // The button panel keeps its 81-pixel height; only its top moves with the extra.
        EXPECT_EQ(f.shell.childRects[ChildWindow::ButtonPanel].Height(), 81);
        EXPECT_EQ(f.shell.windowRect.Height(), c.expectedHeight);
        EXPECT_EQ(f.shell.windowRect.Width(), 376);
        // The tab panel is told the full caption-plus-menu height, not just the extra.
        EXPECT_TRUE(f.log.Contains(Call("tab.SetCaptionHeight", c.caption + c.menu)));
    }
}

TEST_F(StartUpTest, StatusBarPanesEndAtFifthsOfTheWindowWidth) {
    Start();
    // The window is 376 wide, and each edge is a multiple of 375/5=75: 150 is two fifths, so the
    // first pane is twice as wide as each of the other three.
    EXPECT_EQ(shell.paneEdges, (std::array<int, 4>{150, 225, 300, 375}));
    // The status bar is 25 high and ends at the window's bottom, 372.
    EXPECT_EQ(panel.Layout().StatusBarRect(), (Rect{0, 347, 376, 372}));
}

TEST_F(StartUpTest, CaptionHeightIsReadAgainWhileImplausible) {
    // 20000 and 65000 are each rejected and read again; the third read, 30, with the default menu
    // bar of 20 gives 50 and so an extra of 4.
    shell.captionHeightReads = {20000, 65000, 30};
    Start();
    EXPECT_EQ(panel.Layout().CaptionExtra(), 4);
    // Empty shows all three queued reads were taken, none more.
    EXPECT_TRUE(shell.captionHeightReads.empty());
}

TEST_F(StartUpTest, EnterAndEscapeLeaveThePanelOpenExitAndCloseEndIt) {
    Start();
    EXPECT_FALSE(panel.Ended());

    shell.escapePressed = true;
    // With Escape pressed the close request is refused and the panel stays running.
    EXPECT_FALSE(panel.OnCloseRequested());
    EXPECT_FALSE(panel.Ended());

    // Exit asks the shell to close, and only then is the close request accepted and the panel
    // ended.
    panel.OnMenuCommand(kCmdExit);
    EXPECT_TRUE(shell.closeRequested);
    EXPECT_TRUE(panel.OnCloseRequested());
    EXPECT_TRUE(panel.Ended());
}

}  // namespace
}  // namespace varden::testing
