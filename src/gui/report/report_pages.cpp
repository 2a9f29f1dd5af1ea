/*
 * Lays the quality report out on A4 pages measured in points, the same way for the report window
 * and for the PDF. PageWriter keeps a running vertical position that starts at the top margin, and
 * each heading, text or table moves it down. The order of the calls on a page therefore fixes
 * where each part lands. Page 0 holds the title, the run facts table, the stability plot and its
 * figures table; page 1 holds the linearity plot and its table. WriteReportPdf sets the PDF to 72
 * dpi, so one device unit is one point, and draws every page in turn.
 */
#include "gui/report/report_pages.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <vector>

#include "core/report/figure_rows.h"
#include "core/stability/stability_figures_text.h"
#include "gui/report/report_plots.h"

namespace varden {

namespace {

constexpr double kMargin = 40.0;
// 595 − 2 × 40 = 515 points of usable width.
constexpr double kContentWidth = kPageWidth - 2 * kMargin;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// A font `points` page units high on the painter's device, whatever its resolution: the page
// is laid out in points, and a screen shows it scaled.
QFont Font(const QPainter& painter, double points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // On the 72 dpi PDF device the size stays as given. On a 96 dpi screen, 9 becomes 9 × 72 / 96
    // = 6.75, which the painter's 96/72 scale brings back to 9 page units.
    font.setPointSizeF(points * 72.0 / painter.device()->logicalDpiY());
    font.setBold(bold);
    return font;
}

// Lays text out from the top of the page down.
class PageWriter {
  public:
    explicit PageWriter(QPainter& painter) : painter_(painter) {}

    double Top() const { return y_; }
    void Skip(double height) { y_ += height; }

    void Heading(const QString& text, double points) {
        Text(text, Font(painter_, points, true));
        // Adds 4 units of extra space below every heading.
        y_ += 4;
    }
    void Text(const QString& text) { Text(text, Font(painter_, 9.0)); }
    void Text(const QString& text, const QFont& font) {
        painter_.setFont(font);
        // The box runs a full page height below y_, so word wrapping never cuts the text off.
        // boundingRect then reports how much height the text really used.
        const QRectF box(kMargin, y_, kContentWidth, kPageHeight);
        const QRectF used = painter_.boundingRect(box, Qt::TextWordWrap, text);
        painter_.drawText(box, Qt::TextWordWrap, text);
        // Moves the next line below the wrapped text, plus a 2-unit gap.
        y_ += used.height() + 2;
    }
    // Rows of cells in columns of the given widths; the first row is the heading.
    void Table(const std::vector<double>& widths, const std::vector<std::vector<QString>>& rows) {
        // Every row gets the same height, taken from the 8.5 font's metrics on this device plus 4
        // units.
        const QFontMetricsF metrics(Font(painter_, 8.5), painter_.device());
        const double height = metrics.height() + 4;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            painter_.setFont(Font(painter_, 8.5, r == 0));
            double x = kMargin;
            // A cell with no width given is not drawn. The first column is left-aligned and the
            // rest are right-aligned, so numbers line up.
            for (std::size_t c = 0; c < rows[r].size() && c < widths.size(); ++c) {
                const Qt::Alignment align = c == 0 ? Qt::AlignLeft : Qt::AlignRight;
                painter_.drawText(QRectF(x + 2, y_, widths[c] - 4, height),
                                  align | Qt::AlignVCenter, rows[r][c]);
                x += widths[c];
            }
            y_ += height;
            // Draws a darker rule (grey 90) under the heading row and a light rule (grey 210)
            // under the others. Each rule ends where that row's last cell ends.
            painter_.setPen(
                QPen(QColor(r == 0 ? 90 : 210, r == 0 ? 90 : 210, r == 0 ? 90 : 210), 0.5));
            painter_.drawLine(QPointF(kMargin, y_), QPointF(x, y_));
            painter_.setPen(Qt::black);
        }
        // Adds 6 units of space after the whole table.
        y_ += 6;
    }

