#include "core/app/control_panel.h"

#include "core/controls/command_ids.h"

namespace varden {

ControlPanel::ControlPanel(const ControlPanelEnvironment& environment)
    : shell_(environment.shell),
      clock_(environment.clock),
      tabPanel_(environment.tabPanel),
      stripChart_(environment.stripChart),
      parts_(environment) {}

void ControlPanel::Start() {
    if (shell_.HasSystemMenu()) {
        shell_.AppendSystemMenuEntry(kSysCmdProperties, "Orvane ovata Properties...");
        std::string about = shell_.LoadStringResource(kStringAboutEntry);
        if (!about.empty()) {
            shell_.AppendSystemMenuSeparator();
            shell_.AppendSystemMenuEntry(kSysCmdAbout, about);
        }
    }
    shell_.SetWindowIcon();

    DriverLibraries& drivers = parts_.Drivers();
    parts_.Recorder().Reset();
    drivers.ForgetBound();

    // The libraries are bound in this order, each followed by its first steps; the first
    // failure closes the window.
    if (!drivers.BindLamp()) {
        shell_.PostCloseRequest();
        return;
    }
    parts_.Lamp().ResetSelection();
    drivers.Lamp().UpdateData();
    shell_.SetWindowTitle("Orvane Control Panel");
    if (!drivers.BindMeter()) {
        shell_.PostCloseRequest();
        return;
    }
    parts_.Meter().ResetSelection();
    drivers.Meter().UpdateData();
    // Every active meter is set up; the highest active unit ends up selected.
    parts_.Meter().PrepareUnits(static_cast<uint16_t>(drivers.Meter().GetNumDevicesConnected()));
    if (!drivers.BindLed()) {
        shell_.PostCloseRequest();
        return;
    }
    parts_.Led().ResetSelection();

    layout_.Arrange();
    shell_.SetStatusPaneText(0, "Not Calibrated");
    shell_.SetStatusPaneText(1, "0 hrs");
    shell_.SetStatusPaneText(2, "");
    shell_.SetStatusPaneText(3, "0%");

    shell_.StartTimer(kPollTimerId, kPollPeriodMs);

    layout_.PlaceStripChart();

    parts_.Meter().ResetReadings();

    stripChart_.SetYAxisRange(-10.0, 10.0);
    stripChart_.SetXAxisRange(0.0, 1.0);
    stripChart_.SetYAxisTitle("%");

    PowerSnapshot& snapshot = parts_.Snapshot();
    snapshot.SetIntensityAxis(10);
    snapshot.End();
    snapshot.SetAxesPending(true);
    parts_.Commands().EnableGroup(CommandGroup::PowerMeter, false);
    parts_.Commands().EnableGroup(CommandGroup::LightSource, false);
    // Nothing has been read yet: every page waits, greyed, for its instrument to connect.
    for (TabPage page : kTabPages) {
        tabPanel_.EnablePage(page, 0);
    }
}

bool ControlPanel::OnCloseRequested() {
    // An Escape press must not close the panel, so a close request that comes with it is dropped.
    if (shell_.CloseRequestedByEscape()) {
        return false;
    }
    // A running download is stopped first, when the operator agrees; the program ending on a
    // signal stops it without asking.
    StoredDataLog& dataLog = parts_.DataLog();
    if (dataLog.Downloading() && !closingOnSignal_ &&
        shell_.ShowMessage("The data log is still being downloaded. Stop the download and close "
                           "the panel?",
                           "Obtaining Data Log", MessageButtons::YesNo) != MessageAnswer::Yes) {
        return false;
    }
    if (dataLog.Downloading()) {
        dataLog.Download().Cancel();
        parts_.DataLogMenu().EndDownload(false);
    }
    // Every record, capture and log not yet saved is offered for saving first.
    if (!AskSaveBeforeClosing()) {
        return false;
    }
    ended_ = true;
    return true;
}

ControlPanel::~ControlPanel() {
    // Hand the light sources back to their front panels; the power meter is left as it is.
    if (parts_.Drivers().LampBound() && parts_.Lamp().Active()) {
        parts_.Lamp().HandBack(clock_);
    }
    if (parts_.Drivers().LedBound() && parts_.Led().Active()) {
        parts_.Led().HandBack(clock_);
    }
}

}  // namespace varden
