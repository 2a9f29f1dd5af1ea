#pragma once

#include <array>
#include <cstdint>

#include "core/app/command_availability.h"
#include "core/controls/source_button_panel.h"
#include "core/controls/strip_chart.h"
#include "core/controls/tab_panel.h"
#include "core/drivers/driver_libraries.h"
#include "core/meter/data_log_commands.h"
#include "core/meter/meter_watch.h"
#include "core/meter/power_meter.h"
#include "core/meter/stored_data_log.h"
#include "core/platform/clock.h"
#include "core/platform/library.h"
#include "core/platform/profile_store.h"
#include "core/platform/shell.h"
#include "core/poll/poll_cycle.h"
#include "core/poll/recorded_instruments.h"
#include "core/record/measurement_journal.h"
#include "core/snapshot/axis_editors.h"
#include "core/snapshot/capture_sequencer.h"
#include "core/snapshot/power_snapshot.h"
#include "core/snapshot/snapshot_export.h"
#include "core/source/light_sources.h"
#include "core/source/source_buttons.h"
#include "core/source/source_display.h"
#include "core/stability/recording_commands.h"
#include "core/stability/stability_file.h"
#include "core/stability/stability_recorder.h"

namespace varden {

// What the panel works with: the window, the profile, the clock, the driver loader and the
// three panel controls. All of them outlive the panel.
struct ControlPanelEnvironment {
    Shell& shell;
    ProfileStore& profile;
    Clock& clock;
    LibraryLoader& loader;
    TabPanel& tabPanel;
    SourceButtonPanel& buttonPanel;
    StripChart& stripChart;
};

// Holds every part of the panel, wired to each other, and hands each out by name: the driver
// libraries, the two light sources, the power meter and its stored data log, the stability
// recorder with its file, the power snapshot with its captures, axes and file, and the parts
// that carry out the commands and the poll tick. Each part owns its own state.
class PanelParts {
  public:
    explicit PanelParts(const ControlPanelEnvironment& environment);
    PanelParts(const PanelParts&) = delete;
    PanelParts& operator=(const PanelParts&) = delete;

    // The driver libraries and which of them were found and bound at start-up.
    DriverLibraries& Drivers() { return drivers_; }
    const DriverLibraries& Drivers() const { return drivers_; }
    LightSources& Sources() { return sources_; }
    LampSource& Lamp() { return sources_.Lamp(); }
    LedSource& Led() { return sources_.Led(); }
    // The light source that commands go to and the panel shows: the lamp when it was polled
    // last, the LED source when the lamp was not there to be polled.
    LightSourceUnit& FrontSource() { return sources_.Front(); }
    PowerMeter& Meter() { return meter_; }
    // The stored data log; its download, while it runs, drives the poll ticks.
    StoredDataLog& DataLog() { return dataLog_; }
    DataLogCommands& DataLogMenu() { return dataLogCommands_; }
    StabilityRecorder& Recorder() { return recorder_; }
    const StabilityRecorder& Recorder() const { return recorder_; }
    RecordingCommands& Recording() { return recording_; }
    // The stability record's comma-separated file.
    StabilityFile& RecordFile() { return recordFile_; }
    // The snapshot's axes, capture sequence and table state.
    PowerSnapshot& Snapshot() { return snapshot_; }
    const PowerSnapshot& Snapshot() const { return snapshot_; }
    // The automatic and cell captures that fill the snapshot table.
    CaptureSequencer& Capture() { return capture_; }
    // The snapshot's axes: restored at the first tick, changed by their editors.
    AxisEditors& Axes() { return axes_; }
    // The snapshot table's comma-separated file.
    SnapshotExport& SnapshotFile() { return snapshotFile_; }
    SourceButtons& Buttons() { return sourceButtons_; }
    PollCycle& Poll() { return poll_; }
    CommandAvailability& Commands() { return commands_; }

    // Where the measurements are reported as they are taken; none until this is called.
    void SetJournal(MeasurementJournal& journal);
    MeasurementJournal& Journal() { return *journal_; }
    // What identifies a run started now: the source, the meter and its settings as last read.
    RunInfo RunIdentity();
    // What the exports write as the meter's calibration due date. The poll reads it only while
    // the dates page is shown; when it has never been read (no real date is 00/00/00) and the
    // meter is there, it is asked for now, so a file never claims a due date of 00/00/00.
    const std::array<uint8_t, 3>& MeterCalibrationDue() {
        return meter_.CalibrationDueForExport(drivers_.MeterBound());
    }

  private:
    CalibrationDueSource CalibrationDueOfMeter() {
        return [this]() -> const std::array<uint8_t, 3>& { return MeterCalibrationDue(); };
    }

    Clock& clock_;
    MeasurementJournal* journal_ = &NoJournal();

    // Declared in the order they are built on each other.
    DriverLibraries drivers_;
    LightSources sources_;
    SourceDisplay sourceDisplay_;
    PowerMeter meter_;
    StoredDataLog dataLog_;
    MeterWatch meterWatch_;
    RecordedInstruments recorded_{sources_, meter_, meterWatch_};
    StabilityRecorder recorder_;
    PowerSnapshot snapshot_;
    CaptureSequencer capture_;
    CommandAvailability commands_;
    AxisEditors axes_;
    StabilityFile recordFile_;
    SnapshotExport snapshotFile_;
    RecordingCommands recording_;
    DataLogCommands dataLogCommands_;
    SourceButtons sourceButtons_;
    PollCycle poll_;
};

}  // namespace varden
