#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/controls/tab_panel.h"
#include "core/export/csv_export.h"
#include "core/platform/shell.h"
#include "core/snapshot/panel_axes.h"
#include "core/snapshot/power_snapshot.h"

namespace varden {

// "Save Power SnapShot As...": the snapshot table as a comma-separated file, one block per
// wavelength, one column per magnification, one row per intensity level or label.
class SnapshotExport {
  public:
    SnapshotExport(Shell& shell, TabPanel& table, PowerSnapshot& snapshot,
                   CalibrationDueSource calibrationDue)
        : shell_(shell),
          table_(table),
          snapshot_(snapshot),
          calibrationDue_(std::move(calibrationDue)) {}

    // Writes the table to a file the operator names; true once it is written.
    bool Save();
    // The axes as the tab panel holds them now, read as the export reads them.
    SnapshotAxesNow ReadAxes();
    // Writes the table over `axes` to `path`; false with the reason when the file could not be
    // written whole. Marks what it wrote as saved.
    bool WriteFile(const std::string& path, const SnapshotAxesNow& axes, std::string& error);

  private:
    Shell& shell_;
    TabPanel& table_;
    PowerSnapshot& snapshot_;
    CalibrationDueSource calibrationDue_;
};

}  // namespace varden
