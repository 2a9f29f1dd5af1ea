#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/platform/library.h"

namespace varden {

// The rule every platform's loader follows: reading a library's version finds the file along the
// search path and remembers where it was found, and the load opens exactly that file, so the
// library loaded is the one whose version was checked. A library whose version was never read
// is looked for when it is loaded. The platform says how a found file's version is read and how
// the file is opened.
class LocatedLibraryLoader : public LibraryLoader {
  public:
    std::optional<FileVersionRecord> ReadVersion(const std::string& fileName) final;
    LoadResult Load(const std::string& fileName) final;

  protected:
    // `notFoundCode` is the error a load reports when no file of that name is found.
    LocatedLibraryLoader(std::vector<std::string> searchPath, long notFoundCode);

    // The version record of the file at `path`, or nothing when it carries no usable one.
    virtual std::optional<FileVersionRecord> ReadVersionAt(const std::string& path) = 0;
    // Opens the file at `path`.
    virtual LoadResult LoadAt(const std::string& path) = 0;

  private:
    std::vector<std::string> searchPath_;
    long notFoundCode_;
    std::map<std::string, std::string> foundPaths_;
};

}  // namespace varden
