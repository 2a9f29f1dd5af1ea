/*
 * Draws the report's two plots with QPainter into a given rectangle: the stability trace over time
 * and the linearity readings against the setting. DrawAxes draws the frame, grid, tick labels and
 * titles, and returns an Axes that maps data values to painter coordinates inside the frame. The
 * stability plot sorts the time-ordered samples into columns, keeps each column's first, lowest,
 * highest and last deviation, and draws one polyline through them. The linearity plot draws each
 * snapshot column's readings as dots, its fitted line when there is one, and a legend entry.
 */
#include "gui/report/report_plots.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "core/report/figure_rows.h"
#include "gui/controls/axis_ticks.h"
#include "gui/controls/pixel_columns.h"

namespace varden {

namespace {

const QColor kFrame(90, 90, 90);
const QColor kGrid(225, 225, 225);
const QColor kSeries(20, 70, 170);

// Distinct colours for the snapshot columns, in table order.
QColor ColumnColour(std::size_t index) {
    static const QColor colours[] = {QColor(20, 70, 170),  QColor(200, 60, 30), QColor(30, 140, 60),
                                     QColor(140, 60, 160), QColor(200, 140, 0), QColor(0, 140, 150),
                                     QColor(120, 80, 40),  QColor(90, 90, 90)};
    // The eight colours repeat in turn, so column 9 gets the same colour as column 1.
    return colours[index % std::size(colours)];
}

struct Axes {
    QRectF plot;
    double xMin, xMax, yMin, yMax;

