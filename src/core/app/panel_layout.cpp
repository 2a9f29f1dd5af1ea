#include "core/app/panel_layout.h"

#include "core/app/bitmap_canvas.h"
#include "core/app/window_layout.h"
#include "core/controls/command_ids.h"

namespace varden {

namespace {

// The window metrics are read again while the caption height comes back as nonsense.
constexpr int kImplausibleCaptionHeight = 10000;

constexpr int kButtonPanelTop = 212;
constexpr Rect kTabPanelRect{7, 12, 7 + 354, 12 + 190};
constexpr Rect kStripChartRect{50, 15, 50 + 280, 15 + 130};

}  // namespace

void PanelLayout::Arrange() {
    int captionHeight = shell_.CaptionHeight();
    int menuHeight = shell_.MenuBarHeight();
    while (captionHeight > kImplausibleCaptionHeight) {
        captionHeight = shell_.CaptionHeight();
        menuHeight = shell_.MenuBarHeight();
    }
    const int captionAndMenu = captionHeight + menuHeight;
    tabPanel_.SetCaptionHeight(static_cast<uint16_t>(captionAndMenu));
    if (captionAndMenu > kDesignedCaptionAndMenu) {
        captionExtra_ = captionAndMenu - kDesignedCaptionAndMenu;
        const Rect window = shell_.WindowRect();
        shell_.SetWindowSize(window.Width(), window.Height() + captionExtra_);
    } else {
        captionExtra_ = 0;
    }

    sourceSectionShown_ = true;
    tabSectionShown_ = true;
    barBitmap_ = shell_.LoadBitmap(kBitmapBar);
    expandBitmap_ = shell_.LoadBitmap(kBitmapExpand);
    collapseBitmap_ = shell_.LoadBitmap(kBitmapCollapse);
    backgroundBitmap_ = shell_.LoadBitmap(kBitmapBackground);
    if (backgroundBitmap_) {
        backgroundWidth_ = backgroundBitmap_->width;
        contentHeight_ = backgroundBitmap_->height + 147;
    }
    ResizeToLayout();

    buttonPanelRect_ = shell_.ChildRect(ChildWindow::ButtonPanel);
    buttonPanelRect_.top = kButtonPanelTop + captionExtra_;
    buttonPanelRect_.bottom = buttonPanelRect_.top + kButtonPanelHeight;
    shell_.MoveChild(ChildWindow::ButtonPanel, buttonPanelRect_, true);
    shell_.MoveChild(ChildWindow::TabPanel, kTabPanelRect, true);

    statusBarRect_ = shell_.WindowRect();
    statusBarRect_.top = statusBarRect_.bottom - kStatusBarHeight;
    const int w = statusBarRect_.Width();
    shell_.CreateStatusBar(statusBarRect_,
                           {2 * w / 5, 2 * w / 5 + w / 5, 2 * w / 5 + 2 * (w / 5), w - 1});
}

void PanelLayout::PlaceStripChart() {
    shell_.MoveChild(ChildWindow::StripChart, kStripChartRect, true);
    shell_.ShowChild(ChildWindow::StripChart, false);
    shell_.ParentStripChartToTabPanel();
}

bool PanelLayout::PaintBackground(BitmapCanvas& canvas) {
    // Until all three libraries are bound the window is on its way to closing.
    if (!drivers_.AllBound()) {
        return false;
    }
    const bool erased = canvas.FillBackground();
    if (!backgroundBitmap_) {
        return erased;
    }
    shell_.MoveChild(ChildWindow::StatusBar, statusBarRect_, false);

    // The pictures are centred on the client area; a narrower one pushes them off its left edge.
    const int x0 = (shell_.ClientRect().Width() - backgroundWidth_) / 2;
    const int lowerBarY = tabSectionShown_ ? kLowerBarYBelowTabs : kLowerBarYAlone;
    auto draw = [&](const std::optional<Size>& bitmap, int resourceId, int x, int y) {
        if (bitmap) {
            canvas.DrawBitmap(resourceId, x, y);
        }
    };
    // Later copies overwrite earlier ones, so each bar gets its buttons on top.
    if (tabSectionShown_) {
        draw(backgroundBitmap_, kBitmapBackground, x0, kBackgroundY);
    }
    draw(barBitmap_, kBitmapBar, x0, lowerBarY);
    draw(barBitmap_, kBitmapBar, x0, kUpperBarY);
    draw(collapseBitmap_, kBitmapCollapse, x0 + kCollapseButtonX, lowerBarY);
    draw(collapseBitmap_, kBitmapCollapse, x0 + kCollapseButtonX, kUpperBarY);
    draw(expandBitmap_, kBitmapExpand, x0 + kExpandButtonX, lowerBarY);
    draw(expandBitmap_, kBitmapExpand, x0 + kExpandButtonX, kUpperBarY);
    return erased;
}

void PanelLayout::OnResized() {
    if (backgroundBitmap_) {
        shell_.InvalidateAll();
    }
}

void PanelLayout::OnClick(int x, int y) {
    switch (HeaderClickAt(x, y, tabSectionShown_, sourceSectionShown_)) {
        case HeaderClick::ShowSource:
            sourceSectionShown_ = true;
            ApplyLayout(false);
            break;
        case HeaderClick::HideSource:
            sourceSectionShown_ = false;
            ApplyLayout(false);
            break;
        case HeaderClick::ShowTabs:
            tabSectionShown_ = true;
            ApplyLayout(true);
            break;
        case HeaderClick::HideTabs:
            tabSectionShown_ = false;
            ApplyLayout(true);
            break;
        case HeaderClick::None: break;
    }
    shell_.ShowChild(ChildWindow::StatusBar, sourceSectionShown_);
}

void PanelLayout::ApplyLayout(bool tabSectionChanged) {
    const WindowLayout layout =
        LayoutFor(tabSectionShown_, sourceSectionShown_, captionExtra_, backgroundWidth_);
    contentHeight_ = layout.contentHeight;
    if (sourceSectionShown_) {
        statusBarRect_ = layout.statusBarRect;
    }
    ResizeToLayout();
    if (tabSectionChanged) {
        // The button panel keeps the left edge and width it was given at start.
        buttonPanelRect_.top = layout.buttonPanelTop;
        buttonPanelRect_.bottom = layout.buttonPanelTop + kButtonPanelHeight;
        shell_.MoveChild(ChildWindow::ButtonPanel, buttonPanelRect_, true);
        shell_.ShowChild(ChildWindow::TabPanel, layout.tabPanelShown);
    } else {
        // A collapsed button panel lies below the client area, out of sight: it must not take
        // the focus or answer keys there.
        shell_.ShowChild(ChildWindow::ButtonPanel, sourceSectionShown_);
    }
    shell_.RepaintBackground();
}

void PanelLayout::ResizeToLayout() {
    // Without the background picture the window keeps whatever size it has.
    if (backgroundBitmap_) {
        shell_.SetWindowSize(backgroundWidth_ + kWindowFrameWidth,
                             contentHeight_ + kNonContentHeight + captionExtra_);
    }
}

}  // namespace varden
