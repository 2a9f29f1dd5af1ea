#include "gui/dialogs/about_box_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/app/about_box.h"
#include "core/app/program_version.h"
#include "core/controls/command_ids.h"
#include "gui/window_harness.h"

namespace varden::testing {
namespace {

TEST(AboutBoxViewTest, ShowsTheModelAndClosesWithOkEscapeOrTheCloseBox) {
    AboutBox model;
    model.detail = "second line";
    const std::function<void(AboutBoxView&)> closers[] = {
        [](AboutBoxView& view) {
            view.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        },
        [](AboutBoxView& view) { QTest::keyClick(&view, Qt::Key_Escape); },
        [](AboutBoxView& view) { view.close(); },
    };
    for (const auto& close : closers) {
        AboutBoxView view(model, nullptr);
        view.show();
        EXPECT_EQ(view.windowTitle(), "About Orvane Control Panel");
        EXPECT_EQ(view.findChild<QLabel*>("title")->text(), "Orvane Control Panel");
        EXPECT_EQ(view.findChild<QLabel*>("version")->text(),
                  QStringLiteral("Version ") + QString::fromUtf8(ProgramVersion()));
        EXPECT_EQ(view.findChild<QLabel*>("detail")->text(), "second line");
        close(view);
        EXPECT_FALSE(view.isVisible());
    }
}

// Help holds one About entry, the menu command, and it opens the box; the system command of
// the same box still reaches it for a window system that sends it.
TEST(AboutBoxViewTest, HelpHoldsOneAboutEntryThatOpensTheBox) {
    WindowHarness h;
    QMenu* help = h.window.MenuBar().actions().last()->menu();
    QList<QAction*> abouts;
    for (QAction* action : help->actions()) {
        if (action->text().contains(QStringLiteral("About"))) {
            abouts << action;
        }
    }
    ASSERT_EQ(abouts.size(), 1);
    EXPECT_EQ(abouts.front(), h.window.CommandAction(kCmdAbout));
    const std::function<void()> openers[] = {
        [&] { abouts.front()->trigger(); },
        [&] { h.panel.OnSystemMenuCommand(kSysCmdAbout); },
    };
    for (const auto& open : openers) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<AboutBoxView*>(QApplication::activeModalWidget());
            opened = box != nullptr;
            if (box != nullptr) {
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        open();
        EXPECT_TRUE(opened);
    }
}

}  // namespace
}  // namespace varden::testing
