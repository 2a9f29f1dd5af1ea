/*
 * Asks the meter for its export due date, saying whether the meter is bound.
 */
#include "core/export/calibration_due.h"

#include "core/app/control_panel.h"

namespace varden {

const std::array<uint8_t, 3>& CalibrationDueForExport(ControlPanel& dlg) {
    return dlg.Meter().CalibrationDueForExport(dlg.Drivers().MeterBound());
}

}  // namespace varden
