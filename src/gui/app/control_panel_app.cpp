#include "gui/app/control_panel_app.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <cstdio>

#include "core/app/control_panel.h"
#include "core/drivers/linux_library_loader.h"
#include "core/platform/system_clock.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/main_window.h"
#include "gui/qsettings_profile_store.h"
#include "gui/qt_shell.h"
#include "gui/termination_signals.h"

namespace varden {

namespace {

// Nobody is there to answer a question when the program is told to end: an unsaved stability
// record goes beside the profile, and the terminal says where.
void SaveUnsavedRecordOnTermination(ControlPanel& controller) {
    const QString folder = QFileInfo(QSettings().fileName()).absolutePath();
    QDir().mkpath(folder);
    const std::string report = controller.SaveUnsavedOnTermination(folder.toStdString());
    if (!report.empty()) {
        std::fprintf(stderr, "%s\n", report.c_str());
    }
}

}  // namespace

int RunControlPanelApp(int argc, char** argv) {
    QApplication app(argc, argv);
    // The profile lives under "Osterlin", in a part named after the program file.
    QCoreApplication::setOrganizationName(QStringLiteral("Osterlin"));
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());

    MainWindow window;
    QtShell shell(window);
    QSettingsProfileStore profile;
    SystemClock clock;
    LinuxLibraryLoader loader;
    {
        ControlPanel controller(
            ControlPanelEnvironment{shell, profile, clock, loader, window.TabPanel(),
                                    window.ButtonPanel(), window.StripChart()});
        window.AttachController(&controller);
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::TerminationRequested, &window,
                         [&shell, &controller] {
                             SaveUnsavedRecordOnTermination(controller);
                             shell.BeginTermination();
                         });

        controller.OnInitDialog();
        window.exec();

        window.DetachController();
    }  // the controller's destruction releases the light sources
    return 0;
}

}  // namespace varden
