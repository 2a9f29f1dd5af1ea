#include "gui/app/control_panel_app.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "core/app/control_panel.h"
#include "core/app/program_version.h"
#include "core/controls/command_ids.h"
#include "core/drivers/system_library_loader.h"
#include "core/platform/system_clock.h"
#include "gui/app/runtime_folder.h"
#include "gui/bench/simulated_bench_menu.h"
#include "gui/cli/command_line.h"
#include "gui/cli/facility_command.h"
#include "gui/cli/recover_command.h"
#include "gui/cli/unattended_run.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/facility/facility_link.h"
#include "gui/facility/microscope_choice.h"
#include "gui/facility/microscope_line.h"
#include "gui/instance_lock.h"
#include "gui/main_window.h"
#include "gui/pane_status_bar.h"
#include "gui/profile_folder.h"
#include "gui/qsettings_profile_store.h"
#include "gui/qt_shell.h"
#include "gui/store/measurement_store_window.h"
#include "gui/store/panel_store.h"
#include "gui/store/recovery_offer.h"
#include "gui/store_location.h"
#include "gui/termination_signals.h"

namespace varden {

namespace {

// Nobody is there to answer a question when the program is told to end: an unsaved stability
// record goes beside the profile, and the terminal says where.
void SaveUnsavedRecordOnTermination(ControlPanel& controller) {
    const QString folder = ProfileFolder();
    QDir().mkpath(folder);
    const std::string report = controller.SaveUnsavedOnTermination(folder.toStdString());
    if (!report.empty()) {
        std::fprintf(stderr, "%s\n", report.c_str());
    }
}

QStringList ArgumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// A mode, help or version: no window, so no display is needed.
int RunCommandLine() {
    const CommandLineOutcome outcome = ReadCommandLine(QCoreApplication::arguments());
    // The store and the facility database only: no instrument, so no lock to take.
    if (outcome.facility) {
        return RunFacilityCommand(*outcome.facility);
    }
    if (outcome.request) {
        // Taken before the driver libraries are bound, as the window takes it.
        InstanceLock lock;
        if (!lock.TryLock()) {
            std::fprintf(stderr, "%s\n", InstanceLock::kAlreadyRunning);
            return InstanceLock::kAlreadyRunningStatus;
        }
        return outcome.request->mode == UnattendedMode::Recover ? RunRecover(*outcome.request)
                                                                : RunUnattended(*outcome.request);
    }
    std::fputs(outcome.text.toLocal8Bit().constData(), outcome.textIsError ? stderr : stdout);
    if (!outcome.text.endsWith(QLatin1Char('\n'))) {
        std::fputc('\n', outcome.textIsError ? stderr : stdout);
    }
    return outcome.exitStatus;
}

// Another panel drives the instruments: say so, touching none of them, and end.
int RefuseSecondStart(TerminationSignals& termination) {
    MainWindow window;
    QtShell shell(window);
    QObject::connect(&termination, &TerminationSignals::TerminationRequested, &window,
                     [&shell] { shell.BeginTermination(); });
    shell.ShowMessage(InstanceLock::kAlreadyRunning, "Varden Control Panel", MessageButtons::Ok);
    return InstanceLock::kAlreadyRunningStatus;
}

}  // namespace

int RunControlPanelApp(int argc, char** argv) {
    const bool commandLine = AsksForCommandLine(ArgumentsOf(argc, argv));
    if (commandLine) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        ProvideRuntimeFolder();
    }
    QApplication app(argc, argv);
    // The profile lives under "Osterlin", in a part named after the program file.
    QCoreApplication::setOrganizationName(QStringLiteral("Osterlin"));
    QCoreApplication::setApplicationName(
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QCoreApplication::setApplicationVersion(QString::fromUtf8(ProgramVersion()));
    if (commandLine) {
        return RunCommandLine();
    }

    // Caught from here on: a SIGTERM while the window is still being set up waits in the
    // notifier's pipe and closes the window normally once it runs, instead of killing the
    // program before it has released the light sources.
    TerminationSignals termination;

    // Taken before the driver libraries are bound, held until the program ends.
    InstanceLock lock;
    if (!lock.TryLock()) {
        return RefuseSecondStart(termination);
    }

    MainWindow window;
    QtShell shell(window);
    QSettingsProfileStore profile;
    SystemClock clock;
    SystemLibraryLoader loader;
    // Every measurement goes to the store as it is taken. Opened before the facility sender
    // starts, so that the two never set up a new store file at the same moment.
    PanelStore store(clock);
    // Sends the store's runs to the facility database in the background while the panel runs;
    // each finished run (closed or exported) at once.
    FacilityLink facility(profile, clock, MeasurementStorePath().toStdString(), &window);
    QObject::connect(&facility, &FacilityLink::StatusChanged, &window,
                     &MainWindow::SetFacilityStatus);
    shell.AttachFacility(&facility);
    // Each run is stamped as it starts with the microscope it is taken on.
    MicroscopeChoice microscope(profile);
    if (StoreJournal* journal = store.Store()) {
        journal->OnRunEnded([&facility](int64_t, RunState) { facility.RunEnded(); });
        journal->OnRunBegins([&microscope](RunInfo& info) { microscope.Stamp(info); });
    }
    {
        ControlPanel controller(ControlPanelEnvironment{shell, profile, clock, loader,
                                                        window.TabPanel(), window.ButtonPanel(),
                                                        window.StripChart()});
        controller.SetJournal(store.Journal());
        window.AttachController(&controller);
        window.AddLineBelowPanel(new MicroscopeLine(microscope, [&controller] {
            return MicroscopeLine::ConnectedSource(controller.Parts().Sources());
        }));
        QObject::connect(&termination, &TerminationSignals::TerminationRequested, &window,
                         [&shell, &controller] {
                             SaveUnsavedRecordOnTermination(controller);
                             shell.BeginTermination();
                         });

        // The store's window is the face's own: the controller has nothing to do with it.
        QObject::connect(window.CommandAction(kCmdMeasurementStore), &QAction::triggered, &window,
                         [&] {
                             MeasurementStoreWindow storeWindow(store.Path(), clock, &window);
                             storeWindow.exec();
                         });
        controller.Start();
        OfferSimulatedBench(window, controller.Parts().Drivers());
        // Once the window is up: what became of the store, then what it kept unsaved.
        QTimer::singleShot(0, &window, [&] {
            if (!store.Notice().empty()) {
                window.StatusBar().ShowNotice(QString::fromStdString(store.StatusNotice()));
                shell.ShowMessage(store.Notice(), "Varden Control Panel", MessageButtons::Ok);
            }
            if (store.Usable()) {
                OfferUnfinishedRuns(controller.Parts(), shell, store.Path(), clock);
                // What the offer closed is sent now rather than at the next retry.
                facility.RunEnded();
            }
        });
        // A store that stops taking writes (a full disk) is told once; the panel goes on in
        // memory, its records whole.
        QTimer storeWatch;
        QObject::connect(&storeWatch, &QTimer::timeout, &window, [&] {
            if (store.Store() != nullptr && !store.Store()->Healthy()) {
                storeWatch.stop();
                window.StatusBar().ShowNotice(
                    QStringLiteral("Not kept on disk: recording in memory only"));
                shell.ShowMessage(store.Store()->Problem() +
                                      " Measurements are kept in memory only until they are "
                                      "saved to a file.",
                                  "Varden Control Panel", MessageButtons::Ok);
            }
        });
        storeWatch.start(5000);
        window.exec();

        window.DetachController();
    }  // the controller's destruction releases the light sources
    return 0;
}

}  // namespace varden
