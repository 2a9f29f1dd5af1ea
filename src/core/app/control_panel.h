#pragma once

#include <cstdint>
#include <string>

#include "core/app/panel_layout.h"
#include "core/app/panel_parts.h"

namespace varden {

// The panel's engine as the window sees it: binds the drivers, runs start-up and shutdown, and
// routes the timer, the menus and the controls' events to the parts that carry them out. Its
// own state is the closing; everything else is the parts' and the layout's. Everything runs on
// the one user-interface thread.
class ControlPanel {
  public:
    explicit ControlPanel(const ControlPanelEnvironment& environment);
    // Shutdown: releases the connected light sources (nothing is sent to the power meter).
    ~ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // Binds the three driver libraries and sets the window up; a library that cannot be bound
    // asks the window to close.
    void Start();
    // The window is asked to close; returns true when it may.
    bool OnCloseRequested();
    bool Ended() const { return ended_; }

    void OnTimer(int timerId);
    void OnMenuCommand(int commandId);
    // Returns false when the command is left to the window's default handling.
    bool OnSystemMenuCommand(int commandId);
    void OnButtonPanelEvent(int event, uint8_t argument);
    void OnTabPanelEvent(int event, uint32_t arg1 = 0, uint32_t arg2 = 0, uint32_t arg3 = 0);
    void OnStripChartEvent(int event);

    // Where the measurements are reported as they are taken; none until this is called.
    void SetJournal(MeasurementJournal& journal) { parts_.SetJournal(journal); }
    PanelParts& Parts() { return parts_; }
    const PanelParts& Parts() const { return parts_; }
    PanelLayout& Layout() { return layout_; }

    // The program is ending on a signal: an unsaved stability record, snapshot and data log
    // are written into `folder` under timestamped names without asking, and the window closes
    // without questions. Returns what to tell on the terminal, a line a file (empty when
    // there was nothing to save).
    std::string SaveUnsavedOnTermination(const std::string& folder);

  private:
    // Before the window closes: true when it may close, that is when nothing unsaved is left
    // (the stability record, captures, a downloaded log) or the operator saved it or let it go.
    bool AskSaveBeforeClosing();
    void ShowAboutBox();
    void ShowLightSourceProperties();
    // "Quality Report...": shows the report, or nothing when there is nothing to report.
    void OpenQualityReport();

    Shell& shell_;
    Clock& clock_;
    TabPanel& tabPanel_;
    StripChart& stripChart_;
    PanelParts parts_;
    PanelLayout layout_{shell_, tabPanel_, parts_.Drivers()};
    bool ended_ = false;
    // Set once the program ends on a signal: closing asks nothing more.
    bool closingOnSignal_ = false;
};

}  // namespace varden
