/*
 * Moves the filter and magnification lists between the panel's arrays of 32-bit slots and vectors
 * of 16-bit entries, with PanelList choosing which panel call is made.
 */
#include "core/snapshot/panel_axes.h"

#include <algorithm>

namespace varden {

std::vector<uint16_t> FetchAxisList(TabPanel& panel, PanelList list, uint16_t capacity) {
    // Each slot is 32 bits wide and carries the entry in its low half.
    std::vector<int32_t> slots(capacity, 0);
    uint16_t count = 0;
    if (list == PanelList::Filters) {
        panel.GetFilterList(&count, slots.data(), capacity);
    } else {
        panel.GetMagnificationList(&count, slots.data(), capacity);
    }
    // The panel's reported count is clamped so that the reads below stay inside `slots`; a report
    // of 40 against a capacity of 32 yields 32 entries.
    count = std::min(count, capacity);
    std::vector<uint16_t> entries;
    entries.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        entries.push_back(static_cast<uint16_t>(slots[i] & 0xFFFF));
    }
    return entries;
}

void ReplaceAxisList(TabPanel& panel, PanelList list,
                     const std::vector<uint16_t>& entries) {
    // Entries past kMaxAxisEntries are dropped without notice, and slots past `count` stay 0.
    const auto count =
        static_cast<uint16_t>(std::min<std::size_t>(entries.size(), kMaxAxisEntries));
    int32_t slots[kMaxAxisEntries] = {};
    for (uint16_t i = 0; i < count; ++i) {
        slots[i] = entries[i];
    }
    if (list == PanelList::Filters) {
        panel.SetFilterList(count, slots);
    } else {
        panel.SetMagnificationList(count, slots);
    }
}

}  // namespace varden
