// The three editors of the snapshot axes. Every accepted change replaces the axis in the tab
// panel, empties the table and is written to the profile at once.
#include <string>
#include <vector>

#include "core/app/control_panel.h"
#include "core/snapshot/data_cap_entry.h"
#include "core/snapshot/data_cap_inc.h"
#include "core/snapshot/panel_axes.h"

namespace varden {

namespace {

// One list editor: the panel's list, the dialog's caption, and the list's range and profile keys.
struct ListEditor {
    PanelList panel;
    const char* caption;
    const AxisList& axis;
    const char* unit;
};

constexpr ListEditor kWavelengthEditor{PanelList::Filters, "Filter Cube Selections",
                                       kWavelengthList, "nm"};
constexpr ListEditor kMagnificationEditor{PanelList::Magnifications, "Magnification Selections",
                                          kMagnificationList, "X"};

bool ConfirmClearingTheTable(Shell& shell) {
    return shell.ShowMessage("Proceeding will clear any data from the Advanced Power Snapshot?",
                             "Clear Captures Confirmation",
                             MessageButtons::YesNo) == MessageAnswer::Yes;
}

// What an editor changes: the tab panel's axes and table, the snapshot, the profile.
struct AxisEditing {
    Shell& shell;
    TabPanel& tabPanel;
    ProfileStore& profile;
    ControlPanel& panel;
};

void EditList(const AxisEditing& editing, const ListEditor& list) {
    const AxisList& axis = list.axis;
    const std::vector<uint16_t> current = FetchAxisList(editing.tabPanel, list.panel);
    CDataCapEntry editor;
    editor.m_listText = CDataCapEntry::ListText(current);
    editor.m_caption = list.caption;
    editor.m_minimum = axis.minimum;
    editor.m_maximum = axis.maximum;
    editor.m_unit = list.unit;
    // The view keeps a refused list open; a refused or unchanged list changes nothing here.
    if (editing.shell.RunModal(editor) != DialogResult::Ok || !editor.Refusal().empty()) {
        return;
    }
    const std::vector<uint16_t> entries = editor.Entries();
    if (entries == current || !ConfirmClearingTheTable(editing.shell)) {
        return;
    }
    ReplaceAxisList(editing.tabPanel, list.panel, entries);
    editing.tabPanel.ClearCaptures();
    editing.panel.Capture().TableCleared();
    // Entries numbered above the new count keep their old values; the count hides them.
    editing.profile.WriteInt(axis.section, axis.countKey, static_cast<long long>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        editing.profile.WriteInt(axis.section, axis.EntryKey(static_cast<int>(i)), entries[i]);
    }
}

void ApplyIncrement(const AxisEditing& editing, int increment) {
    if (!IsValidIncrement(increment)) {
        return;
    }
    const auto word = static_cast<uint16_t>(increment);
    editing.tabPanel.SetIntensityAxis(word);
    editing.panel.Snapshot().SetIntensityAxis(word);
    editing.tabPanel.ClearCaptures();
    editing.panel.Capture().TableCleared();
    editing.profile.WriteInt(kIntensitySection, kIncrementKey, increment);
    for (int i = 0; i < kMaxIntensityLabels; ++i) {
        editing.panel.Snapshot().SetIntensityLabel(i, {});
        editing.profile.WriteString(kIntensitySection, IntensityLabelKey(i), "");
    }
}

void ApplyLabels(const AxisEditing& editing, const std::vector<std::string>& labels) {
    const int count = static_cast<int>(labels.size());
    for (int n = 0; n < count; ++n) {
        const std::string& label = labels[static_cast<std::size_t>(n)];
        editing.panel.Snapshot().SetIntensityLabel(n, label);
        editing.tabPanel.SetIntensityLabel(static_cast<uint8_t>(n), label);
        editing.profile.WriteString(kIntensitySection, IntensityLabelKey(n), label);
    }
    for (int i = count; i < kMaxIntensityLabels; ++i) {
        editing.panel.Snapshot().SetIntensityLabel(i, {});
        editing.profile.DeleteValue(kIntensitySection, IntensityLabelKey(i));
    }
    // "Increment" keeps its stored value: it comes back when the labels are removed.
    editing.panel.Snapshot().SetIntensityAxis(static_cast<uint16_t>(kLabelModeBase + count));
    editing.tabPanel.SetIntensityAxis(editing.panel.Snapshot().IntensityAxis());
    editing.tabPanel.ClearCaptures();
    editing.panel.Capture().TableCleared();
}

}  // namespace

void ControlPanel::OnModifyWavelengths() {
    EditList({shell, tabPanel, profile, *this}, kWavelengthEditor);
}

void ControlPanel::OnModifyMagnifications() {
    EditList({shell, tabPanel, profile, *this}, kMagnificationEditor);
}

void ControlPanel::OnModifyIntensityIncrement() {
    CDataCapInc editor;
    if (!snapshot_.IntensityLabel(0).empty()) {
        int count = 0;
        while (count < kMaxIntensityLabels && !snapshot_.IntensityLabel(count).empty()) {
            editor.m_labelsText += snapshot_.IntensityLabel(count) + "\r\n";
            ++count;
        }
        editor.m_increment = kLabelModeBase + count;
    } else {
        editor.m_increment = tabPanel.GetIntensityAxis();
    }
    const int openedWith = editor.m_increment;
    const std::vector<std::string> labelsBefore =
        openedWith > kLabelModeBase ? editor.Labels() : std::vector<std::string>{};
    // The view keeps a refused entry open; a refused or unchanged axis changes nothing here.
    if (shell.RunModal(editor) != DialogResult::Ok || !editor.Refusal().empty()) {
        return;
    }
    const std::vector<std::string> labels = editor.Labels();
    const bool unchanged = labels.empty() ? labelsBefore.empty() && editor.m_increment == openedWith
                                          : labels == labelsBefore;
    if (unchanged || !ConfirmClearingTheTable(shell)) {
        return;
    }
    if (labels.empty()) {
        ApplyIncrement({shell, tabPanel, profile, *this}, editor.m_increment);
    } else {
        ApplyLabels({shell, tabPanel, profile, *this}, labels);
    }
}

}  // namespace varden
