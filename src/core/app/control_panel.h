#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/source_button_panel.h"
#include "core/controls/strip_chart.h"
#include "core/controls/tab_panel.h"
#include "core/drivers/driver_libraries.h"
#include "core/export/calibration_due.h"
#include "core/meter/data_log_download.h"
#include "core/meter/meter_watch.h"
#include "core/meter/power_meter.h"
#include "core/meter/stored_data_log.h"
#include "core/platform/clock.h"
#include "core/platform/geometry.h"
#include "core/platform/library.h"
#include "core/platform/profile_store.h"
#include "core/platform/shell.h"
#include "core/report/quality_report.h"
#include "core/snapshot/axis_editors.h"
#include "core/snapshot/capture_sequencer.h"
#include "core/snapshot/power_snapshot.h"
#include "core/snapshot/snapshot_export.h"
#include "core/source/light_sources.h"
#include "core/source/source_display.h"
#include "core/stability/stability_file.h"
#include "core/stability/stability_recorder.h"

namespace varden {

class BitmapCanvas;

// What the controller works with: the window, the profile, the clock, the driver loader and
// the three panel controls. All of them outlive the controller.
struct ControlPanelEnvironment {
    Shell& shell;
    ProfileStore& profile;
    Clock& clock;
    LibraryLoader& loader;
    TabPanel& tabPanel;
    SourceButtonPanel& buttonPanel;
    StripChart& stripChart;
};

// The two menu command groups that follow the instruments.
enum class CommandGroup { PowerMeter, LightSource };

// The main controller: binds the drivers, runs start-up and shutdown and the poll tick's steps
// in order, and routes menu and panel events to the parts it owns (the driver libraries, the
// two light sources, the power meter, the stored data log, the stability recorder, the power
// snapshot with its captures, axes and file). It keeps no instrument state: its own are the
// window layout, the two command groups and the closing state. Everything runs on the one
// user-interface thread. Methods are defined in the folder of their subsystem.
class ControlPanel : private RecordedSource {
  public:
    explicit ControlPanel(const ControlPanelEnvironment& environment);
    // Shutdown: releases the connected light sources (nothing is sent to the power meter).
    ~ControlPanel() override;
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // ---- Start-up, closing, dispatch (app/) ----
    bool OnInitDialog();
    void OnOK();
    // Returns true when the dialog ends.
    bool OnCancel();
    void OnExit();
    void EnableCommandGroup(CommandGroup group, bool enabled);
    void OnTimer(int timerId);
    void OnMenuCommand(int commandId);
    // Returns false when the command is left to the window's default handling.
    bool OnSysCommand(int commandId);
    void OnButtonPanelEvent(int event, uint8_t argument);
    void OnTabPanelEvent(int event, uint32_t arg1 = 0, uint32_t arg2 = 0, uint32_t arg3 = 0);
    void OnStripChartEvent(int event);
    // The record was written whole: it is saved, and its save command follows the source again.
    void OnRecordSaved();
    bool Ended() const { return ended; }
    // Where the measurements are reported as they are taken; none until this is called.
    void SetJournal(MeasurementJournal& journal);
    MeasurementJournal& Journal() { return *journal_; }
    // The driver libraries and which of them were found and bound at start-up.
    DriverLibraries& Drivers() { return drivers_; }
    const DriverLibraries& Drivers() const { return drivers_; }

    // ---- Window layout, painting, mouse, About (app/) ----
    // Draws the background; returns whether it was erased.
    bool OnEraseBackground(BitmapCanvas& canvas);
    void OnSize();
    void OnLButtonDown(int x, int y);
    bool TabSectionShown() const { return tabSectionShown; }
    bool SourceSectionShown() const { return sourceSectionShown; }
    // Sets the section flags only; ApplyLayout brings the window to them.
    void SetSectionsShown(bool tabs, bool source) {
        tabSectionShown = tabs;
        sourceSectionShown = source;
    }
    int32_t ShownContentHeight() const { return contentHeight; }
    int32_t ShownBackgroundWidth() const { return backgroundWidth; }
    const Rect& StatusBarRect() const { return statusBarRect; }
    // Height the window's caption takes beyond the usual one.
    int32_t CaptionExtra() const { return captionExtra; }
    bool BackgroundLoaded() const { return backgroundBitmap.has_value(); }
    void DropExpandBitmapForTesting() { expandBitmap.reset(); }
    void ShowLightSourceProperties();