  private:
    QPainter& painter_;
    double y_ = kMargin;
};

void DrawFacts(PageWriter& page, const RunFacts& facts) {
    // The first row is the bold heading, labelled "Run" with an empty value cell.
    std::vector<std::vector<QString>> rows{{QStringLiteral("Run"), QString()}};
    const auto add = [&](const char* name, const std::string& value) {
        // An empty value adds no row, so facts the run does not carry are left out.
        if (!value.empty()) {
            rows.push_back({QString::fromUtf8(name), Q(value)});
        }
    };
    add("Report made", facts.reportTime);
    add("Recording's first sample", facts.recordingStart);
    add("Source", facts.sourceKind);
    // Each instrument adds up to two rows, labelled with its role.
    for (const InstrumentIdentity& instrument : facts.instruments) {
        add((instrument.role + " serial number").c_str(), instrument.serialNumber);
        add((instrument.role + " software version").c_str(), instrument.softwareVersion);
    }
    add("Source hours", facts.sourceHours);
    add("Power meter calibration due", facts.calibrationDue);
    add("Power meter wavelength", facts.wavelength);
    add("Stability", facts.measurement);
    page.Table({180.0, 150.0}, rows);
    if (!facts.measurementNote.empty()) {
        page.Text(Q(facts.measurementNote));
    }
}

void DrawStabilityPage(QPainter& painter, PageWriter& page, const QualityReport& report,
                       double columnsPerPoint) {
    const StabilityPart& stability = report.stability;
    page.Heading(QStringLiteral("Stability"), 12);
    // With no samples the page shows only this sentence, with no plot and no figures.
    if (stability.whole.samples == 0) {
        page.Text(QStringLiteral("The stability record holds no samples."));
        return;
    }
    painter.setFont(Font(painter, 8));
    // The plot is 230 units high, and the skip of 236 leaves a 6-unit gap below it.
    DrawStabilityPlot(painter, QRectF(kMargin, page.Top(), kContentWidth, 230), stability,
                      columnsPerPoint);
    page.Skip(236);
    if (!report.facts.measurement.empty()) {
        page.Text(Q(report.facts.measurement));
    }
    const StabilityFigureTexts whole = TextsOf(stability.whole);
    const StabilityFigureTexts minute = TextsOf(stability.lastMinute);
    std::vector<std::vector<QString>> figures{
        {QStringLiteral("Figure"), QString(), QStringLiteral("Whole record"),
         QStringLiteral("Last minute")},
        {QStringLiteral("Samples"), QString(), Q(whole.samples), Q(minute.samples)},
        {QStringLiteral("Duration"), QStringLiteral("h:mm:ss"), Q(whole.duration),
         Q(minute.duration)}};
    // The mean-power row appears only when the record holds powers, so the table has 7 or 8 rows.
    if (stability.powers) {
        figures.push_back({QStringLiteral("Mean power"), QStringLiteral("mW"), Q(whole.meanPower),
                           Q(minute.meanPower)});
    }
    figures.insert(
        figures.end(),
        {{QStringLiteral("Stability factor S"), QStringLiteral("%"), Q(whole.stability),
          Q(minute.stability)},
         {QStringLiteral("Coefficient of variation"), QStringLiteral("%"), Q(whole.variation),
          Q(minute.variation)},
         {QStringLiteral("Largest deviation from the first sample"), QStringLiteral("%"),
          Q(whole.largestDeviation), Q(minute.largestDeviation)},
         {QStringLiteral("Drift"), QStringLiteral("%/h"), Q(whole.drift), Q(minute.drift)}});
    page.Table({235.0, 50.0, 95.0, 95.0}, figures);
    // The note describes whichever readings the figures were computed from: powers or deviations.
    QString note =
        stability.powers
            ? QStringLiteral(
                  "Computed from the samples as the stability export holds them: readings are "
                  "the Power (mW) column (three decimals), times the Time (min) column. S = 1 "
                  "\u2212 (max \u2212 min) / (max + min); coefficient of variation = sample "
                  "standard deviation / mean; largest deviation in % of the first sample; drift "
                  "= least-squares slope of the power in % of the first sample. The last minute "
                  "holds the samples taken less than 60 s before the last one.")
            : QStringLiteral(
                  "Computed from the samples as the stability export holds them: readings are "
                  "100 % + the deviation (two decimals), times the Time (min) column. S = 1 "
                  "\u2212 (max \u2212 min) / (max + min); coefficient of variation = sample "
                  "standard deviation / mean; largest deviation in % of the first sample; drift "
                  "= least-squares slope of the deviation. The last minute holds the samples "
                  "taken less than 60 s before the last one.");
    // Uses the singular for exactly one event-only row; for example, 3 rows give "3 rows that
    // carry only an event".
    if (stability.eventOnlyRows > 0) {
        note += stability.eventOnlyRows == 1
                    ? QStringLiteral(
                          " The export also holds 1 row that carries only an event; it "
                          "repeats the next sample's deviation and is not a sample.")
                    : QStringLiteral(
                          " The export also holds %1 rows that carry only an event; "
                          "they repeat the next sample's deviation and are not "
                          "samples.")
                          .arg(stability.eventOnlyRows);
    }
    page.Text(note, Font(painter, 7.5));
}

void DrawLinearityPage(QPainter& painter, PageWriter& page, const QualityReport& report) {
    page.Heading(QStringLiteral("Linearity"), 12);
    // Level labels cannot be placed on a setting axis, so this page shows only the message.
    if (report.levelsAreLabels) {
        page.Text(QStringLiteral(
            "The snapshot's levels are labels, not settings: no line can be fitted."));
        return;
    }
    painter.setFont(Font(painter, 8));
    DrawLinearityPlot(painter, QRectF(kMargin, page.Top(), kContentWidth, 260), report.linearity);
    page.Skip(266);
    std::vector<std::vector<QString>> rows{
        {QStringLiteral("Column"), QStringLiteral("Readings"), QStringLiteral("Slope mW/%"),
         QStringLiteral("Intercept mW"), QStringLiteral("R\u00b2"), QStringLiteral("Dev. % FS"),
         QStringLiteral("Rising")}};
    // What fits the page; the figures file holds every column.
    constexpr std::size_t kRowsThatFit = 24;
    // Shows at most 24 columns; the rest are counted in the note below.
    for (std::size_t i = 0; i < report.linearity.size() && i < kRowsThatFit; ++i) {
        const LinearityColumn& column = report.linearity[i];
        const LinearityFigureTexts t = TextsOf(column.figures);
        rows.push_back({Q(ColumnName(column)), Q(t.readings), Q(t.slope), Q(t.intercept),
                        Q(t.rSquared), Q(t.largestDeviation), Q(t.monotonic)});
    }
    page.Table({90.0, 60.0, 80.0, 85.0, 55.0, 70.0, 55.0}, rows);
    QString note = QStringLiteral(
        "Computed from the cells as the snapshot export holds them (mW, three decimals; a cell "
        "without a reading, written 0.0, is left out). Least-squares line of power over setting; "
        "Dev. % FS: largest deviation from the line in % of the column's largest reading; rising: "
        "each "
        "higher setting reads a higher power. Fewer than three readings give \u2014.");
    // For example, 30 columns show 24 rows and add " 6 more columns are in the figures file."
    if (report.linearity.size() > kRowsThatFit) {
        const std::size_t more = report.linearity.size() - kRowsThatFit;
        note += more == 1 ? QStringLiteral(" 1 more column is in the figures file.")
                          : QStringLiteral(" %1 more columns are in the figures file.").arg(more);
    }
    page.Text(note, Font(painter, 7.5));
}

}  // namespace

