#include "gui/cli/panel_queries.h"

#include "core/app/control_panel.h"
#include "gui/report/report_pages.h"

namespace varden {

// From what the poll last saw, never by asking the drivers: an unattended run makes exactly
// the driver calls the window makes.
namespace {

bool LampAnswers(ControlPanel& panel) {
    return panel.Lamp().Connected() && !panel.Lamp().NotAnswering();
}

bool LedAnswers(ControlPanel& panel) {
    return panel.Led().Connected() && !panel.Led().NotAnswering();
}

}  // namespace

bool LightSourceActive(ControlPanel& panel) {
    return LampAnswers(panel) || LedAnswers(panel);
}

bool LampSourceActive(ControlPanel& panel) {
    return LampAnswers(panel);
}

bool RecordedSourceFeedbackOn(ControlPanel& panel) {
    if (LampAnswers(panel)) {
        return panel.Lamp().Status().feedbackOn != 0;
    }
    return LedAnswers(panel) && panel.Led().Status().feedbackOn != 0;
}

bool MeterActive(ControlPanel& panel) {
    return panel.Meter().Connected() && !panel.Meter().NotAnswering();
}

bool RecordingRuns(ControlPanel& panel) {
    return panel.Recorder().Recording();
}

uint32_t RecordedSeconds(ControlPanel& panel) {
    // Each sample is stored with the record's time at it.
    const auto& samples = panel.Recorder().Record().samples;
    return samples.Count() > 0 ? samples[samples.Count() - 1].seconds : 0;
}

std::size_t RecordedSamples(ControlPanel& panel) {
    return panel.Recorder().Record().samples.Count();
}

bool CaptureRuns(ControlPanel& panel) {
    return panel.Snapshot().Running();
}

void StopCaptureNow(ControlPanel& panel) {
    panel.Capture().Stop(std::string());
}

bool DownloadRuns(ControlPanel& panel) {
    return panel.DataLog().Downloading();
}

std::size_t DownloadedRows(ControlPanel& panel) {
    return panel.DataLog().RowCount();
}

void SnapshotColumns(ControlPanel& panel, std::vector<uint16_t>& magnifications,
                     std::vector<uint16_t>& filterSets) {
    const SnapshotAxesNow axes = panel.SnapshotFile().ReadAxes();
    magnifications = axes.magnifications;
    filterSets = axes.wavelengths;
}

bool WriteQualityReport(ControlPanel& panel, const std::string& path, std::string& error) {
    QString why;
    if (!WriteReportPdf(QString::fromStdString(path), panel.QualityReportNow(), why)) {
        error = why.toStdString();
        return false;
    }
    return true;
}

bool WriteStabilityExport(ControlPanel& panel, const std::string& path, std::string& error) {
    return panel.RecordFile().WriteFile(path, error);
}

bool WriteSnapshotExport(ControlPanel& panel, const std::string& path, std::string& error) {
    return panel.SnapshotFile().WriteFile(path, panel.SnapshotFile().ReadAxes(), error);
}

bool WriteDataLogExport(ControlPanel& panel, const std::string& path, std::string& error) {
    return panel.WriteDataLogFile(path, error);
}

}  // namespace varden
