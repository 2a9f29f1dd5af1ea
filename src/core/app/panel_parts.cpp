/*
 * Builds all the panel parts and wires them together through references and through lambdas that
 * capture this, so one part can call another without owning it. Some lambdas name members declared
 * later (capture_'s hook calls commands_, sources' hooks call capture_), so those members exist
 * only once the constructor has finished. SetJournal hands one journal to the recorder, the data
 * log and the snapshot, and RunIdentity builds a run's description from values the parts already
 * hold.
 */
#include "core/app/panel_parts.h"

#include <string>

namespace varden {

// Members are built in their declaration order in the header, whatever this list says. sources_,
// meter_ and dataLog_ take libraries from drivers_, so drivers_ must stay declared before them.
// meterWatch_ and recorded_ are built from their declarations, with no entry here.
PanelParts::PanelParts(const ControlPanelEnvironment& environment)
    : clock_(environment.clock),
      drivers_(environment.shell, environment.loader),
      sources_(drivers_.Lamp(), drivers_.Led(), environment.shell),
      sourceDisplay_(environment.shell, environment.buttonPanel),
      meter_(drivers_.Meter(), environment.shell, environment.tabPanel, environment.clock),
      dataLog_(drivers_.Meter(), environment.tabPanel),
      recorder_(environment.tabPanel, environment.stripChart, environment.clock, recorded_),
      capture_(
          environment.shell, environment.tabPanel, sources_, meter_, snapshot_,
          [this](int commandId) { commands_.RefreshHeld(commandId); },
          [this] { return RunIdentity(); }, [this] { return recorder_.Recording(); }),
      commands_(environment.shell, dataLog_, recorder_, snapshot_,
                [this](int commandId) { return capture_.HoldsCommand(commandId); }),
      axes_(environment.shell, environment.tabPanel, environment.profile, snapshot_,
            [this] { capture_.TableCleared(); }),
      recordFile_(environment.shell, environment.clock, recorder_, CalibrationDueOfMeter(),
                  [this] {
                      // The save hook first marks the recorder saved, then passes the save on to
                      // the command availability.
                      recorder_.MarkSaved();
                      commands_.RecordSaved();
                  }),
      snapshotFile_(environment.shell, environment.tabPanel, snapshot_, CalibrationDueOfMeter()),
      recording_(environment.shell, environment.tabPanel, environment.clock, sources_, meter_,
                 meterWatch_, recorder_, recordFile_, [this] { return RunIdentity(); }),
      dataLogCommands_(
          environment.shell, environment.tabPanel, environment.clock, dataLog_, meter_,
          CalibrationDueOfMeter(),
          DataLogHooks{
              .pollTick = [this] { poll_.Tick(); },
              .refreshCommand = [this](int id) { commands_.RefreshHeld(id); },
              .meterCommandsEnabled = [this] { return commands_.MeterCommandsEnabled(); },
              .powerFactor = [this] { return sources_.Lamp().Status().powerFactor; },
              .runIdentity = [this] { return RunIdentity(); },
          }),
      sourceButtons_(
          environment.shell, sources_, [this] { return snapshot_.Running(); },
          [this] { capture_.Stop({}); }),
      poll_(
          environment.shell, environment.clock, environment.tabPanel, environment.buttonPanel,
          PollParts{.drivers = drivers_,
                    .sources = sources_,
                    .sourceDisplay = sourceDisplay_,
                    .meter = meter_,
                    .dataLog = dataLog_,
                    .recorder = recorder_,
                    .recorded = recorded_,
                    .recording = recording_,
                    .snapshot = snapshot_,
                    .capture = capture_,
                    .axes = axes_},
          [this](bool on) { commands_.EnableGroup(CommandGroup::PowerMeter, on); },
          [this](bool on) { commands_.EnableGroup(CommandGroup::LightSource, on); }) {}

// journal_ starts at NoJournal(), so Journal() has something to dereference before this call.
// Afterwards it and the three parts all point at the same caller-owned journal.
void PanelParts::SetJournal(MeasurementJournal& journal) {
    journal_ = &journal;
    recorder_.SetJournal(journal);
    dataLog_.SetJournal(journal);
    snapshot_.SetJournal(journal);
}

RunInfo PanelParts::RunIdentity() {
    RunInfo info;
    info.startedAt = clock_.Now();
    // The kind follows LampInFront(), even when the front source is not connected.
    info.sourceKind = sources_.LampInFront() ? "lamp" : "LED";
    // Serial and version come only from a connected front source; otherwise RunInfo keeps its
    // defaults for them.
    if (sources_.Front().Connected()) {
        info.sourceSerial = sources_.Front().Serial();
        info.sourceVersion = sources_.Front().SoftwareVersion();
    }
    // A serial of 0 is taken as unread and leaves the text field at its default, not "0". The
    // version below is handled the same way.
    if (meter_.Serial() != 0) {
        info.meterSerial = std::to_string(meter_.Serial());
    }
    if (meter_.SoftwareVersion() != 0) {
        info.meterVersion = std::to_string(meter_.SoftwareVersion());
    }
    info.wavelengthNm = meter_.Wavelength();
    // Everything as last read: the start of a run asks the instruments nothing more.
    if (sources_.LampInFront()) {
        // Lamp hours are filled only for the lamp; an LED run leaves them at RunInfo's default.
        info.lampHours = sources_.Lamp().Status().sourceHours;
    }
    // Passing false keeps the meter from being asked here, so the date is whatever was last read.
    info.calibrationDue = meter_.CalibrationDueForExport(false);
    return info;
}

}  // namespace varden
