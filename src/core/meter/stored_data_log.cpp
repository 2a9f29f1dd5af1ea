// The stored data log's rows: what a download leaves, clearing them, and their export.
#include "core/meter/stored_data_log.h"

#include "core/export/csv_export.h"

namespace varden {

// The message is read before reset() destroys the download; the journal run stays open for a later
// WriteFile.
std::string StoredDataLog::FinishDownload() {
    std::string message = download_->EndingMessage();
    // With no row read, the held and unsaved flags keep their earlier values.
    if (download_->Received() > 0) {
        held_ = unsaved_ = true;
    }
    download_.reset();
    return message;
}

void StoredDataLog::JournalNewRows() {
    if (!run_.Active() || !download_) {
        return;
    }
    // journalled_ counts rows already reported, from 0 at StartDownload: with 5 journalled and 8
    // received, rows 5 to 7 are logged.
    while (journalled_ < download_->Received()) {
        DataLogRow row;
        table_.GetDataLogRow(journalled_, &row.timeStamp, &row.serial, &row.power, &row.input);
        journal_->LogRow(run_.Handle(), journalled_, row);
        ++journalled_;
    }
}

void StoredDataLog::TakeBack(const std::vector<DataLogRow>& rows, JournalRun run) {
    // The old run closes before the refill; the given run is adopted last, so WriteFile then
    // reports to it.
    run_.Drop(*journal_);
    table_.ClearDataLog();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DataLogRow& row = rows[i];
        table_.AddDataLogRow(static_cast<uint16_t>(i), row.timeStamp, row.power,
                             static_cast<uint8_t>(row.input), row.serial);
    }
    // An empty list leaves the table neither held nor unsaved.
    held_ = unsaved_ = !rows.empty();
    run_.Adopt(run);
}

void StoredDataLog::Clear() {
    run_.Drop(*journal_);
    table_.ClearDataLog();
    held_ = unsaved_ = false;
}

bool StoredDataLog::WriteFile(const std::string& path, const CalibrationDueSource& calibrationDue,
                              std::string& error) {
    ExportFile file(path);
    std::array<uint8_t, 3> due{};
    if (file.IsOpen()) {
        due = calibrationDue();
        file.Line(CalibrationDueLine(due));
        file.Line("Real Time,Serial Number,Power (mW), Input");
        const uint16_t rows = RowCount();
        for (uint16_t i = 0; i < rows; ++i) {
            std::string timeStamp;
            uint16_t serial = 0;
            float power = 0.0f;
            uint16_t input = 0;
            table_.GetDataLogRow(i, &timeStamp, &serial, &power, &input);
            file.Append(CsvField(timeStamp));
            file.Append(',');
            file.AppendInt(serial);
            file.Append(',');
            file.AppendFixed(power, 3);
            file.Append(',');
            file.AppendInt(input);
            file.EndLine();
        }
    }
    // Close is called even when the file never opened; its error then decides the result.
    if (!file.Close()) {
        error = file.Error();
        return false;
    }
    // Only a whole file clears unsaved_; held_ stays set, and an open run gets the due date and
    // the exported state.
    unsaved_ = false;
    if (run_.Active()) {
        journal_->CalibrationDue(run_.Handle(), due);
        run_.Set(*journal_, RunState::Exported);
    }
    return true;
}

}  // namespace varden
