#pragma once

#include <cstddef>
#include <string>

#include "support/temp_folder.h"

namespace varden::testing {

// A small file system of its own (tmpfs) mounted on a new folder, to make a disk fill up or
// turn read-only under a writer. Mounting takes the right to mount (root here and on CI); where
// it is missing, Mounted() is false and Why() says so, for the test to skip with.
class ScratchMount {
  public:
    explicit ScratchMount(std::size_t bytes);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Why() const { return why_; }
    std::string operator/(const std::string& name) const { return folder_ / name; }
    // Makes the mounted file system read-only; false when it cannot be.
    bool MakeReadOnly();

  private:
    TempFolder folder_;
    std::string path_;
    bool mounted_ = false;
    std::string why_;
};

// The names in `folder`, hidden ones too, sorted.
std::string FolderListing(const std::string& folder);

}  // namespace varden::testing
