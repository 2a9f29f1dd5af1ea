/*
 * Paints one HistoryGroup as two stacked plots over one time range, from the first run's start to
 * the last's. Above, each setting of filter set, magnification and level gets a coloured polyline.
 * The meter's stability means at the sample get a dashed line with dots, and a baseline run's
 * powers get dashed horizontals. Below, the stability factors are drawn against a red dashed
 * threshold. Axes maps each plot's time and value into its rectangle; SetGroup keeps only a
 * pointer, so the group must outlive its painting.
 */
#include "gui/facility/history_chart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace varden {

namespace {

using SettingKey = std::tuple<uint16_t, uint16_t, int>;

// Maps calendar seconds and values into a plot's rectangle.
struct Axes {
    QRectF area;
    double t0, t1, y0, y1;
    QPointF At(double t, double y) const {
        // A zero range (a single run, or one value) puts points in the middle instead of dividing
        // by zero; t0=100, t1=300, t=250 gives x=0.75.
        const double x = t1 > t0 ? (t - t0) / (t1 - t0) : 0.5;
        const double v = y1 > y0 ? (y - y0) / (y1 - y0) : 0.5;
        // Screen y grows downwards, so v=0 lands on the bottom edge and v=1 on the top.
        return {area.left() + x * area.width(), area.bottom() - v * area.height()};
    }
};

void DrawFrame(QPainter& p, const Axes& axes, const QString& title, const QString& low,
               const QString& high) {
    p.setPen(QColor(120, 120, 120));
    p.drawRect(axes.area);
    p.setPen(Qt::black);
    // The title's baseline is 6 px above the frame and 4 px in from its left edge.
    p.drawText(axes.area.adjusted(4, -18, 0, 0).topLeft() + QPointF(0, 12), title);
    // Range labels are right-aligned in the left margin, centred on the top edge for high and the
    // bottom edge for low.
    p.drawText(QRectF(0, axes.area.top() - 6, axes.area.left() - 4, 14),
               Qt::AlignRight | Qt::AlignVCenter, high);
    p.drawText(QRectF(0, axes.area.bottom() - 8, axes.area.left() - 4, 14),
               Qt::AlignRight | Qt::AlignVCenter, low);
}

QColor SeriesColour(int i) {
    // Hue steps of 67 degrees keep neighbouring series apart; as 67 and 360 share no factor, a hue
    // repeats only after 360 series.
    return QColor::fromHsv((i * 67) % 360, 200, 190);
}

}  // namespace

HistoryChart::HistoryChart(QWidget* parent) : QWidget(parent) {
    // The paint fills the whole widget white first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void HistoryChart::SetGroup(const HistoryGroup* group, const HistoryThresholds& thresholds) {
    group_ = group;
    thresholds_ = thresholds;
    update();
}

void HistoryChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // With no runs there are no front and back times to build the axes from.
    if (group_ == nullptr || group_->runs.empty()) {
        p.drawText(rect(), Qt::AlignCenter, tr("No runs"));
        return;
    }
    const auto& runs = group_->runs;
    const double t0 = static_cast<double>(runs.front().startedAt);
    const double t1 = static_cast<double>(runs.back().startedAt);

    // The powers, one series per setting, and their range.
    std::map<SettingKey, QPolygonF> series;
    // The mean power of the stability runs the power meter measured at the sample plane: the
    // figure compared month by month.
    QPolygonF atSample;
    // Starting at 0 keeps zero on the power axis, matching the fixed "0" label.
    double highest = 0.0;
    for (const HistoryRun& run : runs) {
        for (const SettingPower& s : run.powers) {
            // std::map keeps the series in key order, so colours are the same on every paint and
            // the baseline pass can count them again.
            series[{s.filterSet, s.magnification, s.level}].append(
                QPointF(static_cast<double>(run.startedAt), s.milliwatts));
            highest = std::max(highest, s.milliwatts);
        }
        // Only finite means are plotted and raise the range.
        if (run.kind == RunKind::Stability && run.measuredBy == MeasuredBy::Meter &&
            std::isfinite(run.figures.meanMilliwatts)) {
            atSample.append(
                QPointF(static_cast<double>(run.startedAt), run.figures.meanMilliwatts));
            highest = std::max(highest, run.figures.meanMilliwatts);
        }
    }
    const double left = 70;
    const double width = std::max(10.0, this->width() - left - 16.0);
    // The height left after 80 px for titles, gap and dates is split between the plots, each at
    // least 10 px: height 460 gives 190 each.
    const double plotHeight = std::max(10.0, (height() - 80.0) / 2);
    // 5% headroom keeps the highest point inside the frame: 20 mW gives a top of 21.
    Axes power{QRectF(left, 24, width, plotHeight), t0, t1, 0.0, highest * 1.05};
    DrawFrame(p, power, tr("Power at each setting (mW)"), QStringLiteral("0"),
              QString::number(highest * 1.05, 'g', 3));
    p.setRenderHint(QPainter::Antialiasing);
    int colour = 0;
    for (const auto& [key, points] : series) {
        QPolygonF line;
        for (const QPointF& point : points) {
            line.append(power.At(point.x(), point.y()));
        }
        p.setPen(QPen(SeriesColour(colour++), 1.5));
        p.drawPolyline(line);
        // Each line named at its start: filter set, magnification and setting.
        const auto& [filterSet, magnification, level] = key;
        p.drawText(line.first() + QPointF(4, -3),
                   tr("%1/%2x/%3").arg(filterSet).arg(magnification).arg(level));
    }
    if (!atSample.isEmpty()) {
        QPolygonF line;
        for (const QPointF& point : atSample) {
            line.append(power.At(point.x(), point.y()));
        }
        p.setPen(QPen(QColor(20, 20, 20), 1.5, Qt::DashDotLine));
        p.drawPolyline(line);
        for (const QPointF& point : line) {
            p.drawEllipse(point, 2.5, 2.5);
        }
        p.drawText(line.first() + QPointF(4, -3), tr("at the sample, mean of a stability run"));
    }
    // baseline is an index into runs; a negative value means none.
    if (group_->baseline >= 0) {
        // Colours restart at 0 over the same key order, so each baseline line takes its setting's
        // colour.
        colour = 0;
        const HistoryRun& base = runs[group_->baseline];
        for (const auto& [key, points] : series) {
            QPen pen(SeriesColour(colour++), 1, Qt::DashLine);
            p.setPen(pen);
            for (const SettingPower& s : base.powers) {
                if (SettingKey{s.filterSet, s.magnification, s.level} == key) {
                    // Spans the whole time range, so each run can be set against the baseline
                    // power.
                    p.drawLine(power.At(t0, s.milliwatts), power.At(t1, s.milliwatts));
                }
            }
        }
    }

    // The stability factors against their threshold.
    double lowest = thresholds_.lowestStabilityPercent;
    QPolygonF factors;
    for (const HistoryRun& run : runs) {
        // Stability runs whose factor is NaN are left out.
        if (run.kind == RunKind::Stability && !std::isnan(run.figures.stabilityPercent)) {
            lowest = std::min(lowest, run.figures.stabilityPercent);
            factors.append(
                QPointF(static_cast<double>(run.startedAt), run.figures.stabilityPercent));
        }
    }
    // lowest began at the threshold, so its line stays inside; the floor leaves at least half a
    // percent below the lowest point: 97.3 gives floor(96.8) = 96.
    lowest = std::floor(lowest - 0.5);
    Axes stability{QRectF(left, power.area.bottom() + 40, width, plotHeight), t0, t1, lowest,
                   100.0};
    // Off for the frame and threshold so the straight lines stay crisp, back on for the curve.
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawFrame(p, stability, tr("Stability factor (%)"), QString::number(lowest),
              QStringLiteral("100"));
    p.setPen(QPen(QColor(200, 0, 0), 1, Qt::DashLine));
    p.drawLine(stability.At(t0, thresholds_.lowestStabilityPercent),
               stability.At(t1, thresholds_.lowestStabilityPercent));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 80, 170), 1.5));
    QPolygonF line;
    for (const QPointF& point : factors) {
        line.append(stability.At(point.x(), point.y()));
    }
    p.drawPolyline(line);

    // The time axis: first and last run.
    p.setPen(Qt::black);
    // Only the first ten characters of UtcText label each end.
    const QString first = QString::fromStdString(UtcText(runs.front().startedAt).substr(0, 10));
    const QString last = QString::fromStdString(UtcText(runs.back().startedAt).substr(0, 10));
    const double y = stability.area.bottom() + 4;
    p.drawText(QRectF(left, y, width, 16), Qt::AlignLeft | Qt::AlignTop, first);
    p.drawText(QRectF(left, y, width, 16), Qt::AlignRight | Qt::AlignTop, last);
}

}  // namespace varden
