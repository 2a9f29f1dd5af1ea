#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varden {

class ControlPanel;

// What an unattended run reads of the controller, in one place.
bool LightSourceActive(ControlPanel& panel);
// A lamp source, which alone has a monitor reading, is connected and answers.
bool LampSourceActive(ControlPanel& panel);
// Closed-loop feedback of the source that commands (and a recording) go to.
bool RecordedSourceFeedbackOn(ControlPanel& panel);
bool MeterActive(ControlPanel& panel);
bool RecordingRuns(ControlPanel& panel);
uint32_t RecordedSeconds(ControlPanel& panel);
std::size_t RecordedSamples(ControlPanel& panel);
bool CaptureRuns(ControlPanel& panel);
// Ends a running capture at once, keeping what it measured.
void StopCaptureNow(ControlPanel& panel);
bool DownloadRuns(ControlPanel& panel);
std::size_t DownloadedRows(ControlPanel& panel);
// The snapshot's two axes as the profile gives them.
void SnapshotColumns(ControlPanel& panel, std::vector<uint16_t>& magnifications,
                     std::vector<uint16_t>& filterSets);

// The quality report of the record and the snapshot as they are now, written as a PDF.
bool WriteQualityReport(ControlPanel& panel, const std::string& path, std::string& error);

// The three exports, written as the menu commands write them; false with the reason.
bool WriteStabilityExport(ControlPanel& panel, const std::string& path, std::string& error);
bool WriteSnapshotExport(ControlPanel& panel, const std::string& path, std::string& error);
bool WriteDataLogExport(ControlPanel& panel, const std::string& path, std::string& error);

}  // namespace varden
