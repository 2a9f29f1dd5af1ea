#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varden {

class CVardenControlPanelDlg;

// What an unattended run reads of the controller, in one place.
bool LightSourceActive(CVardenControlPanelDlg& panel);
// Closed-loop feedback of the source that commands (and a recording) go to.
bool RecordedSourceFeedbackOn(CVardenControlPanelDlg& panel);
bool MeterActive(CVardenControlPanelDlg& panel);
bool RecordingRuns(const CVardenControlPanelDlg& panel);
uint32_t RecordedSeconds(const CVardenControlPanelDlg& panel);
std::size_t RecordedSamples(const CVardenControlPanelDlg& panel);
bool CaptureRuns(const CVardenControlPanelDlg& panel);
// Ends a running capture at once, keeping what it measured.
void StopCaptureNow(CVardenControlPanelDlg& panel);
bool DownloadRuns(const CVardenControlPanelDlg& panel);
std::size_t DownloadedRows(const CVardenControlPanelDlg& panel);
// The snapshot's two axes as the profile gives them.
void SnapshotColumns(CVardenControlPanelDlg& panel, std::vector<uint16_t>& magnifications,
                     std::vector<uint16_t>& filterSets);

// The quality report of the record and the snapshot as they are now, written as a PDF.
bool WriteQualityReport(CVardenControlPanelDlg& panel, const std::string& path,
                        std::string& error);

// The three exports, written as the menu commands write them; false with the reason.
bool WriteStabilityExport(CVardenControlPanelDlg& panel, const std::string& path,
                          std::string& error);
bool WriteSnapshotExport(CVardenControlPanelDlg& panel, const std::string& path,
                         std::string& error);
bool WriteDataLogExport(CVardenControlPanelDlg& panel, const std::string& path,
                        std::string& error);

}  // namespace varden
