/*
 * Checks the main window built by WindowHarness: its menus and which commands start enabled, the
 * status bar and panel geometry, and the facility status kept to one line with the full text in
 * its tooltip. It also checks each way of closing. Enter and Escape leave the window open. The
 * close box and Exit ask before an unsaved record is lost, while termination closes without asking
 * once the record has been written to a folder. Message boxes are answered through
 * AnswerNextMessage or through a timer that acts on the active modal widget.
 */
#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/controls/command_ids.h"
#include "gui/client_area.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/message_answers.h"
#include "gui/pane_status_bar.h"
#include "gui/window_harness.h"

namespace varden::testing {
namespace {

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        // A separator is shown as "-", so the order of the menu can be compared as a plain list of
        // texts.
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return texts;
}

TEST(MainWindowTest, MenuBarHoldsEveryCommandGreyedAfterStart) {
    WindowHarness h;
    QStringList tops;
    for (QAction* action : h.window.MenuBar().actions()) {
        tops << action->text();
    }
    EXPECT_EQ(tops,
              (QStringList{"&File", "&Data Log", "Power &SnapShot", "Power &Meter", "&Help"}));
    EXPECT_EQ(h.window.CommandAction(kCmdDownloadDataLog)->text(), "Download Irvel STORE Data Log");
    EXPECT_FALSE(h.window.CommandAction(kCmdAutoCapture)->isEnabled());
    EXPECT_FALSE(h.window.CommandAction(kCmdSaveStabilityGraphDataAs)->isEnabled());
    EXPECT_TRUE(h.window.CommandAction(kCmdExit)->isEnabled());
    EXPECT_TRUE(h.window.CommandAction(kCmdAbout)->isEnabled());
    // The last top-level entry is Help.
    QMenu* help = h.window.MenuBar().actions().last()->menu();
    // One About entry: the system menu's own would open the same box a second time.
    EXPECT_EQ(MenuTexts(help), (QStringList{"About", "Orvane ovata Properties..."}));
    EXPECT_EQ(h.window.windowTitle(), "Orvane Control Panel");
}

TEST(MainWindowTest, StatusBarRunsAlongTheBottomWithItsStartTexts) {
    WindowHarness h;
    PaneStatusBar& bar = h.window.StatusBar();
    EXPECT_TRUE(bar.isVisible());
    // QRect::bottom() is top + height - 1, so adding 1 checks that the bar ends at the client's
    // last row.
    EXPECT_EQ(bar.geometry().bottom() + 1, h.window.Client().height());
    EXPECT_EQ(bar.width(), h.window.Client().width());
    EXPECT_EQ(bar.PaneText(0), "Not Calibrated");
    EXPECT_EQ(bar.PaneText(1), "0 hrs");
    EXPECT_EQ(bar.PaneText(3), "0%");
    EXPECT_EQ(h.window.Client().width(), 370);
    EXPECT_EQ(h.window.ButtonPanel().geometry(), QRect(0, 212, 370, 81));
    EXPECT_EQ(h.window.TabPanel().geometry(), QRect(7, 12, 354, 190));
}

// A database library's message runs to several long lines; the facility line keeps to one line
// of the panel's width, so the window grows by that one line only, and tells the rest in its
// tooltip.
TEST(MainWindowTest, FacilityLineKeepsToOneLineWithTheWholeTextInItsTooltip) {
    WindowHarness h;
    auto* line = h.window.findChild<QLabel*>(QStringLiteral("facilityStatus"));
    ASSERT_NE(line, nullptr);
    h.window.SetFacilityStatus(QStringLiteral("Facility: 1 run waiting"));
    // Processing events lets the layout settle before the size is read.
    QCoreApplication::processEvents();
    const QSize shortSize = h.window.size();

    const QString whole = QStringLiteral(
        "Facility: 2 runs waiting\nFacility database not used: connection to server on socket "
        "\"/nonexistent/.s.PGSQL.5432\" failed: No such file or directory\n\tIs the server "
        "running locally and accepting connections on that socket?\n");
    h.window.SetFacilityStatus(whole);
    QCoreApplication::processEvents();
    // The size is unchanged from the one-line status, so the several-line text added no height.
    // Its first line is joined to the rest with an em dash and fits within the client width.
    EXPECT_EQ(h.window.size(), shortSize);
    EXPECT_FALSE(line->text().contains(QLatin1Char('\n')));
    EXPECT_TRUE(line->text().startsWith(QStringLiteral("Facility: 2 runs waiting \u2014 ")))
        << line->text().toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), h.window.Client().width());
    EXPECT_EQ(line->toolTip(), whole);
    EXPECT_EQ(h.window.FacilityStatus(), whole);
}

TEST(MainWindowTest, EnterAndEscapeLeaveItOpenCloseEndsIt) {
    WindowHarness h;
    QTest::keyClick(&h.window, Qt::Key_Return);
    QTest::keyClick(&h.window, Qt::Key_Escape);
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_FALSE(h.panel.Ended());

    h.window.close();
    EXPECT_FALSE(h.window.isVisible());
    EXPECT_TRUE(h.panel.Ended());
}

