/*
 * Joins a count to its noun, singular only for exactly 1; zero and negatives take the plural.
 */
#include "core/text/count_text.h"

namespace varden {

std::string CountText(int64_t count, const std::string& noun, const std::string& plural) {
    if (count == 1) {
        return "1 " + noun;
    }
    return std::to_string(count) + " " + (plural.empty() ? noun + "s" : plural);
}

}  // namespace varden
