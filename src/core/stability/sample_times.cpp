#include <algorithm>

#include "core/record/stability_record.h"

namespace varden {

void SampleTimes::Note(uint32_t index, uint32_t seconds, int64_t takenAt) {
    if (!anchors_.empty()) {
        const Anchor& last = anchors_.back();
        if (last.takenAt + (int64_t{seconds} - int64_t{last.seconds}) == takenAt) {
            return;  // on the clock the previous anchor gives
        }
    }
    try {
        anchors_.push_back(Anchor{index, seconds, takenAt});
    } catch (const std::bad_alloc&) {
        // Without room the sample keeps the previous anchor: a time a little off, no sample lost.
    }
}

int64_t SampleTimes::TakenAt(uint32_t index, uint32_t seconds) const {
    auto after = std::upper_bound(anchors_.begin(), anchors_.end(), index,
                                  [](uint32_t i, const Anchor& a) { return i < a.firstSample; });
    const Anchor& anchor = after == anchors_.begin() ? anchors_.front() : *(after - 1);
    return anchor.takenAt + (int64_t{seconds} - int64_t{anchor.seconds});
}

}  // namespace varden
