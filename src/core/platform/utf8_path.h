#pragma once

#include <filesystem>
#include <string>

namespace varden {

// The core keeps file names as UTF-8 text. A std::filesystem::path made from a plain string
// reads it in the system's narrow code page on Windows, which loses every character outside
// it; these two convert through the path's UTF-8 form instead, the same on every platform.
inline std::filesystem::path PathFromUtf8(const std::string& text) {
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(text.data()), text.size()));
}

inline std::string Utf8FromPath(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

}  // namespace varden
