/*
 * Mounts a tmpfs of a given size over a new temporary folder on non-Windows builds, and records
 * the reason in `why_` when the mount is refused; on Windows no mount is tried and MakeReadOnly
 * always gives false. The destructor unmounts only what the constructor mounted. FolderListing
 * gives a folder's entry names, sorted and joined by single spaces.
 */
#include "support/scratch_mount.h"

#ifndef _WIN32
#include <sys/mount.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace varden::testing {

#ifdef _WIN32

ScratchMount::ScratchMount(std::size_t) : path_(folder_.Path().string()) {
    why_ = "Windows has no small file system that a test can mount";
}

ScratchMount::~ScratchMount() = default;

bool ScratchMount::MakeReadOnly() {
    return false;
}

#else

// The size option caps the file system in bytes, so writes past it fail with a full disk; 4096
// gives "size=4096,mode=0755".
ScratchMount::ScratchMount(std::size_t bytes) : path_(folder_.Path().string()) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) == 0) {
        mounted_ = true;
    } else {
        why_ = "cannot mount a small tmpfs here (" + std::string(std::strerror(errno)) +
               "): needs the right to mount, e.g. root";
    }
}

// The folder member is destroyed only after this body, so the lazy detach runs before the folder
// goes away.
ScratchMount::~ScratchMount() {
    if (mounted_) {
        ::umount2(path_.c_str(), MNT_DETACH);
    }
}

bool ScratchMount::MakeReadOnly() {
    // Short-circuits, so no remount is tried without a successful mount.
    return mounted_ &&
           ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

#endif

std::string FolderListing(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload gives an empty listing for a missing or unreadable folder instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) {
        // Puts a space only between names, so there is no leading or trailing space.
        listing += (listing.empty() ? "" : " ") + name;
    }
    return listing;
}

}  // namespace varden::testing
