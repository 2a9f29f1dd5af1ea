#pragma once

#include <cstdint>
#include <functional>

#include "core/controls/source_button_panel.h"
#include "core/controls/tab_panel.h"
#include "core/drivers/driver_libraries.h"
#include "core/meter/power_meter.h"
#include "core/meter/stored_data_log.h"
#include "core/platform/clock.h"
#include "core/platform/shell.h"
#include "core/poll/recorded_instruments.h"
#include "core/snapshot/axis_editors.h"
#include "core/snapshot/capture_sequencer.h"
#include "core/snapshot/power_snapshot.h"
#include "core/source/light_sources.h"
#include "core/source/source_display.h"
#include "core/stability/recording_commands.h"
#include "core/stability/stability_recorder.h"

namespace varden {

// The parts of the panel a tick works on.
struct PollParts {
    DriverLibraries& drivers;
    LightSources& sources;
    SourceDisplay& sourceDisplay;
    PowerMeter& meter;
    StoredDataLog& dataLog;
    StabilityRecorder& recorder;
    RecordedInstruments& recorded;
    RecordingCommands& recording;
    PowerSnapshot& snapshot;
    CaptureSequencer& capture;
    AxisEditors& axes;
};

// The 100 ms heartbeat: discovers, connects and disconnects the instruments, then polls the
// light sources and the power meter and advances a running recording and capture.
class PollCycle {
  public:
    // `enableMeterCommands` and `enableSourceCommands` switch the menu groups that follow the
    // power meter and the lamp source.
    PollCycle(Shell& shell, Clock& clock, TabPanel& tabPanel, SourceButtonPanel& buttonPanel,
              const PollParts& parts, std::function<void(bool)> enableMeterCommands,
              std::function<void(bool)> enableSourceCommands);

    void Tick();

  private:
    void DiscoverMeter(uint16_t meterCount);
    void DiscoverLamp(uint16_t lampCount);
    void DiscoverLed(uint16_t ledCount);
    // A light source has gone: the panel goes on with the other one, or shows no source.
    void LightSourceLeft();
    void DisconnectLightSource();
    // A connected source has not answered for a second, or answers again. A recording follows
    // the lamp source, so only its silence ends one.
    void OnSourceNotAnswering(bool recordedSource);
    void OnSourceAnswersAgain();
    void ApplyRecordingRule();

    Shell& shell_;
    Clock& clock_;
    TabPanel& tabPanel_;
    SourceButtonPanel& buttonPanel_;
    PollParts parts_;
    std::function<void(bool)> enableMeterCommands_;
    std::function<void(bool)> enableSourceCommands_;
};

}  // namespace varden
