#pragma once

namespace varden {

// A run from cron or a service has no XDG_RUNTIME_DIR; Qt then picks a folder of its own and
// says so on stderr at every start, which a mail from cron turns into noise. Without one, the
// command line gets a private folder (mode 0700, owned by the user) in the temporary folder,
// made before the application object. Nothing changes when the variable is set, or on Windows.
void ProvideRuntimeFolder();

}  // namespace varden
