#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "store/store_types.h"

namespace varden {

// How runs are written as text wherever they are kept: the local store, the facility database
// and the history's table.

inline const char* RunKindName(RunKind kind) {
    static const char* const names[] = {"stability", "capture", "data log"};
    return names[static_cast<int>(kind)];
}

// Stability for a name it does not know.
inline RunKind RunKindNamed(const std::string& name) {
    return name == "capture" ? RunKind::Capture
                             : (name == "data log" ? RunKind::DataLog : RunKind::Stability);
}

// An axis as "10,20,40".
inline std::string JoinNumbers(const std::vector<uint16_t>& numbers) {
    std::string text;
    for (uint16_t n : numbers) {
        text += (text.empty() ? "" : ",") + std::to_string(n);
    }
    return text;
}

// A damaged entry (not a number from 0 to 65535) is left out rather than thrown on: a store
// touched by something else is still listed.
inline std::vector<uint16_t> SplitNumbers(const std::string& text) {
    std::vector<uint16_t> numbers;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(',', at);
        end = end == std::string::npos ? text.size() : end;
        uint16_t number = 0;
        const auto [stop, error] = std::from_chars(text.data() + at, text.data() + end, number);
        if (error == std::errc() && stop == text.data() + end) {
            numbers.push_back(number);
        }
        at = end + 1;
    }
    return numbers;
}

}  // namespace varden
