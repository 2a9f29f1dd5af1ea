/*
 * Finds a driver library file. A name holding a folder separator is checked as a path of its own;
 * any other name is tried in each search folder in order, and the first regular file wins. Names
 * and folders stay UTF-8 text through the path conversions.
 */
#include "core/drivers/library_locator.h"

#include <filesystem>
#include <system_error>

#include "core/platform/utf8_path.h"

namespace varden {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& path) {
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool HoldsFolder(const std::string& fileName) {
#ifdef _WIN32
    return fileName.find_first_of("/\\:") != std::string::npos;
#else
    return fileName.find('/') != std::string::npos;
#endif
}

}  // namespace

std::optional<std::string> LocateLibrary(const std::string& fileName,
                                         const std::vector<std::string>& folders) {
    // Such a name is never joined to the folders; a relative one like "sub/x.so" is checked
    // against the current folder.
    if (HoldsFolder(fileName)) {
        if (IsRegularFile(PathFromUtf8(fileName))) {
            return fileName;
        }
        return std::nullopt;
    }
    for (const std::string& folder : folders) {
        fs::path candidate = PathFromUtf8(folder) / PathFromUtf8(fileName);
        if (IsRegularFile(candidate)) {
            return Utf8FromPath(candidate);
        }
    }
    return std::nullopt;
}

}  // namespace varden
