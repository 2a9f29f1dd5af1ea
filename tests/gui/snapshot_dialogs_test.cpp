/*
 * Drives the snapshot-axis dialogs through their Run functions and checks what each model holds
 * afterwards. Operate queues a script on a zero-delay timer before calling run, so the script
 * fires inside the dialog's modal loop. The script finds widgets by object name, types into them
 * and returns the button to click, and that click ends the loop. LeaveBox sends a focus-out event
 * so a dialog takes an entry as if the operator had tabbed away. The checks cover list text moving
 * between the widgets' "\n" and the model's CRLF, an increment that empties the labels, refusals
 * that keep a dialog open, and the two-combo capture choice.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/snapshot/axis_list_editor.h"
#include "core/snapshot/capture_column_choice.h"
#include "core/snapshot/intensity_axis_editor.h"
#include "gui/dialogs/axis_list_editor_view.h"
#include "gui/dialogs/capture_column_choice_view.h"
#include "gui/dialogs/intensity_axis_editor_view.h"

namespace varden {
namespace {

// Runs the dialog; once it is open, `script` acts on it and names the button to press.
template <typename Run>
DialogResult Operate(std::function<QDialogButtonBox::StandardButton(QDialog&)> script, Run run) {
    // A zero-delay timer fires only once an event loop runs, which here is the modal loop that
    // run() enters, so the dialog already exists when the script looks for it.
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // If no modal dialog is up, this fails the test and returns from the lambda without
        // pressing anything.
        ASSERT_NE(dialog, nullptr);
        const QDialogButtonBox::StandardButton button = script(*dialog);
        // Only the first button box found is used, so each dialog is expected to have just one.
        dialog->findChild<QDialogButtonBox*>()->button(button)->click();
    });
    // run() blocks in the dialog's loop until the clicked button closes it, then hands back its
    // result.
    return run();
}

void LeaveBox(QWidget* box) {
    // The event goes straight to the widget without moving real focus, so the widget's focus-out
    // handling runs as if the operator had pressed Tab.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

TEST(AxisListEditorViewTest, ShowsTheListAndHandsItBackWithCrLf) {
    AxisListEditor model;
    model.caption = "Magnification Selections";
    model.listText = "10\r\n20\r\n";
    std::string afterLeaving;
    const DialogResult result = Operate(
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Magnification Selections");
            auto* box = dialog.findChild<QPlainTextEdit*>("listBox");
            // The model's CRLF list opens in the box with plain "\n" line ends.
            EXPECT_EQ(box->toPlainText(), "10\n20\n");
            box->setPlainText("10\n40");
            LeaveBox(box);
            // Leaving the box writes the text back at once, with CRLF line ends, before any button
            // is pressed.
            afterLeaving = model.listText;
            box->setPlainText("10\n40\n60");  // still in the box when OK is pressed
            return QDialogButtonBox::Ok;
        },
        [&] { return RunAxisListEditor(model, nullptr); });
    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(afterLeaving, "10\r\n40");
    // OK also takes the later text, which never left the box, in CRLF form.
    EXPECT_EQ(model.listText, "10\r\n40\r\n60");
}

TEST(IntensityAxisEditorViewTest, IncrementTypedAfterLabelsEmptiesTheLabels) {
    IntensityAxisEditor model;
    model.increment = 102;
    model.labelsText = "Low\r\nHigh\r\n";
    const DialogResult result = Operate(
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Please Enter Scanning Increment");
            auto* increment = dialog.findChild<QLineEdit*>("incrementBox");
            auto* labels = dialog.findChild<QPlainTextEdit*>("labelsBox");
            EXPECT_EQ(increment->text(), "");
            EXPECT_EQ(labels->toPlainText(), "Low\nHigh\n");
            increment->setText("25");
            LeaveBox(increment);
            // Leaving the increment field clears the labels box at once, not only at OK.
            EXPECT_EQ(labels->toPlainText(), "");
            return QDialogButtonBox::Ok;
        },
        [&] { return RunIntensityAxisEditor(model, nullptr); });
    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(model.increment, 25);
    EXPECT_EQ(model.labelsText, "");
}

TEST(IntensityAxisEditorViewTest, LabelsStillInTheBoxAtOkAreTaken) {
    IntensityAxisEditor model;
    model.increment = 10;
    QString incrementAfterLeaving;
    const DialogResult result = Operate(
        [&](QDialog& dialog) {
            auto* increment = dialog.findChild<QLineEdit*>("incrementBox");
            auto* labels = dialog.findChild<QPlainTextEdit*>("labelsBox");
            EXPECT_EQ(increment->text(), "10");
            EXPECT_EQ(labels->toPlainText(), "");
            // The labels are typed but focus never leaves the box, so only OK can take them.
            labels->setPlainText("A1\nB2\n");
            return QDialogButtonBox::Ok;
        },
        [&] { return RunIntensityAxisEditor(model, nullptr); });
    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(model.labelsText, "A1\r\nB2\r\n");
    // With labels taken, the model's incrementBox text is left empty.
    EXPECT_EQ(model.incrementBox, "");
}

// Returns the entry of whichever editor the dialog has: the increment line edit if present, else
// the list box.
QString BoxText(QDialog& dialog) {
    if (auto* increment = dialog.findChild<QLineEdit*>("incrementBox")) {
        return increment->text();
    }
    return dialog.findChild<QPlainTextEdit*>("listBox")->toPlainText();
}

// OK on an entry that cannot be taken names it; the dialog stays open with the text as typed.
TEST(AxisEditorViewsTest, RefusedEntryIsNamedAndTheDialogStaysOpenAsTyped) {
    AxisListEditor list;
    list.minimum = 1;
    list.maximum = 1000;
    list.unit = "X";
    IntensityAxisEditor increment;
    increment.increment = 10;
    // Each case opens one dialog; type fills its entry and returns the text as the widget then
    // holds it, and refusal is the message expected at OK.
    struct Case {
        const char* name;
        std::function<DialogResult()> run;
        std::function<QString(QDialog&)> type;
        QString refusal;
    };
    const Case cases[] = {
        {"magnifications", [&] { return RunAxisListEditor(list, nullptr); },
         [](QDialog& dialog) {
             auto* box = dialog.findChild<QPlainTextEdit*>("listBox");
             // The message names "1.25" and nothing else: the blank line is not named, and neither
             // is "2.5" after it.
             box->setPlainText("10\n\n1.25\n2.5");
             return box->toPlainText();
         },
         "\"1.25\" cannot be taken: enter whole numbers from 1 to 1000, one per line."},
        {"increment", [&] { return RunIntensityAxisEditor(increment, nullptr); },
         [](QDialog& dialog) {
             auto* box = dialog.findChild<QLineEdit*>("incrementBox");
             box->setText("12.5");
             return box->text();
         },
         "\"12.5\" cannot be taken: enter a whole increment from 1 to 100 %."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString refusal;
        bool stayedOpen = false;
        const DialogResult result = Operate(
            [&](QDialog& dialog) {
                // Clicking OK opens a modal message box from inside the dialog. The first nested
                // timer fires in that box's loop: it records the text and accepts the box. The
                // second fires back in the dialog's loop, checks the dialog is still up with the
                // typed text unchanged, and presses Cancel to end run.
                const QString typed = c.type(dialog);
                QTimer::singleShot(0, [&, typed] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    ASSERT_NE(box, nullptr);
                    refusal = box->text();
                    box->accept();
                    QTimer::singleShot(0, [&, typed] {
                        stayedOpen = dialog.isVisible() && BoxText(dialog) == typed;
                        dialog.findChild<QDialogButtonBox*>()
                            ->button(QDialogButtonBox::Cancel)
                            ->click();
                    });
                });
                return QDialogButtonBox::Ok;
            },
            c.run);
        // Cancel is the only way out here, so this result shows that OK did not close the dialog.
        EXPECT_EQ(result, DialogResult::Cancel);
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_TRUE(stayedOpen);
    }
}

TEST(CaptureColumnChoiceViewTest, ListsTheAxesAndReportsTheChoice) {
    CaptureColumnChoice model;
    model.SetLists({10, 20, 40}, {405, 488});
    model.wavelengthIndex = 1;  // left from an earlier run: the dialog opens on the first items
    const DialogResult result = Operate(
        [&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Magnification and Filter Selection");
            auto* magnifications = dialog.findChild<QComboBox*>("magnificationList");
            auto* wavelengths = dialog.findChild<QComboBox*>("wavelengthList");
            EXPECT_EQ(magnifications->count(), 3);
            // Each magnification is shown with an "X" suffix and each wavelength with "nm".
            EXPECT_EQ(magnifications->itemText(2), "40X");
            EXPECT_EQ(wavelengths->itemText(1), "488nm");
            EXPECT_EQ(wavelengths->currentIndex(), 0);
            // Opening the dialog also resets the model's wavelength index to the first item.
            EXPECT_EQ(model.wavelengthIndex, 0);
            magnifications->setCurrentIndex(2);
            wavelengths->setCurrentIndex(1);
            return QDialogButtonBox::Ok;
        },
        [&] { return RunCaptureColumnChoice(model, nullptr); });
    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(model.magnificationIndex, 2);
    EXPECT_EQ(model.wavelengthIndex, 1);

    // A dialog cancelled without any change still returns Cancel.
    EXPECT_EQ(Operate([](QDialog&) { return QDialogButtonBox::Cancel; },
                      [&] { return RunCaptureColumnChoice(model, nullptr); }),
              DialogResult::Cancel);
}

}  // namespace
}  // namespace varden
