/*
 * Tests the window's layout in three layers. LayoutFor and HeaderClickAt are pure functions giving
 * the geometry for each set of shown sections and the button a click hits. PanelLayout, reached
 * through the controller, applies those clicks to the shell's window and child windows. The
 * background is drawn on a recording canvas. The controller tests start the panel and clear the
 * log in SetUp, so each log holds only what the tested call did. The last tests open the About box
 * and the light-source properties from menu and system-menu commands.
 */
#include "core/app/window_layout.h"

#include <gtest/gtest.h>

#include "core/app/panel_layout.h"

#include "core/app/bitmap_canvas.h"
#include "core/controls/command_ids.h"
#include "core/source/light_source_information.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

// ---- The layout as a function of the section flags ----

TEST(WindowLayoutTest, FourLayouts) {
    struct Case {
        bool tabs;
        bool source;
        int captionExtra;
        WindowLayout expected;
    };
    // In every case the window height is content height plus 32 plus captionExtra, e.g.
    // 340+32+4=376 and 42+32+4=78. The pairs 203/212 with tabs and 11/20 without match the lower
    // bar's y and the button panel's top in the click and controller tests.
    const Case cases[] = {
        {true, true, 0, {340, {376, 372}, 203, 212, true, true, {0, 347, 376, 372}}},
        {true, false, 0, {234, {376, 266}, 203, 212, true, false, {}}},
        {false, true, 0, {149, {376, 181}, 11, 20, false, true, {0, 156, 376, 181}}},
        {false, false, 0, {42, {376, 74}, 11, 20, false, false, {}}},
        // A taller caption and menu bar make the window taller; nothing inside it moves.
        {true, true, 4, {340, {376, 376}, 203, 212, true, true, {0, 347, 376, 372}}},
        {false, false, 4, {42, {376, 78}, 11, 20, false, false, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tabs " << c.tabs << " source " << c.source
                                          << " captionExtra " << c.captionExtra);
        // 370 is the same background width the controller reports through ShownBackgroundWidth.
        EXPECT_EQ(LayoutFor(c.tabs, c.source, c.captionExtra, 370), c.expected);
    }
}

// ---- Which header button a click hits ----

TEST(HeaderClickTest, InclusiveRangesOnBothBars) {
    struct Case {
        bool tabs;
        bool source;
        int x;
        int y;
        HeaderClick expected;
    };
    // In these cases the collapse button covers x 346 to 360 and the expand button x 330 to 345,
    // both ends included, and each bar is 11 high (y 0 to 10, then 203 to 213). A click in a
    // button's range does something only if that button applies to the section's current state.
    const Case cases[] = {
        // Upper bar, both sections shown: only its collapse button does something.
        {true, true, 350, 5, HeaderClick::HideTabs},
        {true, true, 346, 0, HeaderClick::HideTabs},
        {true, true, 360, 10, HeaderClick::HideTabs},
        {true, true, 345, 5, HeaderClick::None},  // expand range: the tabs are already shown
        {true, true, 361, 5, HeaderClick::None},
        {true, true, 350, 11, HeaderClick::None},
        // Lower bar below the tabs at y 203 to 213.
        {true, true, 350, 205, HeaderClick::HideSource},
        {true, true, 346, 203, HeaderClick::HideSource},
        {true, true, 360, 213, HeaderClick::HideSource},
        {true, true, 350, 202, HeaderClick::None},
        {true, true, 350, 214, HeaderClick::None},
        {true, true, 361, 205, HeaderClick::None},
        {true, false, 335, 205, HeaderClick::ShowSource},
        {true, false, 330, 213, HeaderClick::ShowSource},
        {true, false, 345, 203, HeaderClick::ShowSource},
        {true, false, 329, 205, HeaderClick::None},
        {true, false, 346, 205, HeaderClick::None},  // collapse range: the source is hidden
        // With the tabs shown nothing lies at y 11 to 21.
        {true, false, 335, 15, HeaderClick::None},
        {true, true, 350, 15, HeaderClick::None},
        // Tabs hidden: the lower bar moves up to y 11 to 21.
        {false, true, 335, 5, HeaderClick::ShowTabs},
        {false, true, 345, 10, HeaderClick::ShowTabs},
        {false, true, 346, 5, HeaderClick::None},
        {false, true, 350, 15, HeaderClick::HideSource},
        {false, true, 350, 21, HeaderClick::HideSource},
        {false, true, 350, 22, HeaderClick::None},
        {false, true, 350, 205, HeaderClick::None},
        {false, false, 335, 11, HeaderClick::ShowSource},
        {false, false, 335, 0, HeaderClick::ShowTabs},
        {false, false, 350, 5, HeaderClick::None},
        {false, false, 350, 15, HeaderClick::None},
        // Left of the buttons, on the bar itself.
        {true, true, 100, 5, HeaderClick::None},
        {false, false, 100, 15, HeaderClick::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tabs " << c.tabs << " source " << c.source << " at ("
                                          << c.x << "," << c.y << ")");
        EXPECT_EQ(HeaderClickAt(c.x, c.y, c.tabs, c.source), c.expected);
    }
}

// ---- The controller applying clicks to the window ----

class WindowLayoutControllerTest : public ControllerFixture {
  protected:
    // Start is followed by a log clear, so each test sees only the calls made by its own clicks or
    // paints.
    void SetUp() override {
        Start();
        log.Clear();
    }

    Size WindowSize() { return {shell.windowRect.Width(), shell.windowRect.Height()}; }
    bool Visible(ChildWindow child) {
        auto found = shell.childVisible.find(child);
        // A child the shell never recorded as shown or hidden counts as visible, which is how
        // children start after Start.
        return found == shell.childVisible.end() || found->second;
    }
    int ButtonPanelTop() { return shell.childRects[ChildWindow::ButtonPanel].top; }
};

TEST_F(WindowLayoutControllerTest, StartsWithBothSectionsShown) {
    EXPECT_EQ(WindowSize(), (Size{376, 372}));
    EXPECT_TRUE(panel.Layout().TabSectionShown() && panel.Layout().SourceSectionShown());
    EXPECT_EQ(panel.Layout().ShownContentHeight(), 340);
    EXPECT_EQ(panel.Layout().ShownBackgroundWidth(), 370);
}

TEST_F(WindowLayoutControllerTest, EveryTransitionTakesTheLayoutOfItsNewState) {
    struct Case {
        bool tabs;
        bool source;
        int x;
        int y;
        bool tabsAfter;
        bool sourceAfter;
    };
    // Each of the four states is tried with each button that acts on it, giving the state after
    // the click.
    const Case cases[] = {
        {true, true, 350, 205, true, false},  {true, true, 350, 5, false, true},
        {true, false, 335, 205, true, true},  {true, false, 350, 5, false, false},
        {false, true, 350, 15, false, false}, {false, true, 335, 5, true, true},
        {false, false, 335, 15, false, true}, {false, false, 335, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tabs " << c.tabs << " source " << c.source
                                          << " click (" << c.x << "," << c.y << ")");
        // SetSectionsShown changes only the layout's flags, so the fake shell's child visibility
        // is set to match by hand.
        panel.Layout().SetSectionsShown(c.tabs, c.source);
        shell.childVisible[ChildWindow::TabPanel] = c.tabs;
        shell.childVisible[ChildWindow::ButtonPanel] = c.source;
        // -1 is a marker: a click that moves the button panel overwrites it, so it surviving shows
        // the panel didn't move.
        shell.childRects[ChildWindow::ButtonPanel].top = -1;
        panel.Layout().OnClick(c.x, c.y);

        const WindowLayout expected = LayoutFor(c.tabsAfter, c.sourceAfter, 0, 370);
        EXPECT_EQ(panel.Layout().TabSectionShown(), c.tabsAfter);
        EXPECT_EQ(panel.Layout().SourceSectionShown(), c.sourceAfter);
        EXPECT_EQ(panel.Layout().ShownContentHeight(), expected.contentHeight);
        EXPECT_EQ(WindowSize(), expected.window);
        EXPECT_EQ(Visible(ChildWindow::TabPanel), c.tabsAfter);
        EXPECT_EQ(Visible(ChildWindow::StatusBar), c.sourceAfter);
        EXPECT_EQ(Visible(ChildWindow::ButtonPanel), c.sourceAfter);
        if (c.tabs != c.tabsAfter) {
            EXPECT_EQ(ButtonPanelTop(), expected.buttonPanelTop);
        } else {
            EXPECT_EQ(ButtonPanelTop(), -1) << "the button panel moves only with the tabs";
        }
        if (c.sourceAfter) {
            EXPECT_EQ(panel.Layout().StatusBarRect(), expected.statusBarRect);
        }
    }
}

TEST_F(WindowLayoutControllerTest, CollapsingTheTabsResizesMovesThenRepaints) {
    panel.Layout().OnClick(350, 5);
    // Order matters: the window is resized, the button panel moved to top 20 (bottom 101, keeping
    // its 81 height), the tabs hidden, the background repainted, and the status bar shown last.
    EXPECT_EQ(log.Entries(),
              (std::vector<std::string>{"shell.SetWindowSize(376,181)",
                                        "shell.MoveChild(ButtonPanel,0 20 370 101,1)",
                                        "shell.ShowChild(TabPanel,0)", "shell.RepaintBackground()",
                                        "shell.ShowChild(StatusBar,1)"}));
    // The status bar follows the new window bottom, 181, keeping its 25 height.
    EXPECT_EQ(panel.Layout().StatusBarRect(), (Rect{0, 156, 376, 181}));

    log.Clear();
    panel.Layout().OnClick(335, 5);
    EXPECT_EQ(WindowSize(), (Size{376, 372}));
    EXPECT_TRUE(Visible(ChildWindow::TabPanel));
    EXPECT_EQ(ButtonPanelTop(), 212);
}

TEST_F(WindowLayoutControllerTest, ClicksOffTheButtonsOnlyReassertTheStatusBar) {
    // Each point misses every button that applies in the starting state: the expand range while
    // tabs show, past x 360, below the lower bar, the empty gap at y 11 to 21, and the bar left of
    // the buttons.
    for (auto [x, y] : {std::pair{345, 5}, {361, 5}, {361, 205}, {350, 214}, {335, 15}, {5, 5}}) {
        panel.Layout().OnClick(x, y);
    }
    // Once every status-bar re-show is removed nothing is left, so no click resized, moved or
    // repainted anything.
    EXPECT_EQ(log.Without({"shell.ShowChild(StatusBar,1)"}), std::vector<std::string>{});
    EXPECT_TRUE(panel.Layout().TabSectionShown() && panel.Layout().SourceSectionShown());
    EXPECT_EQ(WindowSize(), (Size{376, 372}));
}

TEST_F(WindowLayoutControllerTest, RoundTripEndsWithTheStatusBarAlongTheBottom) {
    panel.Layout().OnClick(350, 5);   // collapse the tabs
    panel.Layout().OnClick(350, 15);  // collapse the source
    // Both collapsed: content 42 plus 32 gives 74.
    EXPECT_EQ(WindowSize(), (Size{376, 74}));
    EXPECT_FALSE(Visible(ChildWindow::StatusBar));
    panel.Layout().OnClick(335, 5);    // expand the tabs
    panel.Layout().OnClick(335, 205);  // expand the source
    EXPECT_EQ(WindowSize(), (Size{376, 372}));
    EXPECT_TRUE(Visible(ChildWindow::StatusBar));
    EXPECT_TRUE(Visible(ChildWindow::TabPanel));
    EXPECT_EQ(ButtonPanelTop(), 212);
    EXPECT_EQ(panel.Layout().StatusBarRect(), (Rect{0, 347, 376, 372}));
}

TEST(WindowLayoutCaptionTest, TallerCaptionKeepsItsExtraAndTheFirstChangeMovesThePanelToTheTable) {
    ControllerHarness f;
    f.shell.captionHeight = 30;  // caption and menu 50 high: 4 more than designed
    f.panel.Start();
    EXPECT_EQ(f.shell.childRects[ChildWindow::ButtonPanel].top, 216);
    f.panel.Layout().OnClick(350, 5);
    // The extra of 4 is kept in the window size: 181+4=185 collapsed, 372+4=376 expanded. The
    // button panel, however, moves to the table's 212 instead of the 216 it started at.
    EXPECT_EQ(f.shell.windowRect.Height(), 185);
    f.panel.Layout().OnClick(335, 5);
    EXPECT_EQ(f.shell.windowRect.Height(), 376);
    EXPECT_EQ(f.shell.childRects[ChildWindow::ButtonPanel].top, 212);
}

// ---- Background drawing ----

// Records what the background drawing puts on the window.
class RecordingCanvas : public BitmapCanvas {
  public:
    bool FillBackground() override {
        draws.push_back("fill");
        // Lets a test choose what the default erase reports, which PaintBackground passes back.
        return fillResult;
    }
    void DrawBitmap(int resourceId, int x, int y) override {
        draws.push_back(Call("draw", resourceId, x, y));
    }

    bool fillResult = true;
    std::vector<std::string> draws;
};

using BackgroundTest = WindowLayoutControllerTest;

TEST_F(BackgroundTest, DrawsPictureBarsAndButtonsInOrder) {
    RecordingCanvas canvas;
    EXPECT_TRUE(panel.Layout().PaintBackground(canvas));
    // The fill comes first, then 129 at y 10, then each bar and button with the lower copy before
    // the upper one, buttons at the collapse and expand x of 345 and 330.
    EXPECT_EQ(canvas.draws,
              (std::vector<std::string>{"fill", "draw(129,0,10)", "draw(131,0,203)",
                                        "draw(131,0,0)", "draw(133,345,203)", "draw(133,345,0)",
                                        "draw(132,330,203)", "draw(132,330,0)"}));
    // Painting also places the status bar, recorded as a single MoveChild.
    EXPECT_EQ(log.Entries(),
              (std::vector<std::string>{"shell.MoveChild(StatusBar,0 347 376 372,0)"}));
}

TEST_F(BackgroundTest, TabsHiddenLeavesOutThePictureAndRaisesTheLowerBar) {
    panel.Layout().SetSectionsShown(false, panel.Layout().SourceSectionShown());
    RecordingCanvas canvas;
    panel.Layout().PaintBackground(canvas);
    // With the tabs hidden, 129 isn't drawn and the lower copies move up to y 11.
    EXPECT_EQ(canvas.draws, (std::vector<std::string>{"fill", "draw(131,0,11)", "draw(131,0,0)",
                                                      "draw(133,345,11)", "draw(133,345,0)",
                                                      "draw(132,330,11)", "draw(132,330,0)"}));
}

TEST_F(BackgroundTest, OffsetCentresOnTheClientAreaAndMayBeNegative) {
    // The client area is taken as the window's right edge minus 6. The cases fit an offset of
    // (client width - 370)/2 truncated toward zero: 366 gives -2, 374 gives 2, and 365 gives -5/2
    // = -2, not -3.
    for (auto [clientWidth, x0] : {std::pair{366, -2}, {365, -2}, {374, 2}}) {
        shell.windowRect.right = clientWidth + 6;
        RecordingCanvas canvas;
        panel.Layout().PaintBackground(canvas);
        ASSERT_EQ(canvas.draws.size(), 8u);
        // The offset shifts every draw alike, as the first picture and the last button show.
        EXPECT_EQ(canvas.draws[1], Call("draw", 129, x0, 10));
        EXPECT_EQ(canvas.draws[7], Call("draw", 132, x0 + 330, 0));
    }
}

TEST_F(BackgroundTest, ReturnsWhatTheDefaultEraseReturned) {
    RecordingCanvas canvas;
    canvas.fillResult = false;
    EXPECT_FALSE(panel.Layout().PaintBackground(canvas));
}

TEST_F(BackgroundTest, MissingSmallBitmapOnlySkipsItsCopies) {
    // The layout alone, started on a window whose expand button has no picture.
    shell.bitmaps.erase(kBitmapExpand);
    // A new layout is arranged after the erase; the fixture's was arranged in SetUp while the
    // bitmap still existed.
    PanelLayout layout(shell, tab, panel.Parts().Drivers());
    layout.Arrange();
    RecordingCanvas canvas;
    layout.PaintBackground(canvas);
    // Only the two copies at x 330 are missing, so a missing picture drops just its own draws and
    // nothing else.
    EXPECT_EQ(canvas.draws,
              (std::vector<std::string>{"fill", "draw(129,0,10)", "draw(131,0,203)",
                                        "draw(131,0,0)", "draw(133,345,203)", "draw(133,345,0)"}));
}

TEST_F(BackgroundTest, NothingIsDrawnUntilAllThreeLibrariesAreBound) {
    panel.Parts().Drivers().SetBoundForTesting(true, true, false);
    RecordingCanvas canvas;
    // With one library unbound, painting returns false without even filling, and the status bar
    // isn't placed either.
    EXPECT_FALSE(panel.Layout().PaintBackground(canvas));
    EXPECT_TRUE(canvas.draws.empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(BackgroundTest, SizeChangeRedrawsEverything) {
    panel.Layout().OnResized();
    EXPECT_EQ(log.Entries(), (std::vector<std::string>{"shell.InvalidateAll()"}));
}

// Without the background picture the window never changes size and draws nothing, but the
// sections still collapse and expand.
TEST(MissingBackgroundTest, SectionsStillToggleButTheWindowKeepsItsSize) {
    ControllerHarness f;
    f.shell.bitmaps.erase(kBitmapBackground);
    f.Start();
    EXPECT_FALSE(f.panel.Layout().BackgroundLoaded());
    f.log.Clear();

    RecordingCanvas canvas;
    // Painting still fills and reports success, but draws no picture.
    EXPECT_TRUE(f.panel.Layout().PaintBackground(canvas));
    EXPECT_EQ(canvas.draws, std::vector<std::string>{"fill"});
    f.panel.Layout().OnResized();

    f.panel.Layout().OnClick(350, 5);
    f.panel.Layout().OnClick(350, 15);
    EXPECT_FALSE(f.panel.Layout().TabSectionShown());
    EXPECT_FALSE(f.panel.Layout().SourceSectionShown());
    // Neither click resizes the window or invalidates it, yet the sections' flags change.
    EXPECT_EQ(f.log.Matching({"shell.SetWindowSize", "shell.InvalidateAll"}),
              std::vector<std::string>{});
    EXPECT_EQ(f.shell.windowRect.Height(), 372);
    // The button panel still moves up to 20 and the tabs and status bar are hidden, so toggling
    // works without the window changing size.
    EXPECT_EQ(f.shell.childRects[ChildWindow::ButtonPanel].top, 20);
    EXPECT_FALSE(f.shell.childVisible[ChildWindow::TabPanel]);
    EXPECT_FALSE(f.shell.childVisible[ChildWindow::StatusBar]);
}

// ---- About box and light-source properties ----

TEST_F(WindowLayoutControllerTest, SystemAndMenuCommandsOpenAboutAndProperties) {
    struct Case {
        bool menu;
        int id;
        bool handled;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> about{"shell.RunModal(AboutBox)"};
    const std::vector<std::string> properties{"lamp.GetInformation(0)",
                                              "shell.RunModal(LightSourceInformation)"};
    // The tested ids fit a range from 0x10 through 0x1F opening About, including 0x10 as the About
    // entry added at start-up. 0x30 is the 48 the properties entry was added with; 0x20 and 0x33
    // return false.
    const Case cases[] = {
        {true, kCmdAbout, true, about}, {false, 0x10, true, about},      {false, 0x13, true, about},
        {false, 0x1F, true, about},     {false, 0x30, true, properties}, {false, 0x20, false, {}},
        {false, 0x33, false, {}},       {false, 0xF020, false, {}},  // minimise: left to the window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        log.Clear();
        if (c.menu) {
            panel.OnMenuCommand(c.id);
        } else {
            EXPECT_EQ(panel.OnSystemMenuCommand(c.id), c.handled);
        }
        // Properties reads the lamp's information before the dialog opens, so the dialog shows
        // current values.
        EXPECT_EQ(log.Matching({"shell.RunModal", "lamp.GetInformation"}), c.calls);
    }
}

TEST_F(WindowLayoutControllerTest, PropertiesShowWhatTheLampLibraryFilledIn) {
    fake.lamp.Attach(2);
    fake.lamp[2].info.errorPackets = 4711;
    panel.Parts().Lamp().UseUnitForTesting(2);
    unsigned shown = 0;
    // The queued handler runs in place of the modal dialog, copying out the value the dialog was
    // given.
    shell.QueueDialog<LightSourceInformation>([&](LightSourceInformation& dialog) {
        shown = dialog.record.errorPackets;
        return DialogResult::Ok;
    });
    panel.OnSystemMenuCommand(kSysCmdProperties);
    // The information is read from unit 2, the lamp in use, not from unit 0.
    EXPECT_TRUE(log.Contains("lamp.GetInformation(2)"));
    EXPECT_EQ(shown, 4711u);
}

}  // namespace
}  // namespace varden::testing
