/*
 * Keeps the editor's two boxes exclusive and checks what they hold. Open fills one box from the
 * stored increment or labels, and each Take handler writes its box back and empties the other.
 * Labels and Refusal split labelsText into lines through the same helper, so the label count that
 * Refusal checks is the count Labels would produce. LeadingNumber reads the increment box
 * leniently, while Refusal holds OK to a stricter rule.
 */
#include "core/snapshot/intensity_axis_editor.h"
#include "core/snapshot/typed_text.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "core/snapshot/snapshot_axes.h"

namespace varden {

namespace {

// The lines that hold more than blanks, without their line breaks.
std::vector<std::string_view> NonBlankLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        // With no line feed left, `end` is npos: substr takes the whole rest, and remove_prefix
        // below consumes all of it, which ends the loop. For example, "a\r\n\r\nb" gives "a", then
        // the blank "\r" line is dropped, then "b".
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Only the emptiness test uses the trimmed text; a kept line is pushed with its own
        // blanks.
        if (!Trimmed(line).empty()) {
            lines.push_back(line);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

}  // namespace

void IntensityAxisEditor::Open() {
    if (increment > kLabelModeBase) {
        labelsBox = labelsText;
        incrementBox.clear();
    } else {
        incrementBox = std::to_string(increment);
        labelsBox.clear();
    }
}

void IntensityAxisEditor::TakeIncrementBox() {
    if (incrementBox.empty()) {
        return;
    }
    labelsText.clear();
    labelsBox.clear();
    increment = LeadingNumber(incrementBox);
}

void IntensityAxisEditor::TakeLabelsBox() {
    labelsText = labelsBox;
    if (!labelsText.empty()) {
        incrementBox.clear();
    }
}

int IntensityAxisEditor::LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // For example, "-2147483648" stops at INT_MAX + 1 and negates exactly to INT_MIN, while
        // "99999999999" comes back as INT_MAX. The clamp also keeps `value * 10` from overflowing
        // on long digit runs.
        if (value > INT_MAX) {
            value = static_cast<long long>(INT_MAX) + 1;  // saturate; INT_MIN stays reachable
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT_MAX) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

std::vector<std::string> IntensityAxisEditor::Labels() const {
    std::vector<std::string> labels;
    for (std::string_view line : NonBlankLines(labelsText)) {
        // Lines past the limit are dropped here; Refusal turns such text away before OK takes it.
        if (labels.size() == static_cast<std::size_t>(kMaxIntensityLabels)) {
            break;
        }
        labels.push_back(CutIntensityLabel(line));
    }
    return labels;
}

std::string IntensityAxisEditor::Refusal() const {
    if (!labelsText.empty()) {
        // This comes before the emptiness test, so eleven non-blank lines are refused even though
        // labels are present.
        if (NonBlankLines(labelsText).size() > static_cast<std::size_t>(kMaxIntensityLabels)) {
            return "At most " + std::to_string(kMaxIntensityLabels) + " labels can be entered.";
        }
        if (!NonBlankLines(labelsText).empty()) {
            return {};
        }
    }
    // Labels text that is empty or holds only blank lines falls through to here. With an empty
    // box, the stored increment is judged, so a fresh editor with increment 0 is refused.
    if (incrementBox.empty()) {
        return increment >= 1 && increment <= kMaxIncrement
                   ? std::string{}
                   : "Enter an increment from 1 to 100 or at least one label.";
    }
    std::string_view text = Trimmed(incrementBox);
    // "50 %" trims to "50 %", the "%" is cut, and the rest trims to "50".
    if (!text.empty() && text.back() == '%') {
        text = Trimmed(text.substr(0, text.size() - 1));
    }
    int value = 0;
    // Three characters at most keep `value` small and refuse "1000". A non-digit such as the "."
    // in "2.5" clears `whole`, so the text is refused rather than rounded, and the garbage `value`
    // goes unused. "050" passes as 50.
    bool whole = !text.empty() && text.size() <= 3;
    for (char c : text) {
        whole = whole && c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
    }
    if (!whole || value < 1 || value > kMaxIncrement) {
        return "\"" + incrementBox + "\" cannot be taken: enter a whole increment from 1 to 100 %.";
    }
    return {};
}

}  // namespace varden
