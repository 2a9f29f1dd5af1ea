/*
 * Answers an unattended run's questions about the panel from the state PanelParts already holds,
 * and writes the exports and the quality report through the same parts the window uses. Each query
 * is a short read with no side effect except StopCaptureNow, which ends a capture.
 */
#include "gui/cli/panel_queries.h"

#include "core/app/panel_parts.h"
#include "core/app/quality_report_gathering.h"
#include "gui/report/report_pages.h"

namespace varden {

// From what the poll last saw, never by asking the drivers: an unattended run makes exactly
// the driver calls the window makes.
namespace {

// A source counts only when it is connected and not marked as not answering, so a connected but
// silent lamp counts as absent.
bool LampAnswers(PanelParts& parts) {
    return parts.Lamp().Connected() && !parts.Lamp().NotAnswering();
}

bool LedAnswers(PanelParts& parts) {
    return parts.Led().Connected() && !parts.Led().NotAnswering();
}

}  // namespace

bool LightSourceActive(PanelParts& parts) {
    return LampAnswers(parts) || LedAnswers(parts);
}

bool LampSourceActive(PanelParts& parts) {
    return LampAnswers(parts);
}

// The lamp comes first: when a lamp answers, its feedback alone decides, even if an LED answers as
// well.
bool RecordedSourceFeedbackOn(PanelParts& parts) {
    if (LampAnswers(parts)) {
        return parts.Lamp().Status().feedbackOn != 0;
    }
    return LedAnswers(parts) && parts.Led().Status().feedbackOn != 0;
}

bool MeterActive(PanelParts& parts) {
    return parts.Meter().Connected() && !parts.Meter().NotAnswering();
}

bool RecordingRuns(PanelParts& parts) {
    return parts.Recorder().Recording();
}

uint32_t RecordedSeconds(PanelParts& parts) {
    // Each sample is stored with the record's time at it.
    const auto& samples = parts.Recorder().Record().samples;
    // An empty record gives 0 seconds instead of reading a last sample.
    return samples.Count() > 0 ? samples[samples.Count() - 1].seconds : 0;
}

std::size_t RecordedSamples(PanelParts& parts) {
    return parts.Recorder().Record().samples.Count();
}

bool CaptureRuns(PanelParts& parts) {
    return parts.Snapshot().Running();
}

void StopCaptureNow(PanelParts& parts) {
    parts.Capture().Stop(std::string());
}

bool DownloadRuns(PanelParts& parts) {
    return parts.DataLog().Downloading();
}

std::size_t DownloadedRows(PanelParts& parts) {
    return parts.DataLog().RowCount();
}

void SnapshotColumns(PanelParts& parts, std::vector<uint16_t>& magnifications,
                     std::vector<uint16_t>& filterSets) {
    // The profile's wavelengths are what the capture calls filter sets.
    const SnapshotAxesNow axes = parts.SnapshotFile().ReadAxes();
    magnifications = axes.magnifications;
    filterSets = axes.wavelengths;
}

// The report is gathered from the parts as they are at this call; on failure Qt's reason is copied
// into `error`.
bool WriteQualityReport(PanelParts& parts, Clock& clock, TabPanel& table, const std::string& path,
                        std::string& error) {
    QString why;
    if (!WriteReportPdf(QString::fromStdString(path), GatherQualityReport(parts, clock, table),
                        why)) {
        error = why.toStdString();
        return false;
    }
    return true;
}

bool WriteStabilityExport(PanelParts& parts, const std::string& path, std::string& error) {
    return parts.RecordFile().WriteFile(path, error);
}

bool WriteSnapshotExport(PanelParts& parts, const std::string& path, std::string& error) {
    // The axes are read again at write time, so the export uses those current when it is written.
    return parts.SnapshotFile().WriteFile(path, parts.SnapshotFile().ReadAxes(), error);
}

bool WriteDataLogExport(PanelParts& parts, const std::string& path, std::string& error) {
    return parts.DataLogMenu().WriteFile(path, error);
}

}  // namespace varden
