// Alt and a letter must have one meaning wherever the operator is: a letter used twice makes
// Qt move between the two instead of acting, or act on the instrument instead of a menu.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>

#include "gui/controls/tab_panel_widget.h"
#include "gui/window_harness.h"

namespace varden::testing {
namespace {

// Letter → where it is used, for everything visible in the window.
std::multimap<QString, QString> VisibleMnemonics(MainWindow& window) {
    std::multimap<QString, QString> used;
    auto note = [&used](const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty()) {
            used.emplace(key.toString(), text);
        }
    };
    for (QAction* menu : window.MenuBar().actions()) {
        note(menu->text());
    }
    QTabBar* tabs = window.TabPanel().tabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        note(tabs->tabText(i));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            note(button->text());
        }
    }
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isVisible() && label->buddy() != nullptr) {
            note(label->text());
        }
    }
    return used;
}

TEST(MnemonicsTest, EveryLetterHasOneMeaningOnEveryPage) {
    WindowHarness h;
    for (int page = 0; page < h.window.TabPanel().count(); ++page) {
        h.window.TabPanel().setTabEnabled(page, true);
        h.window.TabPanel().setCurrentIndex(page);
        const auto used = VisibleMnemonics(h.window);
        for (auto it = used.begin(); it != used.end(); it = used.upper_bound(it->first)) {
            if (used.count(it->first) > 1) {
                QStringList texts;
                for (auto [at, end] = used.equal_range(it->first); at != end; ++at) {
                    texts << at->second;
                }
                ADD_FAILURE() << "page " << page << ": " << it->first.toStdString() << " in "
                              << texts.join(QStringLiteral(", ")).toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace varden::testing
