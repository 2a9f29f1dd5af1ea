#pragma once

#include <string>
#include <vector>

#include "core/drivers/located_library_loader.h"

namespace varden {

// Finds driver libraries along a search path (the program's folder, then the system folder),
// reads their version resource and loads them with LoadLibraryExW in the secure search order,
// so a library's own dependencies are looked for in the program's folder and the system folders
// only, never in the current folder. The load opens exactly the file whose version was read.
// A failed load reports GetLastError's code as it is (126: the library or one it depends on is
// missing; 127: an import a dependency lacks; 193: not a library for this machine).
class WindowsLibraryLoader : public LocatedLibraryLoader {
  public:
    WindowsLibraryLoader();                                              // the default search path
    explicit WindowsLibraryLoader(std::vector<std::string> searchPath);  // UTF-8 folders

  protected:
    std::optional<FileVersionRecord> ReadVersionAt(const std::string& path) override;
    LoadResult LoadAt(const std::string& path) override;
};

}  // namespace varden
