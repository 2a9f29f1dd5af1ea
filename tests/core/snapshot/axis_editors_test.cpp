/*
 * Checks the parsing rules of the list and intensity dialogs on their own with case tables, then
 * drives the three axis commands through a controller fixture whose shell runs queued dialog
 * handlers and hands out canned message answers. A handler and the answers must be queued before
 * the command runs, since the command opens the dialog and asks the question itself. Handlers copy
 * the editor as it was opened into the fixture's fields, so a test can check both what the dialog
 * first showed and the tab and profile writes in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controls/command_ids.h"
#include "core/snapshot/axis_list_editor.h"
#include "core/snapshot/intensity_axis_editor.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

using Lines = std::vector<std::string>;
using Entries = std::vector<uint16_t>;

// Logged when a real axis change is about to clear the captures; tests look for it to tell whether
// the clear was asked at all.
const std::string kConfirmation =
    "shell.ShowMessage(Proceeding will clear any data from the Advanced Power "
    "Snapshot?|Clear Captures Confirmation)";

// ---- Parsing rules of the two dialogs ----

// Every non-blank line is one entry, taken as typed or refused with a message that names it.
TEST(ListTextTest, TakesEachLineAsTypedOrRefusesNamingIt) {
    // One parse scenario: the editor gets these bounds and this unit, and yields either the
    // expected entries with an empty refusal, or no entries with the expected refusal.
    struct Case {
        const char* name;
        std::string text;
        uint16_t minimum, maximum;
        const char* unit;
        Entries expected;
        std::string refusal;
    };
    // The refusal quotes the entry exactly as typed, so "1.25" with range "1 to 1000" gives
    // "\"1.25\" cannot be taken: enter whole numbers from 1 to 1000, one per line."
    const auto notTaken = [](const char* entry, const char* range) {
        return "\"" + std::string(entry) + "\" cannot be taken: enter whole numbers from " + range +
               ", one per line.";
    };
    // The modulo case matters because 65856 wrapped to 16 bits is 65856 - 65536 = 320, which is in
    // range; it must be refused, not taken as 320.
    const Case cases[] = {
        {"no break after the last line", "405\r\n488\r\n561", 320, 750, "nm", {405, 488, 561}, ""},
        {"blank lines ignored", "405\r\n\r\n  \r\n488\r\n", 320, 750, "nm", {405, 488}, ""},
        {"unit and leading zeros", "650nm\r\n0320 NM\r\n", 320, 750, "nm", {650, 320}, ""},
        {"out of range named",
         "405\r\n800\r\n488\r\n",
         320,
         750,
         "nm",
         {},
         notTaken("800", "320 to 750")},
        {"no modulo", "65856\r\n", 320, 750, "nm", {}, notTaken("65856", "320 to 750")},
        {"decimal magnification", "1.25\r\n2\r\n", 1, 1000, "X", {}, notTaken("1.25", "1 to 1000")},
        {"below one", "0.5\r\n", 1, 1000, "X", {}, notTaken("0.5", "1 to 1000")},
        {"letters", "x405\r\n", 320, 750, "nm", {}, notTaken("x405", "320 to 750")},
        {"magnification limits", "1000x\r\n1\r\n", 1, 1000, "X", {1000, 1}, ""},
        {"empty text", "\r\n", 320, 750, "nm", {}, "Enter at least one entry."},
        {"eleven lines",
         "401\r\n402\r\n403\r\n404\r\n405\r\n406\r\n407\r\n408\r\n409\r\n410\r\n411",
         320,
         750,
         "nm",
         {},
         "At most 10 entries can be entered."},
    };
    // A fresh editor for each case, so no entries or refusal carry over from the one before.
    for (const Case& c : cases) {
        AxisListEditor editor;
        editor.listText = c.text;
        editor.minimum = c.minimum;
        editor.maximum = c.maximum;
        editor.unit = c.unit;
        EXPECT_EQ(editor.Entries(), c.expected) << c.name;
        EXPECT_EQ(editor.Refusal(), c.refusal) << c.name;
    }
    // Every entry is followed by CRLF, the last one included; an empty list gives empty text.
    EXPECT_EQ(AxisListEditor::ListText({405, 488}), "405\r\n488\r\n");
    EXPECT_EQ(AxisListEditor::ListText({}), "");
}

// One label per non-blank line: a last line without a break is kept, a trailing break or a
// blank line makes no label.
TEST(LabelsTextTest, OneLabelPerNonBlankLine) {
    // 120 bytes, longer than the 99-byte cut, so both labels must come back shortened.
    const std::string long120(120, 'a');
    struct Case {
        const char* name;
        std::string text;
        Lines expected;
    };
    const Case cases[] = {
        {"three lines", "Low\r\nMedium\r\nHigh\r\n", {"Low", "Medium", "High"}},
        {"last line without a break kept", "Low\r\nHigh\r\nX", {"Low", "High", "X"}},
        {"blank line between", "Low\r\n\r\n \r\nHigh", {"Low", "High"}},
        {"trailing breaks", "Low\r\nHigh\r\n\r\n", {"Low", "High"}},
        {"one character only", "X", {"X"}},
        {"long labels cut to 99",
         long120 + "\r\n" + long120,
         {std::string(99, 'a'), std::string(99, 'a')}},
        // "€" takes bytes 98 to 100: the cut goes before it, not through it.
        {"long labels cut before a character",
         std::string(97, 'a') + "€ dim",
         {std::string(97, 'a')}},
        {"carriage return at the very end", "Low\r", {"Low"}},
    };
    // None of these texts is refused; for labels only the count limit raises a refusal, checked
    // below.
    for (const Case& c : cases) {
        IntensityAxisEditor editor;
        editor.labelsText = c.text;
        EXPECT_EQ(editor.Labels(), c.expected) << c.name;
        EXPECT_EQ(editor.Refusal(), "") << c.name;
    }
    // Eleven lines, one past the limit of ten; the trailing break after "11" must not count as a
    // twelfth label.
    IntensityAxisEditor eleven;
    eleven.labelsText = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n";
    EXPECT_EQ(eleven.Refusal(), "At most 10 labels can be entered.");
}

// An increment is taken only as the whole number typed.
TEST(IncrementTextTest, RefusesWhatIsNotAWholeIncrement) {
    // Accepted: blanks around the number and a trailing percent sign are allowed, and 1 and 100
    // are the inclusive limits.
    for (const char* typed : {"25", " 12 %", "100", "1"}) {
        IntensityAxisEditor editor;
        editor.incrementBox = typed;
        EXPECT_EQ(editor.Refusal(), "") << typed;
    }
    // Refused: zero, values above 100, no digits, a negative, and text that goes on past the
    // leading whole number, such as "12.5" or "1e3".
    for (const char* typed : {"12.5", "0", "101", "letters", "-5", "1e3"}) {
        IntensityAxisEditor editor;
        editor.incrementBox = typed;
        EXPECT_EQ(editor.Refusal(), "\"" + std::string(typed) +
                                        "\" cannot be taken: enter a whole increment from 1 "
                                        "to 100 %.")
            << typed;
    }
}

TEST(IncrementTextTest, ReadsTheLeadingNumber) {
    // LeadingNumber skips leading blanks, takes an optional sign, reads digits up to the first
    // non-digit, gives 0 when there are none, and clamps to the int range, so "99999999999" yields
    // 2147483647.
    const std::pair<const char*, int> cases[] = {
        {"25", 25},
        {"  7%", 7},
        {"+15", 15},
        {"-5", -5},
        {"abc", 0},
        {"", 0},
        {"1e3", 1},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (auto [text, expected] : cases) {
        EXPECT_EQ(IntensityAxisEditor::LeadingNumber(text), expected) << text;
    }
}

// Open fills only one of the two boxes: with increment 25 the increment box shows "25" and the
// labels box stays empty.
TEST(IntensityEditorBoxesTest, TheTwoBoxesExcludeEachOther) {
    IntensityAxisEditor editor;
    editor.increment = 25;
    editor.Open();
    EXPECT_EQ(editor.incrementBox, "25");
    EXPECT_EQ(editor.labelsBox, "");

    // Typing labels empties the increment box but keeps the increment.
    editor.labelsBox = "Low\r\nHigh\r\n";
    // Taking the labels copies the box into labelsText and empties the increment box, while the
    // stored increment stays.
    editor.TakeLabelsBox();
    EXPECT_EQ(editor.labelsText, "Low\r\nHigh\r\n");
    EXPECT_EQ(editor.incrementBox, "");
    EXPECT_EQ(editor.increment, 25);

    // An empty increment box leaves the labels alone; a typed increment replaces them.
    editor.TakeIncrementBox();
    EXPECT_EQ(editor.labelsText, "Low\r\nHigh\r\n");
    editor.incrementBox = "50";
    editor.TakeIncrementBox();
    EXPECT_EQ(editor.labelsText, "");
    EXPECT_EQ(editor.labelsBox, "");
    EXPECT_EQ(editor.increment, 50);

    // With increment 102 and labels present, Open shows the labels and leaves the increment box
    // empty.
    IntensityAxisEditor labels;
    labels.increment = 102;
    labels.labelsText = "Low\r\nHigh\r\n";
    labels.Open();
    EXPECT_EQ(labels.incrementBox, "");
    EXPECT_EQ(labels.labelsBox, "Low\r\nHigh\r\n");
}

// ---- The three commands ----

class AxisEditorTest : public ControllerFixture {
  protected:
    // Four filters, two magnifications and an axis of 10 on both tab and snapshot, plus one
    // captured cell, so each test can see whether the table was cleared.
    void SetUp() override {
        InstallDrivers();
        tab.filters = {425, 480, 560, 580};
        tab.magnifications = {10, 20};
        tab.intensityAxis = 10;
        panel.Parts().Snapshot().SetIntensityAxis(10);
        tab.cells[{0, 0, 0}] = 0.01f;
    }

    void TypeList(const std::string& text) {
        // The handler copies the editor before typing, so `shown` holds the caption and the list
        // text the dialog opened with, then types the text and presses OK.
        shell.QueueDialog<AxisListEditor>([this, text](AxisListEditor& editor) {
            shown = editor;
            editor.TakeListText(text);
            return DialogResult::Ok;
        });
    }

    void TypeIncrement(const std::string& increment, const std::string& labels = {}) {
        // Mimics the user's order: open, record what was shown, type and take the labels, then
        // type and take the increment; because the increment comes last, a non-empty increment
        // wins over typed labels.
        shell.QueueDialog<IntensityAxisEditor>(
            [this, increment, labels](IntensityAxisEditor& editor) {
                editor.Open();
                shownInc = editor;
                editor.labelsBox = labels;
                editor.TakeLabelsBox();
                editor.incrementBox = increment;
                editor.TakeIncrementBox();
                return DialogResult::Ok;
            });
    }

    // Changes to the panel's axes and table and to the profile.
    Lines Changes() const { return log.Matching({"tab.Set", "tab.ClearCaptures", "profile."}); }

    // Copies of the editors as opened, kept for checking captions and prefilled text.
    AxisListEditor shown;
    IntensityAxisEditor shownInc;
};

TEST_F(AxisEditorTest, AcceptedListReplacesTheAxisClearsTheTableAndIsStored) {
    struct Case {
        int command;
        const char* caption;
        std::string listShown;
        std::string typed;
        Lines changes;
    };
    // An accepted list sets the axis with its count and space-joined entries, clears the captures,
    // then stores the count and one label key per entry.
    const Case cases[] = {
        {kCmdModifyWavelengths,
         "Filter Cube Selections",
         "425\r\n480\r\n560\r\n580\r\n",
         "405\r\n\r\n488",
         {"tab.SetFilterList(2,405 488)", "tab.ClearCaptures()",
          "profile.WriteInt(Filters,NumFilters,2)", "profile.WriteInt(Filters,Filter1Label,405)",
          "profile.WriteInt(Filters,Filter2Label,488)"}},
        {kCmdModifyMagnifications,
         "Magnification Selections",
         "10\r\n20\r\n",
         "4\r\n1000X\r\n",
         {"tab.SetMagnificationList(2,4 1000)", "tab.ClearCaptures()",
          "profile.WriteInt(Magnifications,NumMags,2)",
          "profile.WriteInt(Magnifications,Mag1Label,4)",
          "profile.WriteInt(Magnifications,Mag2Label,1000)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Cleared per case so Changes shows only this case's writes.
        log.Clear();
        TypeList(c.typed);
        // Yes answers the clear-captures confirmation.
        shell.messageAnswers = {MessageAnswer::Yes};
        panel.OnMenuCommand(c.command);
        EXPECT_EQ(shown.caption, c.caption);
        EXPECT_EQ(shown.listText, c.listShown);
        // Exactly one modal dialog and one confirmation are shown for each command.
        EXPECT_EQ(log.Matching({"shell.RunModal", "shell.ShowMessage"}),
                  (Lines{"shell.RunModal(AxisListEditor)", kConfirmation}));
        EXPECT_EQ(Changes(), c.changes);
        EXPECT_TRUE(tab.cells.empty());
    }
}

// A longer list stored earlier left Filter4Label behind; storing three entries rewrites NumFilters
// and labels 1 to 3 and leaves that key at 580.
TEST_F(AxisEditorTest, ShorterListLeavesTheLaterProfileEntries) {
    profile.sections["Filters"]["Filter4Label"] = 580LL;
    TypeList("405\r\n488\r\n561\r\n");
    shell.messageAnswers = {MessageAnswer::Yes};
    panel.Parts().Axes().EditWavelengths();
    EXPECT_EQ(std::get<long long>(profile.sections["Filters"]["NumFilters"]), 3);
    EXPECT_EQ(std::get<long long>(profile.sections["Filters"]["Filter4Label"]), 580);
    EXPECT_EQ(tab.filters, (Entries{405, 488, 561}));
}

// Cancel, No, a refused text or an unchanged axis: the axes, the table and the profile stay,
// and only a real change is confirmed.
TEST_F(AxisEditorTest, RefusedEditsChangeNothing) {
    struct Case {
        const char* name;
        bool ok;
        MessageAnswer answer;
        std::string typed;
    };
    // "unchanged" has a blank line yet parses to the same four filters, so nothing is asked;
    // "refused" fails on 1.25; "cancelled" returns Cancel after typing.
    const Case cases[] = {
        {"cancelled", false, MessageAnswer::Yes, "405\r\n"},
        {"not confirmed", true, MessageAnswer::No, "405\r\n"},
        {"refused", true, MessageAnswer::Yes, "405\r\n1.25\r\n"},
        {"unchanged", true, MessageAnswer::Yes, "425\r\n480\r\n\r\n560\r\n580"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        shell.QueueDialog<AxisListEditor>([c](AxisListEditor& editor) {
            editor.TakeListText(c.typed);
            return c.ok ? DialogResult::Ok : DialogResult::Cancel;
        });
        shell.messageAnswers = {c.answer};
        panel.Parts().Axes().EditWavelengths();
        EXPECT_EQ(Changes(), Lines{});
        EXPECT_EQ(tab.cells.size(), 1u);
        // Only the case answered No ever reaches the question; the other three stop before it.
        EXPECT_EQ(log.Contains(kConfirmation), std::string(c.name) == "not confirmed");
    }
    // 0, 101, "letters" and "12.5" are refused; "10" equals the current axis and so counts as
    // unchanged.
    for (const char* increment : {"0", "101", "letters", "12.5", "10"}) {
        SCOPED_TRACE(increment);
        log.Clear();
        TypeIncrement(increment);
        shell.messageAnswers = {MessageAnswer::Yes};
        panel.Parts().Axes().EditIntensityIncrement();
        EXPECT_FALSE(log.Contains(kConfirmation));
        EXPECT_EQ(Changes(), Lines{});
        EXPECT_EQ(panel.Parts().Snapshot().IntensityAxis(), 10);
    }
}

TEST_F(AxisEditorTest, NewIncrementEndsLabelMode) {
    panel.Parts().Snapshot().SetIntensityLabel(0, "Low");
    panel.Parts().Snapshot().SetIntensityLabel(1, "High");
    TypeIncrement("25");
    shell.messageAnswers = {MessageAnswer::Yes};
    panel.Parts().Axes().EditIntensityIncrement();

    // Opened in label mode, the editor showed increment 102 and the two labels in the labels box.
    EXPECT_EQ(shownInc.increment, 102);
    EXPECT_EQ(shownInc.labelsBox, "Low\r\nHigh\r\n");
    Lines expected{"tab.SetIntensityAxis(25)", "tab.ClearCaptures()",
                   "profile.WriteInt(Intensity,Increment,25)"};
    // All ten label keys are written empty after the increment is stored.
    for (int k = 1; k <= 10; ++k) {
        expected.push_back(
            Call("profile.WriteString", "Intensity", "Label" + std::to_string(k), ""));
    }
    EXPECT_EQ(Changes(), expected);
    EXPECT_EQ(panel.Parts().Snapshot().IntensityAxis(), 25);
    EXPECT_EQ(panel.Parts().Snapshot().IntensityLabel(0), "");
    EXPECT_EQ(panel.Parts().Snapshot().IntensityLabel(1), "");
}

TEST_F(AxisEditorTest, LabelsPutTheAxisIntoLabelMode) {
    profile.sections["Intensity"]["Increment"] = 20LL;
    TypeIncrement("", "Low\r\nMedium\r\nHigh\r\n");
    shell.messageAnswers = {MessageAnswer::Yes};
    panel.Parts().Axes().EditIntensityIncrement();

    // The box shows the panel's axis of 10, not the profile's stored 20, and taking labels leaves
    // the stored increment at 20.
    EXPECT_EQ(shownInc.incrementBox, "10");  // the panel's axis word
    Lines expected{
        "tab.SetIntensityLabel(0,Low)",    "profile.WriteString(Intensity,Label1,Low)",
        "tab.SetIntensityLabel(1,Medium)", "profile.WriteString(Intensity,Label2,Medium)",
        "tab.SetIntensityLabel(2,High)",   "profile.WriteString(Intensity,Label3,High)"};
    // Label slots past the three typed are deleted from the profile, not written empty as after a
    // new increment.
    for (int k = 4; k <= 10; ++k) {
        expected.push_back(Call("profile.DeleteValue", "Intensity", "Label" + std::to_string(k)));
    }
    // The axis switch to 103 and the clear come after all the label writes.
    expected.insert(expected.end(), {"tab.SetIntensityAxis(103)", "tab.ClearCaptures()"});
    EXPECT_EQ(Changes(), expected);
    EXPECT_EQ(panel.Parts().Snapshot().IntensityAxis(), 103);
    EXPECT_EQ(std::get<long long>(profile.sections["Intensity"]["Increment"]), 20);
}

TEST_F(AxisEditorTest, FewerLabelsEmptyTheRestSoTheEditorShowsOnlyThem) {
    panel.Parts().Snapshot().SetIntensityLabels({"A1", "B2", "C3", "D4", "E5"});
    TypeIncrement("", "A1\r\nB2\r\nC3\r\n");
    shell.messageAnswers = {MessageAnswer::Yes};
    panel.Parts().Axes().EditIntensityIncrement();
    // Slots past the three typed labels are emptied in the snapshot too.
    EXPECT_EQ(panel.Parts().Snapshot().IntensityLabel(3), "");
    EXPECT_EQ(panel.Parts().Snapshot().IntensityLabel(4), "");

    // A Cancel handler that only records how the editor opens with three labels stored.
    shell.QueueDialog<IntensityAxisEditor>([this](IntensityAxisEditor& editor) {
        shownInc = editor;
        return DialogResult::Cancel;
    });
    panel.Parts().Axes().EditIntensityIncrement();
    EXPECT_EQ(shownInc.increment, 103);
    EXPECT_EQ(shownInc.labelsText, "A1\r\nB2\r\nC3\r\n");

    // OK on the labels as shown changes nothing and asks nothing.
    log.Clear();
    // Taking the labels as shown gives the same three labels, so nothing changes and nothing is
    // asked.
    shell.QueueDialog<IntensityAxisEditor>([](IntensityAxisEditor& editor) {
        editor.Open();
        editor.TakeLabelsBox();
        return DialogResult::Ok;
    });
    panel.Parts().Axes().EditIntensityIncrement();
    EXPECT_EQ(Changes(), Lines{});
    EXPECT_FALSE(log.Contains(kConfirmation));
}

}  // namespace
}  // namespace varden::testing
