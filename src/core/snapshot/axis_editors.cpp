// The three editors of the snapshot axes. Every accepted change replaces the axis in the tab
// panel, empties the table and is written to the profile at once.
#include "core/snapshot/axis_editors.h"

#include "core/snapshot/axis_list_editor.h"
#include "core/snapshot/intensity_axis_editor.h"
#include "core/snapshot/panel_axes.h"

namespace varden {

// One list editor: the panel's list, the dialog's caption, and the list's range and profile keys.
struct AxisEditors::ListEditor {
    PanelList panel;
    const char* caption;
    const AxisList& axis;
    const char* unit;
};

namespace {

constexpr AxisEditors::ListEditor kWavelengthEditor{PanelList::Filters, "Filter Cube Selections",
                                                    kWavelengthList, "nm"};
constexpr AxisEditors::ListEditor kMagnificationEditor{
    PanelList::Magnifications, "Magnification Selections", kMagnificationList, "X"};

bool ConfirmClearingTheTable(Shell& shell) {
    return shell.ShowMessage("Proceeding will clear any data from the Advanced Power Snapshot?",
                             "Clear Captures Confirmation",
                             MessageButtons::YesNo) == MessageAnswer::Yes;
}

}  // namespace

void AxisEditors::ClearTable() {
    table_.ClearCaptures();
    tableCleared_();
}

void AxisEditors::EditList(const ListEditor& list) {
    const AxisList& axis = list.axis;
    const std::vector<uint16_t> current = FetchAxisList(table_, list.panel);
    AxisListEditor editor;
    editor.listText = AxisListEditor::ListText(current);
    editor.caption = list.caption;
    editor.minimum = axis.minimum;
    editor.maximum = axis.maximum;
    editor.unit = list.unit;
    // The view keeps a refused list open; a refused or unchanged list changes nothing here.
    if (shell_.RunModal(editor) != DialogResult::Ok || !editor.Refusal().empty()) {
        return;
    }
    const std::vector<uint16_t> entries = editor.Entries();
    if (entries == current || !ConfirmClearingTheTable(shell_)) {
        return;
    }
    ReplaceAxisList(table_, list.panel, entries);
    ClearTable();
    // Entries numbered above the new count keep their old values; the count hides them.
    profile_.WriteInt(axis.section, axis.countKey, static_cast<long long>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        profile_.WriteInt(axis.section, axis.EntryKey(static_cast<int>(i)), entries[i]);
    }
}

void AxisEditors::ApplyIncrement(int increment) {
    if (!IsValidIncrement(increment)) {
        return;
    }
    const auto word = static_cast<uint16_t>(increment);
    table_.SetIntensityAxis(word);
    snapshot_.SetIntensityAxis(word);
    ClearTable();
    profile_.WriteInt(kIntensitySection, kIncrementKey, increment);
    for (int i = 0; i < kMaxIntensityLabels; ++i) {
        snapshot_.SetIntensityLabel(i, {});
        profile_.WriteString(kIntensitySection, IntensityLabelKey(i), "");
    }
}

void AxisEditors::ApplyLabels(const std::vector<std::string>& labels) {
    const int count = static_cast<int>(labels.size());
    for (int n = 0; n < count; ++n) {
        const std::string& label = labels[static_cast<std::size_t>(n)];
        snapshot_.SetIntensityLabel(n, label);
        table_.SetIntensityLabel(static_cast<uint8_t>(n), label);
        profile_.WriteString(kIntensitySection, IntensityLabelKey(n), label);
    }
    for (int i = count; i < kMaxIntensityLabels; ++i) {
        snapshot_.SetIntensityLabel(i, {});
        profile_.DeleteValue(kIntensitySection, IntensityLabelKey(i));
    }
    // "Increment" keeps its stored value: it comes back when the labels are removed.
    snapshot_.SetIntensityAxis(static_cast<uint16_t>(kLabelModeBase + count));
    table_.SetIntensityAxis(snapshot_.IntensityAxis());
    ClearTable();
}

void AxisEditors::EditWavelengths() {
    EditList(kWavelengthEditor);
}

void AxisEditors::EditMagnifications() {
    EditList(kMagnificationEditor);
}

void AxisEditors::EditIntensityIncrement() {
    IntensityAxisEditor editor;
    if (!snapshot_.IntensityLabel(0).empty()) {
        int count = 0;
        while (count < kMaxIntensityLabels && !snapshot_.IntensityLabel(count).empty()) {
            editor.labelsText += snapshot_.IntensityLabel(count) + "\r\n";
            ++count;
        }
        editor.increment = kLabelModeBase + count;
    } else {
        editor.increment = table_.GetIntensityAxis();
    }
    const int openedWith = editor.increment;
    const std::vector<std::string> labelsBefore =
        openedWith > kLabelModeBase ? editor.Labels() : std::vector<std::string>{};
    // The view keeps a refused entry open; a refused or unchanged axis changes nothing here.
    if (shell_.RunModal(editor) != DialogResult::Ok || !editor.Refusal().empty()) {
        return;
    }
    const std::vector<std::string> labels = editor.Labels();
    const bool unchanged = labels.empty() ? labelsBefore.empty() && editor.increment == openedWith
                                          : labels == labelsBefore;
    if (unchanged || !ConfirmClearingTheTable(shell_)) {
        return;
    }
    if (labels.empty()) {
        ApplyIncrement(editor.increment);
    } else {
        ApplyLabels(labels);
    }
}

}  // namespace varden
