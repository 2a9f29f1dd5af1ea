#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/controls/tab_panel.h"
#include "core/meter/meter_watch.h"
#include "core/meter/power_meter.h"
#include "core/platform/clock.h"
#include "core/platform/shell.h"
#include "core/record/measured_by.h"
#include "core/record/measurement_journal.h"
#include "core/source/light_sources.h"
#include "core/stability/stability_file.h"
#include "core/stability/stability_recorder.h"

namespace varden {

// The stability page's commands as the panel routes them: a recording measured by the lamp's
// monitor starts only under closed-loop feedback, one measured by the power meter whatever the
// source does; either only after the previous record was offered for saving. Remarks come
// through the event-entry dialog.
class RecordingCommands {
  public:
    // `runIdentity` tells what identifies a run started now; `recordTakenBack` follows a record
    // that became the current one again.
    RecordingCommands(Shell& shell, TabPanel& tabPanel, Clock& clock, LightSources& sources,
                      PowerMeter& meter, MeterWatch& meterWatch, StabilityRecorder& recorder,
                      StabilityFile& recordFile, std::function<RunInfo()> runIdentity);

    void OnPageSelected(uint8_t page);
    // Start, pause or resume, stop: the page's three recording buttons.
    void OnStabilityCommand(uint8_t action);
    void OnMeasuredByChosen(MeasuredBy measuredBy);
    void OnAnnotationRequested();
    // The page's choice after the instruments came or went: the operator's pick while it can
    // measure, else the default (the monitor with a lamp, the meter without).
    void RefreshMeasurementChoice();
    // A record kept from an earlier run (the journal's `run`) becomes the current one, unsaved.
    void TakeBack(StabilityRecord record, uint16_t interval, JournalRun run);

  private:
    void StartRecording();
    // Why a recording measured so cannot start now, or nothing when it can.
    std::optional<std::string> CannotMeasure(MeasuredBy measuredBy);

    Shell& shell_;
    TabPanel& tabPanel_;
    Clock& clock_;
    LightSources& sources_;
    PowerMeter& meter_;
    MeterWatch& meterWatch_;
    StabilityRecorder& recorder_;
    StabilityFile& recordFile_;
    std::function<RunInfo()> runIdentity_;
    // What the operator chose on the page, if anything; the choice shown last.
    std::optional<MeasuredBy> chosenMeasuredBy_;
    std::optional<MeasurementChoice> shownMeasurementChoice_;
};

}  // namespace varden