int ReportPageCount(const QualityReport& report) {
    // The second page is left out only when there are no linearity columns and the levels are not
    // labels. With labels, page 1 still appears to give its explanation.
    return report.linearity.empty() && !report.levelsAreLabels ? 1 : 2;
}

void DrawReportPage(QPainter& painter, const QualityReport& report, int page,
                    double columnsPerPoint) {
    // Saves and restores the painter's state, so the caller's pen, font and clip are unchanged
    // afterwards.
    painter.save();
    painter.setPen(Qt::black);
    // Starts a new writer at the top margin for each page.
    PageWriter writer(painter);
    if (page == 0) {
        writer.Heading(QStringLiteral("Illumination Quality Report"), 16);
        DrawFacts(writer, report.facts);
        DrawStabilityPage(painter, writer, report, columnsPerPoint);
    } else {
        DrawLinearityPage(painter, writer, report);
    }
    painter.restore();
}

bool WriteReportPdf(const QString& path, const QualityReport& report, QString& error) {
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly)) {
            error = probe.errorString();
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // One device unit per point: the pages are laid out in points.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Illumination Quality Report"));
    writer.setCreator(QStringLiteral("Varden Control Panel"));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = QStringLiteral("The PDF could not be started.");
        return false;
    }
    // Every page after the first starts a new PDF page before it is drawn.
    for (int page = 0; page < ReportPageCount(report); ++page) {
        if (page > 0) {
            writer.newPage();
        }
        // Finer columns than points: the plot is printed sharper than a screen shows it.
        DrawReportPage(painter, report, page, 4.0);
    }
    // end() finishes the document. A false result means the PDF was not completed.
    if (!painter.end()) {
        error = QStringLiteral("The PDF could not be written whole.");
        return false;
    }
    return true;
}

}  // namespace varden
