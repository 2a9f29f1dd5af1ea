#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varden {

// The list editor: a caption and one entry per line in a multi-line box. Lines end with
// CR LF in `listText`, as the box of the editor delivers them.
class AxisListEditor {
  public:
    std::string caption;
    std::string listText;
    // What an entry may be, set by the caller: a whole number in [minimum, maximum],
    // optionally followed by the list's unit ("nm", "X").
    uint16_t minimum = 0;
    uint16_t maximum = UINT16_MAX;
    std::string unit;

    // The box lost the input focus: its text becomes the list text.
    void TakeListText(const std::string& boxText) { listText = boxText; }

    // One line "%d\r\n" per entry, also after the last one.
    static std::string ListText(const std::vector<uint16_t>& entries);

    // Why the list text cannot be taken, naming the first entry that cannot; empty when it can.
    // Blank lines are ignored; an entry is never rounded, cut or dropped.
    std::string Refusal() const;

    // The entries of the list text; empty when the text is refused.
    std::vector<uint16_t> Entries() const;
};

}  // namespace varden
