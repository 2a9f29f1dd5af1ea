/*
 * Implements the shared export conventions: completing and confirming the save path, quoting text
 * fields, the calibration line, and ExportFile. ExportFile gathers lines in a heap buffer and
 * hands them to a ReplacementFile in blocks. Append and EndLine fill the buffer through Reserve,
 * and both MakeRoom and a full EndLine call Flush to write to the stream. Close flushes the rest,
 * then commits the new file or discards it. Only the first failure's reason is kept, and once a
 * failure is recorded, Flush writes nothing more.
 */
#include "core/export/csv_export.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "core/export/fixed_decimal.h"
#include "core/platform/shell.h"
#include "core/platform/utf8_path.h"

namespace varden {

std::string CompleteExportPath(const std::string& chosen) {
#ifdef _WIN32
    // On Windows a colon also ends the folder part, so "C:Run" keeps "C:", lowers only "Run" and
    // becomes "C:run.csv".
    const std::size_t slash = chosen.find_last_of("/\\:");
#else
    const std::size_t slash = chosen.find_last_of('/');
#endif
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string path = chosen;
    for (std::size_t i = nameStart; i < path.size(); ++i) {
        if (path[i] >= 'A' && path[i] <= 'Z') {
            path[i] = static_cast<char>(path[i] - 'A' + 'a');
        }
    }
    // The search runs on the lowered name, so "Data.CSV" becomes "data.csv" with nothing appended.
    if (path.find(".csv", nameStart) == std::string::npos) {
        path += ".csv";
    }
    return path;
}

std::optional<std::string> AskExportPath(Shell& shell) {
    // The file dialog cannot know the name the export completes, so the completed name is the
    // one checked: "Run" would replace "run.csv" without a word otherwise.
    while (true) {
        std::optional<std::string> chosen = shell.AskSaveFileName();
        if (!chosen || chosen->empty()) {
            return std::nullopt;
        }
        std::string path = CompleteExportPath(*chosen);
        std::error_code ignored;
        // A failing existence check counts as no file, so the path is returned without asking.
        if (!std::filesystem::exists(PathFromUtf8(path), ignored) ||
            shell.ShowMessage(path + " already exists.\nDo you want to replace it?",
                              "Confirm Save As", MessageButtons::YesNo) == MessageAnswer::Yes) {
            return path;
        }
    }
}

std::string CsvField(std::string_view text) {
    // For example, say "hi" comes back as "say ""hi""", wrapped in outer quotes.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CalibrationDueLine(const std::array<uint8_t, 3>& calDueDate) {
    char text[64];
    std::snprintf(text, sizeof text, "Irvel Calibration Due Date: %02d/%02d/%02d", calDueDate[0],
                  calDueDate[1], calDueDate[2]);
    return text;
}

ExportFile::ExportFile(std::string path) : path_(std::move(path)) {
    // Binary mode: the CR LF line ends are written by this class, the same on every platform.
    if (const int error = file_.Open(path_); error != 0) {
        Fail(error);
    }
}

char* ExportFile::MakeRoom(std::size_t n) {
    Flush();
    // The buffer is only replaced after Flush has emptied it, so no pending text is lost. It is at
    // least two flush blocks, so a full block plus its line always fits.
    if (capacity_ < n || capacity_ < kFlushSize * 2) {
        // Room for a full block plus the line that ends it, or for one very long line.
        capacity_ = std::max(n, kFlushSize * 2);
        buffer_ = std::make_unique<char[]>(capacity_);
    }
    return buffer_.get();
}

void ExportFile::AppendInt(long long value) {
    constexpr std::size_t kLongest = 24;
    char* at = Reserve(kLongest);
    // 24 bytes hold any long long with its sign. Reserve may have moved the buffer, so used_ is
    // measured from its current start.
    used_ = static_cast<std::size_t>(std::to_chars(at, at + kLongest, value).ptr - buffer_.get());
}

void ExportFile::Flush() {
    if (IsOpen() && !Failed() && used_ > 0) {
        if (std::fwrite(buffer_.get(), 1, used_, file_.Stream()) != used_) {
            Fail(errno);
        }
    }
    // The count is cleared even after a failed or skipped write, so later text just reuses the
    // buffer and is dropped.
    used_ = 0;
}

bool ExportFile::Close() {
    // A file that never opened reports the reason its constructor recorded.
    if (!IsOpen()) {
        return !Failed();
    }
    Flush();
    if (Failed()) {
        file_.Discard();
    } else if (const int error = file_.Commit(); error != 0) {
        Fail(error);
    }
    return !Failed();
}

void ExportFile::Fail(int errorNumber) {
    if (error_.empty()) {
        // An errno of 0 gives the generic "write error".
        error_ = errorNumber != 0 ? std::strerror(errorNumber) : "write error";
    }
}

void ReportExportFailure(Shell& shell, const std::string& path, const std::string& reason) {
    shell.ShowMessage("The file \"" + path + "\" could not be written: " + reason +
                          ".\r\nNothing was lost; choose another file name or folder and save "
                          "again.",
                      "Save Failed", MessageButtons::Ok);
}

}  // namespace varden
