#pragma once

#include <QDialog>

#include "core/report/quality_report.h"

namespace varden {

// The quality report's window: the report's pages as they are printed, and the buttons that
// save them as a PDF or the figures alone as a comma-separated file.
class QualityReportDialog : public QDialog {
    Q_OBJECT
  public:
    QualityReportDialog(QualityReport report, QWidget* parent);

    const QualityReport& Report() const { return report_; }
    // Write the files without asking for a name; false with the reason in `error`.
    bool SavePdf(const QString& path, QString& error);
    bool SaveFiguresCsv(const QString& path, QString& error);

  private:
    void AskAndSavePdf();
    void AskAndSaveFiguresCsv();

    QualityReport report_;
};

// Shows the report modally.
void RunQualityReportDialog(const QualityReport& report, QWidget* parent);

}  // namespace varden
