#include "gui/cli/panel_queries.h"

#include "core/app/control_panel_dlg.h"
#include "core/app/quality_report_command.h"
#include "gui/report/report_pages.h"

namespace varden {

// From what the poll last saw, never by asking the drivers: an unattended run makes exactly
// the driver calls the window makes.
namespace {

bool LampAnswers(const CVardenControlPanelDlg& panel) {
    return panel.lampConnected && !panel.lampSilence.NotAnswering();
}

bool LedAnswers(const CVardenControlPanelDlg& panel) {
    return panel.ledConnected && !panel.ledSilence.NotAnswering();
}

}  // namespace

bool LightSourceActive(CVardenControlPanelDlg& panel) {
    return LampAnswers(panel) || LedAnswers(panel);
}

bool RecordedSourceFeedbackOn(CVardenControlPanelDlg& panel) {
    if (LampAnswers(panel)) {
        return panel.lampFeedbackOn != 0;
    }
    return LedAnswers(panel) && panel.ledFeedbackOn != 0;
}

bool MeterActive(CVardenControlPanelDlg& panel) {
    return panel.meterConnected && !panel.meterSilence.NotAnswering();
}

bool RecordingRuns(const CVardenControlPanelDlg& panel) { return panel.recording != 0; }

uint32_t RecordedSeconds(const CVardenControlPanelDlg& panel) { return panel.elapsedSeconds; }

std::size_t RecordedSamples(const CVardenControlPanelDlg& panel) {
    return panel.record.samples.Count();
}

bool CaptureRuns(const CVardenControlPanelDlg& panel) { return panel.captureRunning != 0; }

void StopCaptureNow(CVardenControlPanelDlg& panel) { panel.StopCapture(std::string()); }

bool DownloadRuns(const CVardenControlPanelDlg& panel) { return panel.download.has_value(); }

std::size_t DownloadedRows(const CVardenControlPanelDlg& panel) {
    uint16_t rows = 0;
    panel.tabPanel.GetDataLogCount(&rows);
    return rows;
}

void SnapshotColumns(CVardenControlPanelDlg& panel, std::vector<uint16_t>& magnifications,
                     std::vector<uint16_t>& filterSets) {
    const CVardenControlPanelDlg::SnapshotAxesNow axes = panel.ReadSnapshotAxes();
    magnifications = axes.magnifications;
    filterSets = axes.wavelengths;
}

bool WriteQualityReport(CVardenControlPanelDlg& panel, const std::string& path,
                        std::string& error) {
    QString why;
    if (!WriteReportPdf(QString::fromStdString(path), GatherQualityReport(panel), why)) {
        error = why.toStdString();
        return false;
    }
    return true;
}

bool WriteStabilityExport(CVardenControlPanelDlg& panel, const std::string& path,
                          std::string& error) {
    return panel.WriteStabilityFile(path, panel.clock.Now(), error);
}

bool WriteSnapshotExport(CVardenControlPanelDlg& panel, const std::string& path,
                         std::string& error) {
    return panel.WritePowerSnapshotFile(path, panel.ReadSnapshotAxes(), error);
}

bool WriteDataLogExport(CVardenControlPanelDlg& panel, const std::string& path,
                        std::string& error) {
    return panel.WriteDataLogFile(path, error);
}

}  // namespace varden