    // ---- Poll cycle (poll/) ----
    void OnPollTick();
    // The light source that commands go to and the panel shows: the lamp when it was polled
    // last, the LED source when the lamp was not there to be polled.
    LightSourceUnit& FrontSource() { return sources_.Front(); }
    const SourceStatus& FrontStatus() { return FrontSource().Status(); }
    LightSources& Sources() { return sources_; }
    LampSource& Lamp() { return sources_.Lamp(); }
    LedSource& Led() { return sources_.Led(); }
    PowerMeter& Meter() { return meter_; }
    // The stored data log; its download, while it runs, drives the poll ticks.
    StoredDataLog& DataLog() { return dataLog_; }
    StabilityRecorder& Recorder() { return recorder_; }
    const StabilityRecorder& Recorder() const { return recorder_; }
    // The snapshot's axes, capture sequence and table state.
    PowerSnapshot& Snapshot() { return snapshot_; }
    const PowerSnapshot& Snapshot() const { return snapshot_; }

    // ---- Stored data log (meter/) ----
    void OnDownloadDataLog();
    void OnClearDataLog();
    void OnSaveDataLogAs();

    // ---- Power snapshot (snapshot/) ----
    // The automatic and cell captures that fill the snapshot table.
    CaptureSequencer& Capture() { return capture_; }
    // The snapshot's axes: restored at the first tick, changed by their editors.
    AxisEditors& Axes() { return axes_; }
    // The snapshot table's comma-separated file.
    SnapshotExport& SnapshotFile() { return snapshotFile_; }

    // ---- Stability recording and export (stability/) ----
    void OnStabilityCommand(uint8_t action);
    void OnAnnotationRequested();
    // A record kept from an earlier run (the journal's `run`) becomes the current one, unsaved.
    void TakeBackRecord(StabilityRecord record, uint16_t interval, int64_t run);
    // The same for the rows of a data-log download.
    void TakeBackDataLog(const std::vector<DataLogRow>& rows, int64_t run);
    // Before the window closes: true when it may close, that is when nothing unsaved is left
    // (the stability record, captures, a downloaded log) or the operator saved it or let it go.
    bool AskSaveBeforeClosing();
    // The program is ending on a signal: an unsaved stability record, snapshot and data log
    // are written into `folder` under timestamped names without asking, and the window closes
    // without questions. Returns what to tell on the terminal, a line a file (empty when
    // there was nothing to save).
    std::string SaveUnsavedOnTermination(const std::string& folder);
    // True while there is something to report: samples in the stability record or a captured
    // reading in the snapshot table.
    bool QualityReportAvailable() const;
    // The report of the record and the snapshot table as they are now, with the facts the
    // instruments report. Asks the connected instruments for their serial numbers and versions.
    QualityReport QualityReportNow();

    // The stability record's comma-separated file.
    StabilityFile& RecordFile() { return recordFile_; }
    // The data-log export written to a given path; false with the reason when the file could
    // not be written whole. Marks what it wrote as saved.
    bool WriteDataLogFile(const std::string& path, std::string& error);

  private:
    // ---- Steps of the public handlers above ----
    // Window layout and About (app/).
    void ResizeToLayout();
    void RepaintBackground();
    // Brings the window to the layout of the current section flags after a header click.
    void ApplyLayout(bool tabSectionChanged);
    void ShowAboutBox();
    // "Quality Report...": shows the report, or nothing when there is nothing to report.
    void OpenQualityReport();

    // Poll cycle (poll/).
    void DiscoverMeter(uint16_t meterCount);
    void DiscoverLamp(uint16_t lampCount);
    void DiscoverLed(uint16_t ledCount);
    void DisconnectLightSource();
    // A light source has gone: the panel goes on with the other one, or shows no source.
    void LightSourceLeft();
    void ClearSourcePanes();
    // A connected source has not answered for a second, or answers again. A recording follows
    // the lamp source, so only its silence ends one.
    void OnSourceNotAnswering(bool recordedSource);
    void OnSourceAnswersAgain();
    void ApplyRecordingRule();

    // Light-source buttons (source/).
    void OnLampSwitchRequested(uint8_t on);
    void OnIrisStepUpRequested(uint8_t unused);
    void OnShutterSwitchRequested(uint8_t open);
    void OnFeedbackSwitchRequested(uint8_t on);
    void OnPanelLockRequested(uint8_t lock);
    void OnAlarmClearRequested(uint8_t unused);
    void OnIrisStepDownRequested(uint8_t unused);
    void OnIrisSettingRequested(uint8_t unused);
    void OnUnusedButtonEvent(uint8_t unused);

