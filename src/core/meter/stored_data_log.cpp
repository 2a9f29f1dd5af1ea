// The stored data log's rows: what a download leaves, clearing them, and their export.
#include "core/meter/stored_data_log.h"

#include "core/export/csv_export.h"

namespace varden {

std::string StoredDataLog::FinishDownload() {
    std::string message = download_->EndingMessage();
    if (download_->Received() > 0) {
        held_ = unsaved_ = true;
    }
    download_.reset();
    return message;
}

void StoredDataLog::Clear() {
    table_.ClearDataLog();
    held_ = unsaved_ = false;
}

bool StoredDataLog::WriteFile(const std::string& path,
                              const std::function<const std::array<uint8_t, 3>&()>& calibrationDue,
                              std::string& error) {
    ExportFile file(path);
    if (file.IsOpen()) {
        file.Line(CalibrationDueLine(calibrationDue()));
        file.Line("Real Time,Serial Number,Power (mW), Input");
        uint16_t rows = 0;
        table_.GetDataLogCount(&rows);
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
    if (!file.Close()) {
        error = file.Error();
        return false;
    }
    unsaved_ = false;
    return true;
}

}  // namespace varden
