/*
 * Shows a quality report as its printed pages in a scrolling window, with buttons that save the
 * report as a PDF or its figures as a comma-separated file. Each page is a ReportPageView that
 * paints through DrawReportPage, scaled from points to screen pixels. The views hold a reference
 * to the dialog's own copy of the report, so they are valid only while the dialog lives. Each save
 * button asks for a file name, then calls SavePdf or SaveFiguresCsv, and a failure is shown in a
 * warning box while the dialog stays open.
 */
#include "gui/report/quality_report_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/export/csv_export.h"
#include "core/report/figure_rows.h"
#include "gui/report/report_pages.h"

namespace varden {

namespace {

// One page of the report on white paper, at its printed size.
class ReportPageView : public QWidget {
  public:
    ReportPageView(const QualityReport& report, int page, QWidget* parent)
        : QWidget(parent), report_(report), page_(page) {
        // The page size in screen pixels: at 96 dpi the scale is 96 / 72 ≈ 1.333, so the view is
        // 793 × 1122 pixels.
        setFixedSize(static_cast<int>(kPageWidth * Scale()), static_cast<int>(kPageHeight * Scale()));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // After this scale the page is drawn in points. The same scale goes in as columnsPerPoint,
        // so the stability plot gets about one column per screen pixel.
        painter.scale(Scale(), Scale());
        DrawReportPage(painter, report_, page_, Scale());
    }

  private:
    // Screen pixels per point.
    double Scale() const { return logicalDpiX() / 72.0; }

  private:
    // Refers to the dialog's report_, which is built in the initializer list before any view is
    // made.
    const QualityReport& report_;
    int page_;
};

}  // namespace

QualityReportDialog::QualityReportDialog(QualityReport report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)) {
    setWindowTitle(tr("Quality Report"));
    auto* pages = new QWidget;
    pages->setObjectName(QStringLiteral("reportPages"));
    auto* pagesLayout = new QVBoxLayout(pages);
    pagesLayout->setSpacing(12);
    // ReportPageCount gives 1 or 2, so there are one or two stacked views.
    for (int page = 0; page < ReportPageCount(report_); ++page) {
        pagesLayout->addWidget(new ReportPageView(report_, page, pages));
    }
    auto* scroll = new QScrollArea;
    scroll->setWidget(pages);
    scroll->setBackgroundRole(QPalette::Dark);
    scroll->setAlignment(Qt::AlignHCenter);

    auto* buttons = new QDialogButtonBox;
    QPushButton* pdf = buttons->addButton(tr("Save as &PDF..."), QDialogButtonBox::ActionRole);
    QPushButton* csv = buttons->addButton(tr("Save figures as &CSV..."), QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Close);
    // The two save buttons have the action role, so pressing them saves without closing the
    // dialog.
    connect(pdf, &QPushButton::clicked, this, &QualityReportDialog::AskAndSavePdf);
    connect(csv, &QPushButton::clicked, this, &QualityReportDialog::AskAndSaveFiguresCsv);
    // Only the Close button emits rejected, which ends exec() in RunQualityReportDialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
    // The width is one page in pixels plus 60; the height is a fixed 720, and the scroll area
    // shows the rest.
    resize(static_cast<int>(kPageWidth * logicalDpiX() / 72.0) + 60, 720);
}

bool QualityReportDialog::SavePdf(const QString& path, QString& error) {
    return WriteReportPdf(path, report_, error);
}

bool QualityReportDialog::SaveFiguresCsv(const QString& path, QString& error) {
    std::string reason;
    // Any failure text from the writer is passed on through `error`.
    if (!WriteFigureRowsFile(path.toStdString(), FigureRows(report_), reason)) {
        error = QString::fromStdString(reason);
        return false;
    }
    return true;
}

void QualityReportDialog::AskAndSavePdf() {
    QString path = QFileDialog::getSaveFileName(this, tr("Save as PDF"), QString(),
                                                tr("PDF (*.pdf)"));
    if (path.isEmpty()) {
        return;
    }
    // The check ignores case, so "Report.PDF" is kept as it is and "report" becomes "report.pdf".
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    QString error;
    if (!SavePdf(path, error)) {
        QMessageBox::warning(this, tr("Quality Report"),
                             tr("The report could not be saved to %1: %2").arg(path, error));
    }
}

void QualityReportDialog::AskAndSaveFiguresCsv() {
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Save figures as CSV"), QString(),
                                                        tr("CSV (Comma delimited)(*.csv)"));
    if (chosen.isEmpty()) {
        return;
    }
    // The CSV name goes through CompleteExportPath instead of the .pdf check used for the PDF.
    const QString path = QString::fromStdString(CompleteExportPath(chosen.toStdString()));
    QString error;
    if (!SaveFiguresCsv(path, error)) {
        QMessageBox::warning(this, tr("Quality Report"),
                             tr("The figures could not be saved to %1: %2").arg(path, error));
    }
}

// The dialog holds its own copy of `report`, and exec() blocks until it is closed.
void RunQualityReportDialog(const QualityReport& report, QWidget* parent) {
    QualityReportDialog dialog(report, parent);
    dialog.exec();
}

}  // namespace varden
