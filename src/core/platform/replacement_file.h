#pragma once

#include <cstdio>
#include <string>

namespace varden {

// A file that takes the place of its target only once it is whole: it is written under a
// temporary name in the target's folder, flushed to the disk and then renamed over the target,
// so a write that fails midway (a full disk, a folder that went away) leaves the previous file
// as it was. The calls to the operating system live in one source file per platform.
class ReplacementFile {
  public:
    ReplacementFile() = default;
    // Closes and removes a temporary that was never committed.
    ~ReplacementFile() { Discard(); }
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file beside `target` for binary writing; the error number when it
    // cannot be created. A target that is not a plain file (a device) is written directly.
    int Open(const std::string& target);
    // Where to write, or nullptr when not open.
    std::FILE* Stream() const { return stream_; }
    // Flushes the written bytes to the disk and renames the temporary over the target; 0, or the
    // error number of the step that failed (the temporary is removed then).
    int Commit();
    // Closes and removes the temporary; the target is left alone.
    void Discard();

  private:
    std::FILE* stream_ = nullptr;
    // The file that is replaced (a symbolic link's target), and the temporary; the temporary's
    // name is empty when the target is written directly.
    std::string target_;
    std::string temporary_;
};

}  // namespace varden
