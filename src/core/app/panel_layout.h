#pragma once

#include <cstdint>
#include <optional>

#include "core/controls/tab_panel.h"
#include "core/drivers/driver_libraries.h"
#include "core/platform/geometry.h"
#include "core/platform/shell.h"

namespace varden {

class BitmapCanvas;

// The main window's layout: its pictures, the two collapsible sections and where the child
// windows and the status bar sit. Painting, sizing and the header-bar clicks come here.
class PanelLayout {
  public:
    // `drivers` tells whether the window is on its way to closing (a library not bound).
    PanelLayout(Shell& shell, TabPanel& tabPanel, const DriverLibraries& drivers)
        : shell_(shell), tabPanel_(tabPanel), drivers_(drivers) {}

    // At start: fits the window to the caption's height, loads the pictures, sizes the window
    // and places the button panel, the tab panel and the status bar.
    void Arrange();
    // Places the strip chart on the tab panel, hidden until its page is shown.
    void PlaceStripChart();
    // Draws the background; returns whether it was erased.
    bool PaintBackground(BitmapCanvas& canvas);
    void OnResized();
    // A click in the client area: the header bars' buttons show and hide the sections.
    void OnClick(int x, int y);

    bool TabSectionShown() const { return tabSectionShown_; }
    bool SourceSectionShown() const { return sourceSectionShown_; }
    // Sets the section flags only, as a window restored from the profile starts.
    void SetSectionsShown(bool tabs, bool source) {
        tabSectionShown_ = tabs;
        sourceSectionShown_ = source;
    }
    int32_t ShownContentHeight() const { return contentHeight_; }
    int32_t ShownBackgroundWidth() const { return backgroundWidth_; }
    const Rect& StatusBarRect() const { return statusBarRect_; }
    // Height the window's caption takes beyond the usual one.
    int32_t CaptionExtra() const { return captionExtra_; }
    bool BackgroundLoaded() const { return backgroundBitmap_.has_value(); }

  private:
    void ResizeToLayout();
    // Brings the window to the layout of the current section flags after a header click.
    void ApplyLayout(bool tabSectionChanged);

    Shell& shell_;
    TabPanel& tabPanel_;
    const DriverLibraries& drivers_;
    // A bitmap member holds the bitmap's size once it is loaded.
    std::optional<Size> backgroundBitmap_;
    std::optional<Size> barBitmap_;
    std::optional<Size> expandBitmap_;
    std::optional<Size> collapseBitmap_;
    int32_t backgroundWidth_ = 370;
    int32_t contentHeight_ = 340;
    bool tabSectionShown_ = true;
    bool sourceSectionShown_ = true;
    Rect buttonPanelRect_;
    Rect statusBarRect_;
    int32_t captionExtra_ = 0;
};

}  // namespace varden
