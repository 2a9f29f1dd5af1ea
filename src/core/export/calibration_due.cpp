#include "core/export/calibration_due.h"

#include "core/app/control_panel_dlg.h"

namespace varden {

const std::array<uint8_t, 3>& CalibrationDueForExport(CVardenControlPanelDlg& dlg) {
    return dlg.Meter().CalibrationDueForExport(dlg.meterBound != 0);
}

}  // namespace varden
