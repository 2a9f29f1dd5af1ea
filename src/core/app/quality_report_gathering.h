#pragma once

#include "core/app/panel_parts.h"
#include "core/controls/tab_panel.h"
#include "core/platform/clock.h"
#include "core/report/quality_report.h"

namespace varden {

// True while there is something to report: samples in the stability record or a captured
// reading in the snapshot table.
bool QualityReportAvailable(const PanelParts& parts);
// The report of the record and the snapshot table (`table`) as they are now, with the facts
// the instruments report. Asks the connected instruments for their serial numbers and versions.
QualityReport GatherQualityReport(PanelParts& parts, Clock& clock, TabPanel& table);

}  // namespace varden
