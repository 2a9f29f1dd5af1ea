#pragma once

#include <string_view>

namespace varden {

// What the axis editors read from a typed line: the line without the blanks around it.
inline bool IsBlankChar(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankChar(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlankChar(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace varden
