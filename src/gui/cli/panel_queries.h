#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace varden {

class Clock;
class PanelParts;
class TabPanel;

// What an unattended run reads of the panel's parts, in one place.
bool LightSourceActive(PanelParts& parts);
// A lamp source, which alone has a monitor reading, is connected and answers.
bool LampSourceActive(PanelParts& parts);
// Closed-loop feedback of the source that commands (and a recording) go to.
bool RecordedSourceFeedbackOn(PanelParts& parts);
bool MeterActive(PanelParts& parts);
bool RecordingRuns(PanelParts& parts);
uint32_t RecordedSeconds(PanelParts& parts);
std::size_t RecordedSamples(PanelParts& parts);
bool CaptureRuns(PanelParts& parts);
// Ends a running capture at once, keeping what it measured.
void StopCaptureNow(PanelParts& parts);
bool DownloadRuns(PanelParts& parts);
std::size_t DownloadedRows(PanelParts& parts);
// The snapshot's two axes as the profile gives them.
void SnapshotColumns(PanelParts& parts, std::vector<uint16_t>& magnifications,
                     std::vector<uint16_t>& filterSets);

// The quality report of the record and the snapshot as they are now, written as a PDF.
bool WriteQualityReport(PanelParts& parts, Clock& clock, TabPanel& table, const std::string& path,
                        std::string& error);

// The three exports, written as the menu commands write them; false with the reason.
bool WriteStabilityExport(PanelParts& parts, const std::string& path, std::string& error);
bool WriteSnapshotExport(PanelParts& parts, const std::string& path, std::string& error);
bool WriteDataLogExport(PanelParts& parts, const std::string& path, std::string& error);

}  // namespace varden
