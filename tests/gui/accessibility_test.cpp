// What a screen reader and the keyboard alone find in the window and its dialogs.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/snapshot/axis_list_editor.h"
#include "core/snapshot/capture_column_choice.h"
#include "core/snapshot/intensity_axis_editor.h"
#include "core/source/iris_setting_dialog.h"
#include "core/stability/event_remark_entry.h"
#include "gui/dialogs/axis_list_editor_view.h"
#include "gui/dialogs/capture_column_choice_view.h"
#include "gui/dialogs/event_remark_entry_view.h"
#include "gui/dialogs/intensity_axis_editor_view.h"
#include "gui/dialogs/iris_setting_dialog_view.h"
#include "gui/pane_status_bar.h"
#include "gui/section_toggle.h"
#include "gui/window_harness.h"

namespace varden::testing {
namespace {

// The entry fields under `root` that have no accessible name. The line edit inside a spin
// box or a combo box is spoken as part of its owner.
QStringList UnnamedFields(QWidget& root) {
    QStringList unnamed;
    for (QWidget* field : root.findChildren<QWidget*>()) {
        const bool entry = qobject_cast<QLineEdit*>(field) || qobject_cast<QComboBox*>(field) ||
                           qobject_cast<QAbstractSpinBox*>(field) ||
                           qobject_cast<QPlainTextEdit*>(field);
        const QWidget* owner = field->parentWidget();
        const bool part = owner != nullptr && (qobject_cast<const QAbstractSpinBox*>(owner) ||
                                               qobject_cast<const QComboBox*>(owner));
        if (entry && !part && field->accessibleName().isEmpty()) {
            unnamed << QString::fromLatin1(field->metaObject()->className()) + " " +
                           field->objectName();
        }
    }
    return unnamed;
}

// Opens a dialog view, collects its unnamed fields and closes it.
QStringList UnnamedFieldsOf(const std::function<DialogResult()>& run) {
    QStringList unnamed;
    QTimer::singleShot(0, [&unnamed] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        unnamed = UnnamedFields(*dialog);
        static_cast<QDialog*>(dialog)->reject();
    });
    run();
    return unnamed;
}

TEST(AccessibilityTest, EveryFieldHasAName) {
    WindowHarness h;
    EXPECT_EQ(UnnamedFields(h.window), QStringList());

    IrisSettingDialog iris;
    iris.calibrationHours = 5;
    iris.powerFactor = 1000;
    AxisListEditor cubes;
    IntensityAxisEditor increment;
    CaptureColumnChoice selection;
    selection.SetLists({10, 20}, {405, 488});
    EventRemarkEntry remark;
    const std::pair<const char*, std::function<DialogResult()>> dialogs[] = {
        {"iris", [&] { return RunIrisSettingDialog(iris, nullptr); }},
        {"filter cubes", [&] { return RunAxisListEditor(cubes, nullptr); }},
        {"increment", [&] { return RunIntensityAxisEditor(increment, nullptr); }},
        {"selection", [&] { return RunCaptureColumnChoice(selection, nullptr); }},
        {"remark", [&] { return RunEventRemarkEntry(remark, nullptr); }},
    };
    for (const auto& [name, run] : dialogs) {
        EXPECT_EQ(UnnamedFieldsOf(run), QStringList()) << name;
    }
}

TEST(AccessibilityTest, StatusPanesSayWhatTheyShow) {
    PaneStatusBar bar;
    QStringList names;
    for (QWidget* pane : bar.findChildren<QWidget*>()) {
        names << pane->accessibleName();
    }
    EXPECT_EQ(names, (QStringList{"Calibration", "Source hours", "Output power", "Intensity"}));
}

// The header bars' buttons are reached with Tab and pressed with Space, and say what a press
// does next.
TEST(AccessibilityTest, HeaderBarButtonsWorkFromTheKeyboard) {
    WindowHarness h;
    SectionToggle& source = h.window.SourceSectionToggle();
    SectionToggle& tabs = h.window.TabSectionToggle();
    EXPECT_EQ(source.accessibleName(), "Collapse the light-source section");
    EXPECT_EQ(tabs.accessibleName(), "Collapse the tab panel section");
    EXPECT_EQ(source.focusPolicy(), Qt::StrongFocus);

    source.setFocus();
    QTest::keyClick(&source, Qt::Key_Space);
    EXPECT_FALSE(h.panel.Layout().SourceSectionShown());
    EXPECT_EQ(source.accessibleName(), "Expand the light-source section");

    tabs.setFocus();
    QTest::keyClick(&tabs, Qt::Key_Space);
    EXPECT_FALSE(h.panel.Layout().TabSectionShown());
    EXPECT_EQ(tabs.accessibleName(), "Expand the tab panel section");
    // The lower bar moved up under the upper one, and its toggle with it.
    EXPECT_EQ(source.y(), 11);

    QTest::keyClick(&source, Qt::Key_Space);
    QTest::keyClick(&tabs, Qt::Key_Space);
    EXPECT_TRUE(h.panel.Layout().SourceSectionShown());
    EXPECT_TRUE(h.panel.Layout().TabSectionShown());
    EXPECT_EQ(source.y(), 203);
}

}  // namespace
}  // namespace varden::testing
