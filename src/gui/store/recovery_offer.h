#pragma once

#include <string>

#include "core/platform/clock.h"
#include "core/platform/shell.h"

namespace varden {

class PanelParts;

// At start, each run that the store holds open (the program ended without it being saved or
// let go) is offered once: Yes makes it the panel's current one again, unsaved; No leaves it in
// the store, closed, so that it is not offered again by itself (`recover` still finds it).
// Asked through `shell`, the controller's; the store at `storePath` is read on a connection of
// its own. A store that cannot be read offers nothing.
void OfferUnfinishedRuns(PanelParts& parts, Shell& shell, const std::string& storePath,
                         Clock& clock);

// A command-line run asks nobody: each run left open is closed as interrupted with what it
// holds (`recover` still finds it), and sent with the runs that wait. Called while this
// process holds the panel's lock, so no other panel is taking a run at that moment.
void CloseUnfinishedRuns(const std::string& storePath, Clock& clock);

}  // namespace varden
