#include "gui/cli/unattended_run.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "core/app/control_panel.h"
#include "core/drivers/system_library_loader.h"
#include "core/platform/system_clock.h"
#include "facility/facility_settings.h"
#include "facility/send_before_end.h"
#include "gui/cli/exit_status.h"
#include "gui/cli/unattended_jobs.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/facility/facility_profile.h"
#include "gui/facility/microscope_choice.h"
#include "gui/main_window.h"
#include "gui/qsettings_profile_store.h"
#include "gui/qt_shell.h"
#include "gui/store/panel_store.h"
#include "gui/store/recovery_offer.h"
#include "gui/termination_signals.h"

namespace varden {

namespace {

// How often the job looks at the panel; the panel's own poll runs on its timer meanwhile.
constexpr int kJobCheckMs = 100;
// How long the end of a run waits for the facility database.
constexpr std::chrono::seconds kSendLimit{10};

// The run that ended goes to the facility database before the program ends, as the window
// sends it; a database that cannot be reached leaves it waiting and changes no exit status.
void SendEndedRun(const UnattendedRequest& request, ProfileStore& profile, PanelStore& store,
                  Clock& clock) {
    const std::string connection = ChooseFacilityConnection(
        request.connection.toStdString(), ReadFacilitySettings(profile).connection);
    StoreJournal* journal = store.Store();
    if (connection.empty() || journal == nullptr) {
        return;
    }
    journal->Flush();
    const std::string named = request.microscope.isEmpty()
                                  ? ReadFacilitySettings(profile).microscope
                                  : request.microscope.toStdString();
    const PushOutcome outcome =
        SendBeforeEnd(connection, store.Path(), MicroscopeName(named), clock, kSendLimit);
    if (outcome.pushed > 0) {
        std::fprintf(stderr, "Sent %s to the facility database.\n",
                     CountText(outcome.pushed, "run").c_str());
    }
    for (const SetAsideRun& run : outcome.setAside) {
        std::fprintf(stderr, "Facility: run %s set aside, not sent: %s\n", run.uuid.c_str(),
                     run.why.c_str());
    }
    if (outcome.waiting > 0) {
        std::fprintf(stderr, "%s\n", FacilityWaitingText(outcome.waiting).c_str());
        if (!outcome.problem.empty()) {
            std::fprintf(stderr, "The facility database cannot be used: %s\n",
                         outcome.problem.c_str());
        }
    }
}

}  // namespace

int RunUnattended(const UnattendedRequest& request) {
    MainWindow window;  // never shown: its controls are pressed as an operator would
    QtShell windowShell(window);
    UnattendedShell shell(windowShell);
    QSettingsProfileStore profile;
    SystemClock clock;
    SystemLibraryLoader loader;
    ProgressLine progress(stderr);
    // What is measured is kept in the store as it is taken, as in the window.
    PanelStore store(clock);
    if (!store.Notice().empty()) {
        std::fprintf(stderr, "%s\n", store.Notice().c_str());
    }
    if (store.Usable()) {
        CloseUnfinishedRuns(store.Path(), clock);
    }
    // The run is stamped with its microscope as it starts.
    MicroscopeChoice microscope(profile, request.microscope.toStdString());
    if (StoreJournal* journal = store.Store()) {
        journal->OnRunBegins([&microscope](RunInfo& info) { microscope.Stamp(info); });
    }

    int status = kExitSuccess;
    {
        ControlPanel panel(ControlPanelEnvironment{shell, profile, clock, loader, window.TabPanel(),
                                                   window.ButtonPanel(), window.StripChart()});
        panel.SetJournal(store.Journal());
        window.AttachController(&panel);
        const std::unique_ptr<UnattendedJob> job = MakeUnattendedJob(
            UnattendedContext{panel.Parts(), window, shell, clock, progress, stderr}, request);

        panel.Start();
        if (shell.CloseRequested()) {
            window.DetachController();
            return kExitNotBound;
        }

        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (const std::optional<int> ended = job->AfterTick()) {
                check.stop();
                QCoreApplication::exit(*ended);
            }
        });
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::TerminationRequested, [&] {
            check.stop();
            QCoreApplication::exit(job->Interrupt());
        });
        check.start(kJobCheckMs);
        status = QCoreApplication::exec();
        window.DetachController();
    }  // the controller's destruction hands the light sources back to their front panels
    progress.Finish();
    SendEndedRun(request, profile, store, clock);
    return status;
}

}  // namespace varden
