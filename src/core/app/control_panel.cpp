#include "core/app/control_panel.h"

#include <array>

#include "core/app/command_ids.h"
#include "core/app/window_layout.h"

namespace varden {

namespace {

// Commands enabled and greyed together, in the order they are switched.
constexpr std::array kPowerMeterGroup{
    kCmdModifyWavelengths,   kCmdModifyMagnifications, kCmdModifyIntensityIncrement,
    kCmdSavePowerSnapshotAs, kCmdShutdownPowerMeter,   kCmdSuspendPowerMeter,
    kCmdWakeupPowerMeter,    kCmdSetRtcToPcClock,      kCmdClearFavouriteWavelengths,
    kCmdAbortCapture,        kCmdDownloadDataLog,      kCmdClearDataLog,
    kCmdSaveDataLogAs,       kCmdAutoCapture,          kCmdClearCaptures,
};
constexpr std::array kLightSourceGroup{kCmdSaveStabilityGraphDataAs};

// The window metrics are read again while the caption height comes back as nonsense.
constexpr int kImplausibleCaptionHeight = 10000;

constexpr int kButtonPanelTop = 212;
constexpr Rect kTabPanelRect{7, 12, 7 + 354, 12 + 190};
constexpr Rect kStripChartRect{50, 15, 50 + 280, 15 + 130};

}  // namespace

ControlPanel::ControlPanel(const ControlPanelEnvironment& environment)
    : shell(environment.shell),
      profile(environment.profile),
      clock(environment.clock),
      tabPanel(environment.tabPanel),
      buttonPanel(environment.buttonPanel),
      stripChart(environment.stripChart),
      drivers_(environment.shell, environment.loader) {}

bool ControlPanel::OnInitDialog() {
    if (shell.HasSystemMenu()) {
        shell.AppendSystemMenuEntry(kSysCmdProperties, "Orvane ovata Properties...");
        std::string about = shell.LoadStringResource(kStringAboutEntry);
        if (!about.empty()) {
            shell.AppendSystemMenuSeparator();
            shell.AppendSystemMenuEntry(kSysCmdAbout, about);
        }
    }
    shell.SetWindowIcon();

    recorder_.Reset();
    drivers_.ForgetBound();

    // The libraries are bound in this order, each followed by its first steps; the first
    // failure closes the window.
    if (!drivers_.BindLamp()) {
        shell.PostCloseRequest();
        return true;
    }
    Lamp().ResetSelection();
    drivers_.Lamp().UpdateData();
    shell.SetWindowTitle("Orvane Control Panel");
    if (!drivers_.BindMeter()) {
        shell.PostCloseRequest();
        return true;
    }
    meter_.ResetSelection();
    drivers_.Meter().UpdateData();
    // Every active meter is set up; the highest active unit ends up selected.
    meter_.PrepareUnits(static_cast<uint16_t>(drivers_.Meter().GetNumDevicesConnected()));
    if (!drivers_.BindLed()) {
        shell.PostCloseRequest();
        return true;
    }
    Led().ResetSelection();

    int captionHeight = shell.CaptionHeight();
    int menuHeight = shell.MenuBarHeight();
    while (captionHeight > kImplausibleCaptionHeight) {
        captionHeight = shell.CaptionHeight();
        menuHeight = shell.MenuBarHeight();
    }
    const int captionAndMenu = captionHeight + menuHeight;
    tabPanel.SetCaptionHeight(static_cast<uint16_t>(captionAndMenu));
    if (captionAndMenu > kDesignedCaptionAndMenu) {
        captionExtra = captionAndMenu - kDesignedCaptionAndMenu;
        const Rect window = shell.WindowRect();
        shell.SetWindowSize(window.Width(), window.Height() + captionExtra);
    } else {
        captionExtra = 0;
    }

    sourceSectionShown = true;
    tabSectionShown = true;
    barBitmap = shell.LoadBitmap(kBitmapBar);
    expandBitmap = shell.LoadBitmap(kBitmapExpand);
    collapseBitmap = shell.LoadBitmap(kBitmapCollapse);
    backgroundBitmap = shell.LoadBitmap(kBitmapBackground);
    if (backgroundBitmap) {
        backgroundWidth = backgroundBitmap->width;
        contentHeight = backgroundBitmap->height + 147;
    }
    ResizeToLayout();

    buttonPanelRect = shell.ChildRect(ChildWindow::ButtonPanel);
    buttonPanelRect.top = kButtonPanelTop + captionExtra;
    buttonPanelRect.bottom = buttonPanelRect.top + kButtonPanelHeight;
    shell.MoveChild(ChildWindow::ButtonPanel, buttonPanelRect, true);
    shell.MoveChild(ChildWindow::TabPanel, kTabPanelRect, true);

    statusBarRect = shell.WindowRect();
    statusBarRect.top = statusBarRect.bottom - kStatusBarHeight;
    const int w = statusBarRect.Width();
    shell.CreateStatusBar(statusBarRect,
                          {2 * w / 5, 2 * w / 5 + w / 5, 2 * w / 5 + 2 * (w / 5), w - 1});
    shell.SetStatusPaneText(0, "Not Calibrated");
    shell.SetStatusPaneText(1, "0 hrs");
    shell.SetStatusPaneText(2, "");
    shell.SetStatusPaneText(3, "0%");

    shell.StartTimer(kPollTimerId, kPollPeriodMs);

    shell.MoveChild(ChildWindow::StripChart, kStripChartRect, true);
    shell.ShowChild(ChildWindow::StripChart, false);
    shell.ParentStripChartToTabPanel();

    meter_.ResetReadings();

    stripChart.SetYAxisRange(-10.0, 10.0);
    stripChart.SetXAxisRange(0.0, 1.0);
    stripChart.SetYAxisTitle("%");

    snapshot_.SetIntensityAxis(10);
    snapshot_.End();
    snapshot_.SetAxesPending(true);
    EnableCommandGroup(CommandGroup::PowerMeter, false);
    EnableCommandGroup(CommandGroup::LightSource, false);
    // Nothing has been read yet: every page waits, greyed, for its instrument to connect.
    for (TabPage page : kTabPages) {
        tabPanel.EnablePage(page, 0);
    }
    return true;
}

void ControlPanel::OnOK() {
    // Enter and the default button leave the panel open.
}

bool ControlPanel::OnCancel() {
    // An Escape press must not close the panel, so a close request that comes with it is dropped.
    if (shell.CloseRequestedByEscape()) {
        return false;
    }
    // A running download is stopped first, when the operator agrees; the program ending on a
    // signal stops it without asking.
    if (dataLog_.Downloading() && !closingOnSignal &&
        shell.ShowMessage("The data log is still being downloaded. Stop the download and close "
                          "the panel?",
                          "Obtaining Data Log", MessageButtons::YesNo) != MessageAnswer::Yes) {
        return false;
    }
    if (dataLog_.Downloading()) {
        dataLog_.Download().Cancel();
        EndDataLogDownload(false);
    }
    // Every record, capture and log not yet saved is offered for saving first.
    if (!AskSaveBeforeClosing()) {
        return false;
    }
    ended = true;
    return true;
}

void ControlPanel::OnExit() {
    shell.PostCloseRequest();
}

void ControlPanel::EnableCommandGroup(CommandGroup group, bool enabled) {
    if (group == CommandGroup::PowerMeter) {
        meterCommandsEnabled = enabled;
        for (int id : kPowerMeterGroup) {
            // A running capture or download keeps its commands greyed when a meter comes back.
            if (enabled && (capture_.HoldsCommand(id) || DownloadHoldsCommand(id))) {
                continue;
            }
            // A running capture can always be aborted, whatever the meter does.
            const bool keptForCapture = id == kCmdAbortCapture && snapshot_.Running();
            shell.EnableMenuCommand(id, enabled || keptForCapture || KeptForSaving(id));
        }
    } else {
        sourceCommandsEnabled = enabled;
        for (int id : kLightSourceGroup) {
            shell.EnableMenuCommand(id, enabled || KeptForSaving(id));
        }
    }
}

void ControlPanel::OnRecordSaved() {
    recorder_.MarkSaved();
    if (!sourceCommandsEnabled) {
        shell.EnableMenuCommand(kCmdSaveStabilityGraphDataAs, false);
    }
}

ControlPanel::~ControlPanel() {
    // Hand the light sources back to their front panels; the power meter is left as it is.
    if (drivers_.LampBound() && Lamp().Active()) {
        Lamp().HandBack(clock);
    }
    if (drivers_.LedBound() && Led().Active()) {
        Led().HandBack(clock);
    }
}

}  // namespace varden
