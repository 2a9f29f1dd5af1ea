#pragma once

#include "core/report/quality_report.h"

namespace varden {

class CVardenControlPanelDlg;

// True while there is something to report: samples in the stability record or a captured
// reading in the snapshot table.
bool QualityReportAvailable(const CVardenControlPanelDlg& dlg);

// The report of the record and the snapshot table as they are now, with the facts the
// instruments report. Asks the connected instruments for their serial numbers and versions.
QualityReport GatherQualityReport(CVardenControlPanelDlg& dlg);

// "Quality Report...": shows the report, or nothing when there is nothing to report.
void OpenQualityReport(CVardenControlPanelDlg& dlg);

}  // namespace varden
