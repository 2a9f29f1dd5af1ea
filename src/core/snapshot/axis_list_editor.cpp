/*
 * Checks and parses the text of the list editor box. The text is split into trimmed, non-blank
 * lines. Each line must be a whole number within the caller's range, optionally followed by the
 * unit, which is compared without regard to case. Refusal reports the first problem it finds.
 * Entries runs Refusal again and parses only when Refusal comes back empty. ListText does the
 * reverse, turning entries back into box text.
 */
#include "core/snapshot/axis_list_editor.h"
#include "core/snapshot/typed_text.h"

#include <optional>
#include <string_view>

namespace varden {

namespace {

// Ten entries at most, the same number as the ten-slot lists of CaptureColumnChoice.
constexpr std::size_t kMaxListEntries = 10;
constexpr std::string_view kLineEnd = "\r\n";

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only ASCII letters are folded, so "NM" matches "nm" and "x" matches "X".
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The non-blank lines of a text, trimmed.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // Only LF splits lines; the CR of a CR LF ending stays in the slice handed to Trimmed.
        const std::size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        if (!line.empty()) {
            lines.push_back(line);
        }
        // A last line without LF gives npos, which consumes the rest of the text and ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

// A whole number, optionally followed by the unit; nothing for anything else.
std::optional<long> WholeNumber(std::string_view entry, std::string_view unit) {
    std::size_t digits = 0;
    long value = 0;
    while (digits < entry.size() && entry[digits] >= '0' && entry[digits] <= '9') {
        value = value * 10 + (entry[digits] - '0');
        // The cap keeps a long run of digits from overflowing long. It sits far above any uint16_t
        // maximum, so the range check in Refusal still rejects such a value, while "1000001" is
        // refused here outright.
        if (value > 1000000) {
            return std::nullopt;
        }
        ++digits;
    }
    const std::string_view rest = Trimmed(entry.substr(digits));
    // Text with no leading digit, such as "nm" or "-5", is refused, as is anything after the
    // digits other than the unit. "560 nm" and "560nm" both give 560.
    if (digits == 0 || (!rest.empty() && !EqualsIgnoringCase(rest, unit))) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::string AxisListEditor::ListText(const std::vector<uint16_t>& entries) {
    std::string text;
    for (uint16_t entry : entries) {
        text += std::to_string(entry);
        text += kLineEnd;
    }
    return text;
}

std::string AxisListEditor::Refusal() const {
    const std::vector<std::string_view> lines = Lines(listText);
    if (lines.empty()) {
        return "Enter at least one entry.";
    }
    if (lines.size() > kMaxListEntries) {
        return "At most " + std::to_string(kMaxListEntries) + " entries can be entered.";
    }
    for (std::string_view line : lines) {
        const std::optional<long> value = WholeNumber(line, unit);
        // The entry is checked against minimum and maximum as a long, so no value is narrowed
        // before the check.
        if (!value || *value < minimum || *value > maximum) {
            return "\"" + std::string(line) + "\" cannot be taken: enter whole numbers from " +
                   std::to_string(minimum) + " to " + std::to_string(maximum) + ", one per line.";
        }
    }
    return {};
}

std::vector<uint16_t> AxisListEditor::Entries() const {
    if (!Refusal().empty()) {
        return {};
    }
    std::vector<uint16_t> entries;
    for (std::string_view line : Lines(listText)) {
        // The dereference relies on Refusal having already accepted every line.
        entries.push_back(static_cast<uint16_t>(*WholeNumber(line, unit)));
    }
    return entries;
}

}  // namespace varden
