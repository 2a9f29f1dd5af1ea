/*
 * Formats the seconds a job still needs, splitting off whole minutes from 60 seconds up.
 */
#include "core/text/time_left_text.h"

#include <cstdio>

namespace varden {

std::string TimeLeftText(int64_t seconds) {
    char text[48];
    // Example: 75 gives "about 1 min 15 s left"; 59 or a negative count takes the seconds-only
    // branch.
    if (seconds >= 60) {
        std::snprintf(text, sizeof text, "about %lld min %02lld s left",
                      static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "about %lld s left", static_cast<long long>(seconds));
    }
    return text;
}

}  // namespace varden
