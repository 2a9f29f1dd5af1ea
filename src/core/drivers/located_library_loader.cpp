/*
 * The version read records, per file name, the path it found, so a later load of that name opens
 * exactly that file.
 */
#include "core/drivers/located_library_loader.h"

#include "core/drivers/library_locator.h"

namespace varden {

LocatedLibraryLoader::LocatedLibraryLoader(std::vector<std::string> searchPath, long notFoundCode)
    : searchPath_(std::move(searchPath)), notFoundCode_(notFoundCode) {}

std::optional<FileVersionRecord> LocatedLibraryLoader::ReadVersion(const std::string& fileName) {
    std::optional<std::string> path = LocateLibrary(fileName, searchPath_);
    if (!path) {
        return std::nullopt;
    }
    // Recorded even if reading the version fails; a later read of the same name overwrites it.
    foundPaths_[fileName] = *path;
    return ReadVersionAt(*path);
}

LoadResult LocatedLibraryLoader::Load(const std::string& fileName) {
    if (auto found = foundPaths_.find(fileName); found != foundPaths_.end()) {
        return LoadAt(found->second);
    }
    if (std::optional<std::string> path = LocateLibrary(fileName, searchPath_)) {
        return LoadAt(*path);
    }
    // No folder holds the name: the platform's not-found code is reported without calling LoadAt.
    return LoadResult{nullptr, notFoundCode_};
}

}  // namespace varden
