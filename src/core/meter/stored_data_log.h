#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/controls/command_ids.h"
#include "core/controls/tab_panel.h"
#include "core/drivers/entry_tables.h"
#include "core/export/csv_export.h"
#include "core/meter/data_log_download.h"
#include "core/record/measurement_journal.h"

namespace varden {

// The power meter's stored data log as the panel holds it: the download while it runs, and the
// rows it left in the tab panel's table, saved to a file or not yet.
class StoredDataLog {
  public:
    // Commands that would interfere with a running download: a second download, the table's
    // clearing and saving, the meter commands that change the meter, and starting a capture.
    // The light-source commands stay available.
    static constexpr std::array kDownloadHeldCommands{
        kCmdDownloadDataLog,   kCmdClearDataLog,
        kCmdSaveDataLogAs,     kCmdShutdownPowerMeter,
        kCmdSuspendPowerMeter, kCmdWakeupPowerMeter,
        kCmdSetRtcToPcClock,   kCmdClearFavouriteWavelengths,
        kCmdAutoCapture,
    };

    StoredDataLog(const MeterApi& api, TabPanel& table) : api_(api), table_(table) {}

    bool Downloading() const { return download_.has_value(); }
    // True for the commands that a running download holds greyed, while it runs.
    bool DownloadHolds(int commandId) const {
        return Downloading() &&
               std::find(kDownloadHeldCommands.begin(), kDownloadHeldCommands.end(), commandId) !=
                   kDownloadHeldCommands.end();
    }
    // The running download; only while Downloading().
    DataLogDownload& Download() { return *download_; }
    // The rows of the download are reported to `journal` as a run of their own.
    void SetJournal(MeasurementJournal& journal) { journal_ = &journal; }
    // A new download replaces the table: the run of the previous one is left behind.
    void StartDownload(uint16_t meterDevice, int64_t now, const RunInfo& identity = {}) {
        run_.Drop(*journal_);
        download_.emplace(api_, meterDevice, table_, now);
        RunInfo info = identity;
        info.kind = RunKind::DataLog;
        info.startedAt = now;
        run_.Begin(*journal_, info);
        journalled_ = 0;
    }
    // Reports the rows that arrived since the last call.
    void JournalNewRows();
    // Rows kept from an earlier download fill the table again, held and unsaved, under the
    // journal's `run`.
    void TakeBack(const std::vector<DataLogRow>& rows, JournalRun run);
    // The table is let go without a file: its run is closed.
    void DropRun() { run_.Drop(*journal_); }
    // The download has ended or was stopped: the rows it read are held and not yet saved.
    // Returns what the operator is told of how it ended, empty when it ended whole.
    std::string FinishDownload();

    // The table holds downloaded rows, and they are not yet in a file.
    bool Held() const { return held_; }
    bool Unsaved() const { return unsaved_; }
    // The rows the table holds now.
    uint16_t RowCount() const {
        uint16_t rows = 0;
        table_.GetDataLogCount(&rows);
        return rows;
    }
    void Clear();
    // Writes the table to `path`, the meter's calibration due date first; false with the reason
    // when the file could not be written whole.
    bool WriteFile(const std::string& path, const CalibrationDueSource& calibrationDue,
                   std::string& error);

    // Lets a test start from a table that holds rows.
    void SetHeldForTesting(bool held, bool unsaved) {
        held_ = held;
        unsaved_ = unsaved;
    }

  private:
    const MeterApi& api_;
    TabPanel& table_;
    std::optional<DataLogDownload> download_;
    MeasurementJournal* journal_ = &NoJournal();
    JournalledRun run_;
    uint16_t journalled_ = 0;
    bool held_ = false;
    bool unsaved_ = false;
};

}  // namespace varden
