/*
 * Turns a typed length of time into seconds by reading runs of digits, each followed by one of the
 * unit letters d, h, m or s, and adding number times unit. Units must strictly shrink from part to
 * part, so "1h30m" gives 3600 + 1800 = 5400. A lone bare number counts as seconds. Every number
 * and every running sum is held to 100 days.
 */
#include "gui/cli/duration_text.h"

#include <cctype>

namespace varden {

namespace {

// 100 days is 8,640,000 seconds; checking each digit against it keeps number * 10 far from
// overflowing int64_t.
constexpr int64_t kLongestSeconds = 100LL * 24 * 3600;

std::optional<int64_t> UnitSeconds(char unit) {
    switch (unit) {
        case 'd': return 24 * 3600;
        case 'h': return 3600;
        case 'm': return 60;
        case 's': return 1;
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<int64_t> ParseDurationSeconds(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t total = 0;
    std::size_t at = 0;
    // Units must come from the longest to the shortest, each at most once: "30m1h" is a typo.
    int64_t lastUnit = kLongestSeconds + 1;
    while (at < text.size()) {
        const std::size_t digitsStart = at;
        int64_t number = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
            number = number * 10 + (text[at] - '0');
            // Rejects as soon as one number passes the cap, before more digits could overflow it.
            if (number > kLongestSeconds) {
                return std::nullopt;
            }
            ++at;
        }
        if (at == digitsStart) {
            return std::nullopt;
        }
        // A bare number gets the unit 1, but only when it is the whole text ("90" is 90 seconds).
        int64_t unit = 1;
        if (at < text.size()) {
            const std::optional<int64_t> named = UnitSeconds(text[at]);
            if (!named) {
                return std::nullopt;
            }
            unit = *named;
            ++at;
        } else if (digitsStart != 0) {
            return std::nullopt;  // "1h30": the unit of the last number is missing
        }
        // Starts above every unit, so the first always passes; after that "30m1h" (3600 >= 60) and
        // "1m1m" (60 >= 60) are both rejected.
        if (unit >= lastUnit) {
            return std::nullopt;
        }
        lastUnit = unit;
        total += number * unit;
        // The sum is capped too: "100d1s" is 8,640,001 seconds, so it gives nothing.
        if (total > kLongestSeconds) {
            return std::nullopt;
        }
    }
    return total;
}

}  // namespace varden
