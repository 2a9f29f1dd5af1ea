// The snapshot table's run in the journal.
#include "core/snapshot/power_snapshot.h"

#include "core/snapshot/panel_axes.h"

namespace varden {

void PowerSnapshot::JournalPoint(uint16_t filterIndex, uint16_t magnificationIndex, int level,
                                 float watts, const std::function<RunInfo()>& identity) {
    const uint16_t axis = WalkableAxisWord(intensityAxis_);
    if (!run_.Active()) {
        // The lists as the last capture's selection showed them: asking the table for them
        // here would add calls to the capture's steps.
        RunInfo info = identity();
        info.kind = RunKind::Capture;
        info.magnifications = magnifications_;
        info.filterSets = filterSets_;
        info.intensityAxis = axis;
        run_.Begin(*journal_, info);
    }
    run_.Reopen(*journal_);
    const int row = IsLabelMode(axis) ? level : level / axis;
    journal_->Point(run_.Handle(), CapturePoint{filterIndex, magnificationIndex,
                                                static_cast<uint16_t>(row), watts});
}

}  // namespace varden
