#pragma once

// The real window, shell and controller on the simulated bench: the program's own library
// loader on the bench's driver libraries, and poll ticks run one by one on a fake clock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <string>
#include <vector>

#include "core/app/control_panel.h"
#include "core/drivers/linux_library_loader.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/main_window.h"
#include "gui/message_answers.h"
#include "gui/qt_shell.h"
#include "sim/bench_control.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/memory_profile_store.h"

namespace varden::testing {

// The program's parts around the bench. The poll timer is stopped so that the test runs the
// ticks itself.
struct BenchPanel {
    CallLog log;
    MainWindow window;
    QtShell shell{window};
    MemoryProfileStore profile{log};
    FakeClock clock{log};
    LinuxLibraryLoader loader{std::vector<std::string>{VARDEN_BIN_DIR}};
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, window.TabPanel(),
                                               window.ButtonPanel(), window.StripChart()}};

    BenchPanel() {
        window.AttachController(&panel);
        panel.Start();
        window.PollTimer().stop();
        window.show();
        QCoreApplication::processEvents();
    }
    ~BenchPanel() { window.DetachController(); }
    BenchPanel(const BenchPanel&) = delete;
    BenchPanel& operator=(const BenchPanel&) = delete;

    void Ticks(int count) {
        for (int i = 0; i < count; ++i) {
            clock.milliseconds += 100;
            clock.now += clock.milliseconds / 1000;
            clock.milliseconds %= 1000;
            panel.Parts().Poll().Tick();
        }
        QCoreApplication::processEvents();
    }

    template <typename Widget>
    Widget* Find(const char* name) {
        auto* widget = window.ButtonPanel().findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static double Led(const char* name, unsigned short unit = 0) {
        return Get(BENCH_LED, unit, name);
    }
    static double Lamp(const char* name) { return Get(BENCH_LAMP, 0, name); }
    static double Get(int family, unsigned short unit, const char* name) {
        double value = -1.0;
        EXPECT_EQ(bench_get(family, unit, name, &value), 1) << name;
        return value;
    }
};

}  // namespace varden::testing