    // Stored data log and the held commands (meter/).
    // The download's timer: the tick a pause owes, then the next meter request.
    void OnDownloadTimer();
    // Stops a running download after the request made last; the rows read stay.
    void OnCancelDataLogDownload();
    // The download has ended or was stopped: its progress line goes, its commands come back
    // and, when told to, the operator hears how it ended if it ended short.
    void EndDataLogDownload(bool tellOperator);
    // Writes the data-log table to a file the operator names; true once it is written.
    bool SaveDataLog();
    // True for the commands that a running download holds greyed, while it runs.
    bool DownloadHoldsCommand(int commandId) const;
    // Gives a command back, or keeps it greyed, as the meter group, the running jobs and what
    // there is to save say.
    void RefreshHeldCommand(int commandId);
    // A save command stays available without its instrument while there is something to save:
    // a table that holds rows, a stability record not yet written.
    bool KeptForSaving(int commandId) const;

    // Stability page (stability/).
    void OnPageSelected(uint8_t page);
    void OnSampleIntervalChanged(uint16_t seconds);
    void OnMeasuredByChosen(MeasuredBy measuredBy);
    void StartRecording();
    // Why a recording measured so cannot start now, or nothing when it can.
    std::optional<std::string> CannotMeasure(MeasuredBy measuredBy);
    // The stability page's choice after the instruments came or went: the operator's pick
    // while it can measure, else the default (the monitor with a lamp, the meter without).
    void RefreshMeasurementChoice();
    // What identifies a run started now: the source, the meter and its settings as last read.
    RunInfo RunIdentity();
    // What the exports write as the meter's calibration due date.
    CalibrationDueSource CalibrationDueOfMeter() {
        return [this]() -> const std::array<uint8_t, 3>& { return CalibrationDueForExport(*this); };
    }

    // Collaborators.
    Shell& shell;
    ProfileStore& profile;
    Clock& clock;
    TabPanel& tabPanel;
    SourceButtonPanel& buttonPanel;
    StripChart& stripChart;

    // Window resources and layout. A bitmap member holds the bitmap's size once it is loaded.
    std::optional<Size> backgroundBitmap;
    std::optional<Size> barBitmap;
    std::optional<Size> expandBitmap;
    std::optional<Size> collapseBitmap;
    int32_t backgroundWidth = 370;
    int32_t contentHeight = 340;
    bool tabSectionShown = true;
    bool sourceSectionShown = true;
    Rect buttonPanelRect;
    Rect statusBarRect;
    int32_t captionExtra = 0;
    bool ended = false;

    // Whether the power-meter menu group is enabled now, so that a capture that ends hands
    // its commands back only while a meter is connected.
    bool meterCommandsEnabled = false;
    bool sourceCommandsEnabled = false;
    MeasurementJournal* journal_ = &NoJournal();
    // Set once the program ends on a signal: closing asks nothing more.
    bool closingOnSignal = false;

    // What the recorder reads: the shown source's events, the lamp's monitor reading, the
    // meter's reading and events.
    std::vector<std::string> DetectEvents() override;
    std::optional<unsigned short> MonitorReading(unsigned short count) override;
    std::optional<float> MeterReading() override;
    MeterEvents DetectMeterEvents() override;
    bool ShutterOpen() override;
    // The meter answered in this tick's poll: a sample may read it.
    bool meterPolledThisTick = false;
    // What the operator chose on the stability page, if anything; the choice shown last.
    std::optional<MeasuredBy> chosenMeasuredBy;
    std::optional<MeasurementChoice> shownMeasurementChoice;

    // The parts, declared after the driver tables and controls they are built on.
    DriverLibraries drivers_;
    LightSources sources_{drivers_.Lamp(), drivers_.Led(), shell};
    SourceDisplay sourceDisplay_{shell, buttonPanel};
    PowerMeter meter_{drivers_.Meter(), shell, tabPanel, clock};
    StoredDataLog dataLog_{drivers_.Meter(), tabPanel};
    StabilityRecorder recorder_{tabPanel, stripChart, clock, *this};
    MeterWatch meterWatch_;
    PowerSnapshot snapshot_;
    CaptureSequencer capture_{shell,
                              tabPanel,
                              sources_,
                              meter_,
                              snapshot_,
                              [this](int commandId) { RefreshHeldCommand(commandId); },
                              [this] { return RunIdentity(); },
                              [this] { return recorder_.Recording(); }};
    AxisEditors axes_{shell, tabPanel, profile, snapshot_, [this] { capture_.TableCleared(); }};
    StabilityFile recordFile_{shell, clock, recorder_, CalibrationDueOfMeter(),
                              [this] { OnRecordSaved(); }};
    SnapshotExport snapshotFile_{shell, tabPanel, snapshot_, CalibrationDueOfMeter()};
};

}  // namespace varden