TEST(MainWindowTest, CloseBoxAsksBeforeAnUnsavedRecordIsLost) {
    WindowHarness h;
    // A record with one sample, marked as unsaved, forces the close box to ask.
    h.panel.Parts().Recorder().RecordForTesting().Create();
    h.panel.Parts().Recorder().RecordForTesting().samples.Append(StabilitySample{10, 0.5});
    h.panel.Parts().Recorder().SetUnsavedForTesting(true);

    QString question;
    AnswerNextMessage(QMessageBox::Cancel, question);
    h.window.close();
    EXPECT_EQ(question,
              "The stability record has not been saved. Do you want to save it before "
              "closing?");
    EXPECT_TRUE(h.window.isVisible());
    EXPECT_FALSE(h.panel.Ended());

    AnswerNextMessage(QMessageBox::No, question);
    // After the Cancel, the answer No lets Exit close without saving. Exit closes only through the
    // event loop, hence processEvents.
    h.window.CommandAction(kCmdExit)->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.panel.Ended());
    EXPECT_FALSE(h.window.isVisible());
}

TEST(MainWindowTest, TerminationClosesWithoutAQuestionOnceTheRecordIsWrittenAside) {
    WindowHarness h;
    h.panel.Parts().Recorder().RecordForTesting().Create();
    h.panel.Parts().Recorder().RecordForTesting().samples.Append(StabilitySample{10, 0.5});
    h.panel.Parts().Recorder().SetUnsavedForTesting(true);
    // The folder name carries the process id, and the folder is cleared first, so that exactly one
    // file can be counted.
    const QString folder = QDir::temp().filePath(
        QStringLiteral("varden_termination_%1").arg(QCoreApplication::applicationPid()));
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));

    // The record is written to the folder before termination begins, so that closing needs no
    // question.
    const std::string report = h.panel.SaveUnsavedOnTermination(folder.toStdString());
    h.shell.BeginTermination();
    QCoreApplication::processEvents();

    EXPECT_TRUE(h.panel.Ended());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << report;
    QDir(folder).removeRecursively();
}

// Escape itself never closes the panel, but a held Escape, or one whose release went to
// another window, must not hold back any other way of closing.
TEST(MainWindowTest, OnlyTheEscapeKeysOwnCloseRequestIsRefused) {
    struct Case {
        const char* how;
        std::function<void(WindowHarness&)> close;
    };
    const Case cases[] = {
        {"close box", [](WindowHarness& h) { h.window.close(); }},
        {"Exit",
         [](WindowHarness& h) {
             h.window.CommandAction(kCmdExit)->trigger();
             QCoreApplication::processEvents();
         }},
        {"termination",
         [](WindowHarness& h) {
             h.shell.BeginTermination();
             QCoreApplication::processEvents();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        WindowHarness h;
        // keyPress without keyRelease leaves Escape held down. Each way of closing must still end
        // the panel.
        QTest::keyPress(&h.window, Qt::Key_Escape);  // held, its release never comes
        EXPECT_TRUE(h.window.isVisible());
        c.close(h);
        EXPECT_TRUE(h.panel.Ended());
        EXPECT_FALSE(h.window.isVisible());
    }
}

// A hurried Enter on a question that switches something off or throws something away
// answers No.
TEST(MainWindowTest, EnterAnswersNoToADestructiveQuestion) {
    WindowHarness h;
    QString caption;
    int width = 0;
    int captionWidth = 0;
    // The timer fires inside the message box's modal loop, records its caption and width, and
    // presses Return. That Return must give the answer No.
    QTimer::singleShot(10, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        width = box->width();
        captionWidth = box->fontMetrics().horizontalAdvance(caption);
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(h.shell.ShowMessage("Do you want to turn off the lamp?", "Lamp Off Confirmation",
                                  MessageButtons::YesNo),
              MessageAnswer::No);
    EXPECT_EQ(caption, "Lamp Off Confirmation");
    // The width must exceed the caption's width by more than 60 pixels, or the caption would be
    // cut.
    EXPECT_GT(width, captionWidth + 60) << "the caption would be cut";
}

TEST(MainWindowTest, ExitCommandClosesThroughTheEventLoop) {
    WindowHarness h;
    h.window.CommandAction(kCmdExit)->trigger();
    // Right after the trigger the window is still open. It closes only once events are processed.
    EXPECT_TRUE(h.window.isVisible());
    QCoreApplication::processEvents();
    EXPECT_TRUE(h.panel.Ended());
    EXPECT_FALSE(h.window.isVisible());
}

TEST(MainWindowTest, TimerTicksTheController) {
    WindowHarness h;
    // The log is cleared so that only polls from the timer are counted. With a 100 ms interval,
    // two calls are awaited for up to 10 seconds.
    h.log.Clear();
    EXPECT_TRUE(h.window.PollTimer().isActive());
    EXPECT_EQ(h.window.PollTimer().interval(), 100);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return h.log.Count("lamp.GetNumDevicesConnected()") >= 2; }, 10000));
}

}  // namespace
}  // namespace varden::testing
