// Ending on a signal: nobody is there to answer the save questions, so whatever the panel holds
// unsaved is written beside the profile, and the terminal is told where.
#include <cstdio>

#include "core/app/control_panel.h"
#include "core/platform/utf8_path.h"

namespace varden {

namespace {

// "2026-12-12-221005": names sort by time, and two runs of one second never meet.
std::string FileTimeStamp(Clock& clock, int64_t now) {
    const LocalTime t = clock.ToLocalTime(now);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

}  // namespace

std::string ControlPanel::SaveUnsavedOnTermination(const std::string& folder) {
    closingOnSignal_ = true;
    const int64_t now = clock_.Now();
    const std::string stamp = FileTimeStamp(clock_, now);
    std::string report;
    const auto save = [&](bool pending, const std::string& what, const std::string& stem,
                          const auto& write) {
        if (!pending) {
            return;
        }
        // Joined with the platform's own separator, as the operator reads paths there.
        const std::string path =
            Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8(stem + "-" + stamp + ".csv"));
        std::string error;
        if (!report.empty()) {
            report += '\n';
        }
        report += write(path, error)
                      ? "The unsaved " + what + " was saved to " + path
                      : "The unsaved " + what + " could not be saved to " + path + ": " + error;
    };
    save(parts_.Recorder().Unsaved() && parts_.Recorder().Record().samples.Count() != 0,
         "stability record", "stability-record", [&](const std::string& path, std::string& error) {
             return parts_.RecordFile().WriteFile(path, now, error);
         });
    save(parts_.Snapshot().Unsaved(), "power snapshot", "power-snapshot",
         [&](const std::string& path, std::string& error) {
             return parts_.SnapshotFile().WriteFile(path, parts_.SnapshotFile().ReadAxes(), error);
         });
    save(parts_.DataLog().Unsaved(), "data log", "data-log",
         [&](const std::string& path, std::string& error) {
             return parts_.DataLogMenu().WriteFile(path, error);
         });
    return report;
}

}  // namespace varden
