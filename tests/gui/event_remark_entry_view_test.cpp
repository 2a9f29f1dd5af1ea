/*
 * Drives the event remark dialog through RunEventRemarkEntry on a model and checks what reaches
 * the model's description. RunWith queues a zero-delay timer before the modal dialog starts, so
 * the action runs inside the dialog's own event loop, on the active modal widget. Each action must
 * close the dialog with a button or Enter, or the call would not return. Field finds the text
 * field by its object name, and Button finds a standard button in the button box.
 */
#include "gui/dialogs/event_remark_entry_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

#include "core/stability/event_remark_entry.h"

namespace varden {
namespace {

// Runs the dialog for `model` and acts on it through `act` once it is open.
DialogResult RunWith(EventRemarkEntry& model, std::function<void(QDialog&)> act) {
    // A zero-delay timer fires only once an event loop runs, which here is the dialog's modal loop
    // started below. ASSERT_NE inside the lambda only returns from the lambda.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
    return RunEventRemarkEntry(model, nullptr);
}

QPlainTextEdit& Field(QDialog& dialog) {
    return *dialog.findChild<QPlainTextEdit*>(QStringLiteral("description"));
}

QPushButton& Button(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    return *dialog.findChild<QDialogButtonBox*>()->button(which);
}

TEST(EventRemarkEntryViewTest, ShowsTheRemarkAndTakesItWhenTheFieldLosesTheFocus) {
    EventRemarkEntry model;
    model.description = "earlier";
    std::string afterFocusLoss;
    const DialogResult result = RunWith(model, [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Event Entry");
        EXPECT_EQ(dialog.findChild<QLabel*>()->text(), "Event Description:");
        EXPECT_TRUE(Button(dialog, QDialogButtonBox::Ok).isDefault());
        QPlainTextEdit& field = Field(dialog);
        EXPECT_EQ(field.toPlainText(), "earlier");
        // 150 characters are set, but after the focus loss the model holds 99, so the description
        // is cut to 99 when the field loses focus.
        field.setPlainText(QString(150, 'x'));
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(&field, &focusOut);
        afterFocusLoss = model.description;
        // Cancel still gives DialogResult::Cancel, yet the text taken on focus loss stays in the
        // model.
        Button(dialog, QDialogButtonBox::Cancel).click();
    });
    EXPECT_EQ(result, DialogResult::Cancel);
    EXPECT_EQ(afterFocusLoss, std::string(99, 'x'));
}

TEST(EventRemarkEntryViewTest, OkTakesTheTextEvenWithoutAFocusChange) {
    EventRemarkEntry model;
    const DialogResult result = RunWith(model, [](QDialog& dialog) {
        // Clicking OK must take the text even without a focus-out event, newline included.
        Field(dialog).setPlainText(QStringLiteral("moved stage, refocused\nslide 2"));
        Button(dialog, QDialogButtonBox::Ok).click();
    });
    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_EQ(model.description, "moved stage, refocused\nslide 2");
}

// From the keyboard alone: Ctrl+Enter starts a new line, Tab leaves the field, Enter chooses OK,
// and typing stops at the longest remark the record keeps.
TEST(EventRemarkEntryViewTest, TheKeyboardTypesTheRemarkAndChoosesOk) {
    EventRemarkEntry model;
    QString afterTab;
    bool fieldKeptFocus = true;
    const DialogResult result = RunWith(model, [&](QDialog& dialog) {
        QPlainTextEdit& field = Field(dialog);
        QTest::keyClicks(&field, QStringLiteral("lamp changed"));
        // Ctrl+Return inserts a newline rather than choosing OK.
        QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
        // The 99-byte limit counts UTF-8 bytes. "lamp changed\n" uses 13 bytes, which leaves 86
        // bytes, and at two bytes each that allows 43 of the 120 é, as expected below.
        for (int i = 0; i < 120; ++i) {  // two bytes each in UTF-8
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QString(QChar(0xE9)));
            QApplication::sendEvent(&field, &press);
        }
        // Tab must move the focus out instead of inserting a tab. The focus is then put back so
        // that Return goes to the field and chooses OK.
        QTest::keyClick(&field, Qt::Key_Tab);
        afterTab = field.toPlainText();
        fieldKeptFocus = field.hasFocus();
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Return);
    });
    EXPECT_EQ(result, DialogResult::Ok);
    EXPECT_FALSE(fieldKeptFocus);
    const QString expected = QStringLiteral("lamp changed\n") + QString(43, QChar(0xE9));
    EXPECT_EQ(afterTab, expected);
    EXPECT_EQ(model.description, expected.toStdString());
}

}  // namespace
}  // namespace varden
