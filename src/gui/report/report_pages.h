#pragma once

#include <QString>

#include "core/report/quality_report.h"

class QPainter;

namespace varden {

// The report laid out on A4 pages measured in points (595 × 842): the run's facts, the
// stability plot and figures on the first page, the linearity plot and figures on the second
// (left out when the snapshot table holds nothing). The window and the PDF draw the same pages.
inline constexpr double kPageWidth = 595.0;
inline constexpr double kPageHeight = 842.0;

int ReportPageCount(const QualityReport& report);
// Draws page `page` (0-based) with the painter's origin at the page's top-left corner.
// `columnsPerPoint` sets how finely the stability plot follows the record.
void DrawReportPage(QPainter& painter, const QualityReport& report, int page,
                    double columnsPerPoint = 1.0);

// Writes the report as a PDF of vector pages; false with the reason when it could not.
bool WriteReportPdf(const QString& path, const QualityReport& report, QString& error);

}  // namespace varden
