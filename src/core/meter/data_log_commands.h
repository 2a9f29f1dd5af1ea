#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/controls/tab_panel.h"
#include "core/export/csv_export.h"
#include "core/meter/power_meter.h"
#include "core/meter/stored_data_log.h"
#include "core/platform/clock.h"
#include "core/platform/shell.h"
#include "core/record/measurement_journal.h"

namespace varden {

// What the data-log commands need from the rest of the panel.
struct DataLogHooks {
    // Runs one poll tick: a running download drives the ticks in place of the poll timer.
    std::function<void()> pollTick;
    // Gives a held command back, or keeps it greyed, as the panel's rules say.
    std::function<void(int)> refreshCommand;
    // Whether the meter's commands are enabled, so that the meter page comes back only then.
    std::function<bool()> meterCommandsEnabled;
    // The lamp's power factor, which the download's readings are scaled by.
    std::function<uint16_t()> powerFactor;
    // What identifies a run started now.
    std::function<RunInfo()> runIdentity;
};

// The stored data log's menu commands: the download into the tab panel's table as a job on the
// event loop, clearing the table, and its export.
class DataLogCommands {
  public:
    DataLogCommands(Shell& shell, TabPanel& tabPanel, Clock& clock, StoredDataLog& dataLog,
                    PowerMeter& meter, CalibrationDueSource calibrationDue, DataLogHooks hooks);

    void Download();
    void Clear();
    // Writes the table to a file the operator names; true once it is written.
    bool SaveAs();
    // The download's timer: the tick a pause owes, then the next meter request.
    void OnDownloadTimer();
    // Stops a running download after the request made last; the rows read stay.
    void CancelDownload();
    // The download has ended or was stopped: its progress line goes, its commands come back
    // and, when told to, the operator hears how it ended if it ended short.
    void EndDownload(bool tellOperator);
    // Writes the table to a given path; false with the reason when the file could not be
    // written whole. Marks what it wrote as saved.
    bool WriteFile(const std::string& path, std::string& error);
    // Rows kept from an earlier download (the journal's `run`) fill the table again, unsaved.
    void TakeBack(const std::vector<DataLogRow>& rows, JournalRun run);

  private:
    Shell& shell_;
    TabPanel& tabPanel_;
    Clock& clock_;
    StoredDataLog& dataLog_;
    PowerMeter& meter_;
    CalibrationDueSource calibrationDue_;
    DataLogHooks hooks_;
};

}  // namespace varden
