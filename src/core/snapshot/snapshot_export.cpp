// The snapshot table as a comma-separated file.
#include "core/snapshot/snapshot_export.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/export/csv_export.h"
#include "core/export/fixed_decimal.h"
#include "core/snapshot/panel_axes.h"

namespace varden {

namespace {

// Room offered to the panel for each list; it holds at most ten entries.
constexpr uint16_t kExportListCapacity = 20;

// A cell in milliwatts with three decimals; a cell without a reading (negative, or not a
// finite number) as "0.0", so that a marker never shows as a negative power.
std::string CellText(float watts) {
    if (!std::isfinite(watts) || watts < 0.0f) {
        return "0.0";
    }
    char text[kMaxFixedLength];
    return std::string(text, WriteFixed(text, static_cast<double>(watts * 1000.0f), 3));
}

std::string RowHeading(const PowerSnapshot& snapshot, uint16_t axisWord, int row) {
    if (IsLabelMode(axisWord)) {
        return CsvField(snapshot.IntensityLabel(row));
    }
    return std::to_string(IntensityRowLevel(axisWord, row)) + "%";
}

}  // namespace

bool SnapshotExport::Save() {
    // The axes are read before the file dialog, as the table stood when the command was chosen.
    const SnapshotAxesNow axes = ReadAxes();
    const std::optional<std::string> path = AskExportPath(shell_);
    if (!path) {
        return false;
    }
    std::string error;
    if (!WriteFile(*path, axes, error)) {
        ReportExportFailure(shell_, *path, error);
        return false;
    }
    return true;
}

SnapshotAxesNow SnapshotExport::ReadAxes() {
    return SnapshotAxesNow{FetchAxisList(table_, PanelList::Magnifications, kExportListCapacity),
                           FetchAxisList(table_, PanelList::Filters, kExportListCapacity),
                           WalkableAxisWord(table_.GetIntensityAxis())};
}

bool SnapshotExport::WriteFile(const std::string& path, const SnapshotAxesNow& axes,
                               std::string& error) {
    const std::vector<uint16_t>& magnifications = axes.magnifications;
    const std::vector<uint16_t>& wavelengths = axes.wavelengths;
    const uint16_t axisWord = axes.axisWord;
    ExportFile file(path);
    if (!file.IsOpen()) {
        file.Close();
        error = file.Error();
        return false;
    }
    const std::array<uint8_t, 3> due = calibrationDue_();
    file.Line(CalibrationDueLine(due));
    const int rows = IntensityRowCount(axisWord);
    for (std::size_t f = 0; f < wavelengths.size(); ++f) {
        file.Line(std::to_string(wavelengths[f]) + "nm Filter Set");
        file.Append("Intensity %,");
        for (uint16_t magnification : magnifications) {
            file.Append(std::to_string(magnification) + "X,");
        }
        file.EndLine();
        for (int r = 0; r < rows; ++r) {
            file.Append(RowHeading(snapshot_, axisWord, r) + ",");
            for (std::size_t j = 0; j < magnifications.size(); ++j) {
                float watts = -1.0f;
                table_.GetCapturePoint(static_cast<uint16_t>(f), static_cast<uint16_t>(j),
                                       static_cast<uint16_t>(r), &watts);
                file.Append(CellText(watts) + ",");
            }
            file.EndLine();
        }
    }
    if (!file.Close()) {
        error = file.Error();
        return false;
    }
    snapshot_.Saved();
    snapshot_.RunExported(due);
    return true;
}

}  // namespace varden