    // Maps xMin to the plot's left edge and xMax to its right. Y is flipped so larger values sit
    // higher, because painter y grows downward.
    double X(double x) const { return plot.left() + (x - xMin) / (xMax - xMin) * plot.width(); }
    double Y(double y) const { return plot.bottom() - (y - yMin) / (yMax - yMin) * plot.height(); }
};

// Frame, grid, tick labels and titles; returns where the data go.
Axes DrawAxes(QPainter& painter, const QRectF& area, double xMin, double xMax, double yMin,
              double yMax, const QString& xTitle, const QString& yTitle) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double line = metrics.height();
    // On the left, leaves room for a label as wide as "-00.000" plus 6. At the top it leaves a
    // line for the y title, and at the bottom two lines for the tick labels and the x title.
    const QRectF plot = area.adjusted(metrics.horizontalAdvance(QStringLiteral("-00.000")) + 6,
                                      line + 4, -8, -2 * line - 6);
    const Axes axes{plot, xMin, xMax, yMin, yMax};
    painter.save();
    // Each y tick gets a light grid line and a label, right-aligned in the margin left of the
    // frame.
    for (const AxisTick& tick : AxisTicks(yMin, yMax, 6)) {
        const double y = axes.Y(tick.value);
        painter.setPen(QPen(kGrid, 0.5));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(kFrame);
        painter.drawText(QRectF(area.left(), y - line / 2, plot.left() - area.left() - 4, line),
                         Qt::AlignRight | Qt::AlignVCenter, tick.label);
    }
    for (const AxisTick& tick : AxisTicks(xMin, xMax, 8)) {
        const double x = axes.X(tick.value);
        painter.setPen(QPen(kGrid, 0.5));
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(kFrame);
        // Each x label is centred in an 80-unit box just under its tick.
        painter.drawText(QRectF(x - 40, plot.bottom() + 2, 80, line), Qt::AlignHCenter | Qt::AlignTop,
                         tick.label);
    }
    // The frame is drawn after the grid so it sits on top of it.
    painter.setPen(QPen(kFrame, 0.8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.drawText(QRectF(plot.left(), plot.bottom() + line + 3, plot.width(), line),
                     Qt::AlignHCenter | Qt::AlignTop, xTitle);
    // The y title goes at the top left of the whole area, above the frame.
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignTop,
                     yTitle);
    painter.restore();
    return axes;
}

// The extent of the samples in each of `width` columns over [0, xMax]. The record is in time
// order, so each column's samples follow one another: one walk, with no search and no division
// per sample.
std::vector<PixelColumns::Column> ColumnExtents(const std::vector<StabilityPoint>& points,
                                                int width, double xMax) {
    std::vector<PixelColumns::Column> columns(static_cast<std::size_t>(width));
    // For example, xMax 10 minutes over 686 columns gives about 0.0146 minutes per column.
    const double unitsPerColumn = xMax / width;
    std::size_t p = 0;
    const std::size_t n = points.size();
    for (int c = 0; c < width && p < n; ++c) {
        // The last column takes everything left, the right end of the range included.
        const bool lastColumn = c + 1 == width;
        const double end = (c + 1) * unitsPerColumn;
        // A column whose end comes before the next sample is left unused, and p does not move.
        if (!lastColumn && !(points[p].minutes < end)) {
            continue;
        }
        PixelColumns::Column& column = columns[static_cast<std::size_t>(c)];
        // All four values start at the column's first sample, and the column is marked used.
        column = {points[p].deviation, points[p].deviation, points[p].deviation,
                  points[p].deviation, true};
        double low = column.low;
        double high = column.high;
        // Takes the following samples while they fall before the column's end; the last column
        // takes all the rest.
        for (++p; p < n && (lastColumn || points[p].minutes < end); ++p) {
            low = std::min(low, points[p].deviation);
            high = std::max(high, points[p].deviation);
        }
        column.low = low;
        column.high = high;
        // p now points past the column's last sample, so p − 1 is that sample.
        column.last = points[p - 1].deviation;
    }
    return columns;
}

}  // namespace

void DrawStabilityPlot(QPainter& painter, const QRectF& area, const StabilityPart& stability,
                       double columnsPerUnit) {
    const std::vector<StabilityPoint>& points = stability.points;
    // Rounds the last sample's time up to a whole minute, with a minimum of 1: 7.2 minutes gives
    // 8. An empty record also gives 1.
    const double xMax = points.empty() ? 1.0 : std::max(1.0, std::ceil(points.back().minutes));
    const QFontMetricsF metrics(painter.font(), painter.device());
    // For example, 515 points of width give 686 columns on a 96 dpi screen (1.333 per point) and
    // 2060 in the PDF (4 per point).
    const int width = std::max(1, static_cast<int>(area.width() * columnsPerUnit));
    const std::vector<PixelColumns::Column> columns = ColumnExtents(points, width, xMax);
    double largest = 0.0;
    for (const PixelColumns::Column& column : columns) {
        // The largest absolute deviation sets a y range that is symmetric around zero, from −half
        // to half.
        largest = std::max({largest, std::fabs(column.low), std::fabs(column.high)});
    }
    const double half = DeviationHalfRange(largest);
    const Axes axes = DrawAxes(painter, area, 0.0, xMax, -half, half, QStringLiteral("min"),
                               QStringLiteral("% deviation"));
    // The axes are still drawn for an empty record, so the plot keeps its frame around the
    // message.
    if (points.empty()) {
        painter.drawText(axes.plot, Qt::AlignCenter, QStringLiteral("No samples"));
        return;
    }
    // Each used column adds its first, lowest, highest and last value: one polyline that looks
    // like a line through every sample.
    QPolygonF trace;
    trace.reserve(4 * width);
    const double step = axes.plot.width() / width;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const PixelColumns::Column& column = columns[c];
        if (!column.used) {
            continue;
        }
        // Each column's values are drawn on the centre line of that column.
        const double x = axes.plot.left() + (static_cast<double>(c) + 0.5) * step;
        // Visits the extremes in the direction of travel: first, low, high, last when rising, and
        // first, high, low, last when falling. This keeps the vertical stroke short before it
        // leads on to the last value.
        const bool rising = column.last >= column.first;
        trace << QPointF(x, axes.Y(column.first))
              << QPointF(x, axes.Y(rising ? column.low : column.high))
              << QPointF(x, axes.Y(rising ? column.high : column.low))
              << QPointF(x, axes.Y(column.last));
    }
    painter.save();
    // Anything that falls outside the frame is cut off at its edge.
    painter.setClipRect(axes.plot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kSeries, 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(trace);
    painter.restore();
}

void DrawLinearityPlot(QPainter& painter, const QRectF& area,
                       const std::vector<LinearityColumn>& columns) {
    double yMax = 0.0;
    for (const LinearityColumn& column : columns) {
        for (const SettingReading& row : column.rows) {
            yMax = std::max(yMax, row.milliwatts);
        }
    }
    // Adds 5% headroom, so 40 mW tops the axis at 42. With no positive reading the axis runs from
    // 0 to 1.
    yMax = yMax > 0.0 ? yMax * 1.05 : 1.0;
    const Axes axes = DrawAxes(painter, area, 0.0, 100.0, 0.0, yMax,
                               QStringLiteral("% setting"), QStringLiteral("mW"));
    painter.save();
    // The clip reaches 4 units past the frame, so dots of radius 2 on the edge are drawn whole.
    painter.setClipRect(axes.plot.adjusted(-4, -4, 4, 4));
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetricsF metrics(painter.font(), painter.device());
    double legendY = axes.plot.top() + 4;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const LinearityColumn& column = columns[i];
        const QColor colour = ColumnColour(i);
        painter.setPen(QPen(colour, 0.8));
        painter.setBrush(colour);
        for (const SettingReading& row : column.rows) {
            // Only readings of zero or more get a dot.
            if (row.milliwatts >= 0.0) {
                painter.drawEllipse(QPointF(axes.X(row.settingPercent), axes.Y(row.milliwatts)), 2.0, 2.0);
            }
        }
        // The fitted line runs across the whole setting axis, from 0 to 100 %.
        if (column.figures.fit) {
            const auto& fit = *column.figures.fit;
            const auto at = [&](double s) {
                return QPointF(axes.X(s), axes.Y(fit.interceptMilliwatts + fit.slopeMilliwattsPerPercent * s));
            };
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(at(0.0), at(100.0));
        }
        // The legend, top left inside the plot.
        painter.setPen(QPen(colour, 1.5));
        // Each column adds a short sample stroke and its name, one text line below the previous
        // entry.
        painter.drawLine(QPointF(axes.plot.left() + 6, legendY + metrics.height() / 2),
                         QPointF(axes.plot.left() + 20, legendY + metrics.height() / 2));
        painter.setPen(kFrame);
        painter.drawText(QPointF(axes.plot.left() + 24, legendY + metrics.ascent()),
                         QString::fromStdString(ColumnName(column)));
        legendY += metrics.height();
    }
    painter.restore();
}

}  // namespace varden
