#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/controls/tab_panel.h"
#include "core/platform/profile_store.h"
#include "core/platform/shell.h"
#include "core/snapshot/power_snapshot.h"

namespace varden {

// The snapshot's three axes: restored from the profile at start, changed by their editors.
// Every accepted change replaces the axis in the tab panel, empties the table and is written
// to the profile at once.
class AxisEditors {
  public:
    // `tableCleared` runs when a change emptied the snapshot table.
    AxisEditors(Shell& shell, TabPanel& table, ProfileStore& profile, PowerSnapshot& snapshot,
                std::function<void()> tableCleared)
        : shell_(shell),
          table_(table),
          profile_(profile),
          snapshot_(snapshot),
          tableCleared_(std::move(tableCleared)) {}

    // The axes as the profile keeps them, into the panel and the snapshot.
    void Restore();
    void EditWavelengths();
    void EditMagnifications();
    void EditIntensityIncrement();

    // What tells the two list editors apart.
    struct ListEditor;

  private:
    void EditList(const ListEditor& list);
    void ApplyIncrement(int increment);
    void ApplyLabels(const std::vector<std::string>& labels);
    void ClearTable();

    Shell& shell_;
    TabPanel& table_;
    ProfileStore& profile_;
    PowerSnapshot& snapshot_;
    std::function<void()> tableCleared_;
};

}  // namespace varden
