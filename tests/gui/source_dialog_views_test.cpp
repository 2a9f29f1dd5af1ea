/*
 * Drives the iris setting and light source dialogs through their Run functions, with each test's
 * checks run inside the modal loop. WhenOpen queues act on a zero-delay timer, so it must be
 * called before Run blocks. Field finds a line edit by object name, LoseFocus sends a focus-out
 * event, and Press clicks a standard button. The iris tests show that a nonzero calibrationHours
 * makes power the editable field and leaves percentage read-only. They also show that a refused
 * entry sets the range label's "refused" property, leaves the model unchanged and keeps the dialog
 * open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <functional>

#include "core/source/iris_setting_dialog.h"
#include "core/source/light_source_information.h"
#include "gui/dialogs/iris_setting_dialog_view.h"
#include "gui/dialogs/light_source_information_view.h"

namespace varden {
namespace {

// Runs `act` on the dialog once its modal loop is running.
void WhenOpen(std::function<void(QWidget&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

// On a missing name this records a failure but still dereferences the null result.
QLineEdit& Field(QWidget& dialog, const char* name) {
    auto* field = dialog.findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return *field;
}

void LoseFocus(QLineEdit& field) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&field, &out);
}

// Clicking the button box's standard button ends the modal loop the same way the operator would.
void Press(QWidget& dialog, QDialogButtonBox::StandardButton which) {
    dialog.findChild<QDialogButtonBox*>()->button(which)->click();
}

TEST(IrisSettingDialogViewTest, PowerEntryShowsTheModelAndTakesTheLastEntryOnOk) {
    IrisSettingDialog model;
    model.calibrationHours = 3;
    model.powerFactor = 10000;
    model.power = 12345;
    model.percentage = 50;
    WhenOpen([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Iris Control");
        EXPECT_TRUE(Field(dialog, "percentageField").isReadOnly());
        EXPECT_EQ(Field(dialog, "percentageField").text(), "");
        // The stored power 12345 is shown as 12.345 mW.
        EXPECT_EQ(Field(dialog, "powerField").text(), "12.345");
        EXPECT_EQ(dialog.findChild<QLabel*>("unitLabel")->text(), "mW");
        EXPECT_EQ(dialog.findChild<QLabel*>("rangeLabel")->text(), "Accepted: 0 to 65.535 mW");
        // Typed and confirmed without leaving the field.
        Field(dialog, "powerField").setText("12.3456");
        // OK alone takes the typed text: 12.3456 becomes 12346, the value times 1000 rounded, the
        // same scale that shows 12345 as 12.345.
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(RunIrisSettingDialog(model, nullptr), DialogResult::Ok);
    EXPECT_EQ(model.power, 12346);
    // In power mode the percentage is left as it was.
    EXPECT_EQ(model.percentage, 50);
}

TEST(IrisSettingDialogViewTest, FocusLossTakesTheEntryAndFlagsARefusal) {
    IrisSettingDialog model;
    model.percentage = 20;
    WhenOpen([&model](QWidget& dialog) {
        QLineEdit& percentage = Field(dialog, "percentageField");
        EXPECT_EQ(percentage.text(), "20");
        // With calibrationHours left at its default, the percentage is the entry and power is
        // read-only.
        EXPECT_TRUE(Field(dialog, "powerField").isReadOnly());
        auto* range = dialog.findChild<QLabel*>("rangeLabel");
        EXPECT_EQ(range->text(), "Accepted: 0 to 100 %");

        percentage.setText("150");
        LoseFocus(percentage);
        // The refused 150 leaves the model at 20, sets the label's refused flag and keeps the
        // typed text.
        EXPECT_EQ(model.percentage, 20);
        EXPECT_TRUE(range->property("refused").toBool());
        EXPECT_EQ(percentage.text(), "150");  // what was typed stays

        percentage.setText("35");
        LoseFocus(percentage);
        EXPECT_EQ(model.percentage, 35);
        // A taken entry clears the flag that the earlier refusal set.
        EXPECT_FALSE(range->property("refused").toBool());
        Press(dialog, QDialogButtonBox::Cancel);
    });
    EXPECT_EQ(RunIrisSettingDialog(model, nullptr), DialogResult::Cancel);
}

// Enter on a refused entry must neither close the dialog nor let the old value through.
TEST(IrisSettingDialogViewTest, EnterOnARefusedEntryKeepsTheDialogOpenUntilAnEntryIsTaken) {
    // A nonzero calibrationHours selects the power field and zero selects the percentage field, as
    // the checks after Run show.
    struct Case {
        const char* name;
        uint8_t calibrationHours;
        const char* field;
        const char* refused;
        const char* accepted;
    };
    const Case cases[] = {
        {"power at factor 10000", 3, "powerField", "70", "12.5"},
        {"percentage", 0, "percentageField", "101", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IrisSettingDialog model;
        model.calibrationHours = c.calibrationHours;
        model.powerFactor = 10000;
        model.power = 4000;
        model.percentage = 20;
        WhenOpen([&c, &model](QWidget& dialog) {
            QLineEdit& field = Field(dialog, c.field);
            field.setText(QString::fromLatin1(c.refused));
            // Return is handled at once, so the checks after it see the state just after the
            // refused Enter.
            QTest::keyClick(&field, Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.findChild<QLabel*>("rangeLabel")->property("refused").toBool());
            EXPECT_EQ(model.power, 4000);
            EXPECT_EQ(model.percentage, 20);
            field.setText(QString::fromLatin1(c.accepted));
            // Return on a taken entry closes the dialog with OK, which lets Run return.
            QTest::keyClick(&field, Qt::Key_Return);
        });
        EXPECT_EQ(RunIrisSettingDialog(model, nullptr), DialogResult::Ok);
        // The refusal flag is cleared once a later entry is taken.
        EXPECT_FALSE(model.entryRefused);
        if (c.calibrationHours != 0) {
            EXPECT_EQ(model.power, 12500);
        } else {
            EXPECT_EQ(model.percentage, 60);
        }
    }
}

TEST(LightSourceInformationViewTest, ShowsTheRecordTextReadOnly) {
    LightSourceInformation model;
    // The serial number is copied into the record's fixed character buffer.
    std::strcpy(model.record.serialNumber, "OV-77");
    // Shown as "USB Version: 110": the hex digits of 0x0110 without the leading zero.
    model.record.usbVersion = 0x0110;
    WhenOpen([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Orvane ovata Properties");
        auto* text = dialog.findChild<QPlainTextEdit*>("propertiesText");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->isReadOnly());
        const QStringList lines = text->toPlainText().split('\n');
        EXPECT_EQ(lines.size(), 16);  // fifteen lines, the last one ended too
        EXPECT_EQ(lines.first(), "Serial Number: OV-77");
        EXPECT_EQ(lines[12], "USB Version: 110");
        Press(dialog, QDialogButtonBox::Ok);
    });
    EXPECT_EQ(RunLightSourceInformation(model, nullptr), DialogResult::Ok);
}

}  // namespace
}  // namespace varden
