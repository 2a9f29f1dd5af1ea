/*
 * Builds the real window, its Qt shell and a ControlPanel on fake instruments, then attaches,
 * starts and shows them, for tests that click or grab the visible window. Members are initialized
 * in declaration order, so everything the panel takes a reference to exists before it. The
 * destructor detaches the controller before the panel, declared after the window, is destroyed.
 */
#pragma once

#include <QCoreApplication>

#include "core/app/control_panel.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/main_window.h"
#include "gui/qt_shell.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/fake_instruments.h"
#include "support/fake_library_loader.h"
#include "support/memory_profile_store.h"

namespace varden::testing {

// The real window and shell around a controller on fake instruments, started and shown.
struct WindowHarness {
    CallLog log;
    FakeInstruments fake{log};
    MainWindow window;
    QtShell shell{window};
    MemoryProfileStore profile{log};
    FakeClock clock{log};
    FakeLibraryLoader loader{log, fake};
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, window.TabPanel(),
                                               window.ButtonPanel(), window.StripChart()}};

    WindowHarness() {
        window.AttachController(&panel);
        panel.Start();
        window.show();
        QCoreApplication::processEvents();
    }
    ~WindowHarness() { window.DetachController(); }
    // Copying is deleted because the members refer to one another, and a copy would still point
    // into the original.
    WindowHarness(const WindowHarness&) = delete;
    WindowHarness& operator=(const WindowHarness&) = delete;
};

}  // namespace varden::testing
