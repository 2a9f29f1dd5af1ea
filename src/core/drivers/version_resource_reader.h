#pragma once

#include <optional>
#include <string>

#include "core/platform/file_version.h"

namespace varden {

// Reads the fixed file-information part of a Windows file's version resource (the record the
// ELF note carries on Linux). `path` is UTF-8. Nothing when the file cannot be read, has no
// version resource, or its fixed part is not a 52-byte record with the right signature.
std::optional<FileVersionRecord> ReadVersionResource(const std::string& path);

}  // namespace varden
