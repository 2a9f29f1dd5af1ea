#pragma once

#include <QRectF>
#include <vector>

#include "core/report/quality_report.h"

class QPainter;

namespace varden {

// The stability record over time: deviation in percent over minutes, drawn from the extent of
// the samples in each column of the plot (at `columnsPerUnit` columns per unit of width), so
// its cost follows the plot's width rather than the record's length. Lines only: a PDF keeps
// it as vectors.
void DrawStabilityPlot(QPainter& painter, const QRectF& area, const StabilityPart& stability,
                       double columnsPerUnit = 1.0);

// Power over setting for each snapshot column, its readings as marks and its fitted line.
void DrawLinearityPlot(QPainter& painter, const QRectF& area,
                       const std::vector<LinearityColumn>& columns);

}  // namespace varden
