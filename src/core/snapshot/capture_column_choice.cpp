/*
 * Keeps a capture's column choice in two fixed ten-slot lists, each with its own count and
 * selected index. SetLists copies the lists in and records how many entries were kept. The item
 * builders turn the kept entries into drop-down texts. Open selects the first item of each list.
 * The Select methods accept only positions below both the count and ten.
 */
#include "core/snapshot/capture_column_choice.h"

#include <algorithm>

namespace varden {

namespace {

template <std::size_t N>
uint16_t CopyList(const std::vector<uint16_t>& from, std::array<uint16_t, N>& to) {
    // For example, twelve entries copy ten and return a count of 10; slots past the count keep
    // whatever they held before.
    const std::size_t count = std::min(from.size(), N);
    std::copy_n(from.begin(), count, to.begin());
    return static_cast<uint16_t>(count);
}

template <std::size_t N>
std::vector<std::string> Items(const std::array<uint16_t, N>& entries, uint16_t count,
                               const char* unit) {
    std::vector<std::string> items;
    // The count is clamped to N because the count fields are public and may have been set above
    // the array size.
    for (std::size_t i = 0; i < std::min<std::size_t>(count, N); ++i) {
        items.push_back(std::to_string(entries[i]) + unit);
    }
    return items;
}

}  // namespace

void CaptureColumnChoice::SetLists(const std::vector<uint16_t>& magnificationList,
                                   const std::vector<uint16_t>& wavelengthList) {
    magnificationCount = CopyList(magnificationList, magnifications);
    wavelengthCount = CopyList(wavelengthList, wavelengths);
}

std::vector<std::string> CaptureColumnChoice::MagnificationItems() const {
    return Items(magnifications, magnificationCount, "X");
}

std::vector<std::string> CaptureColumnChoice::WavelengthItems() const {
    return Items(wavelengths, wavelengthCount, "nm");
}

void CaptureColumnChoice::Open() {
    magnificationIndex = 0;
    wavelengthIndex = 0;
}

void CaptureColumnChoice::SelectMagnification(int position) {
    // A position of -1 (no selection) or one at or past the count is ignored; with a count of 0
    // the index stays where it was.
    if (position >= 0 && position < std::min<int>(magnificationCount, 10)) {
        magnificationIndex = static_cast<uint16_t>(position);
    }
}

void CaptureColumnChoice::SelectWavelength(int position) {
    if (position >= 0 && position < std::min<int>(wavelengthCount, 10)) {
        wavelengthIndex = static_cast<uint16_t>(position);
    }
}

}  // namespace varden
