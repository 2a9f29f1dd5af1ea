#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>

#include "core/controls/command_ids.h"
#include "facility/run_maker.h"
#include "gui/facility/facility_database_dialog.h"
#include "gui/facility/facility_history_window.h"
#include "gui/facility/facility_link.h"
#include "gui/facility/facility_profile.h"
#include "gui/message_answers.h"
#include "gui/window_harness.h"

namespace varden::testing {
namespace {

// A server that cannot be reached, at once: no socket in a folder that does not exist.
constexpr const char* kUnreachable = "host=/nonexistent dbname=facility";
constexpr int kNoRetry = 24 * 3600;
// How long the store or the database may take to answer on their threads before the test gives
// up: only a guard against a hang, as a busy machine under the sanitizers takes many times the
// usual.
constexpr int kAnswerLimitMs = 120000;

// Fills in the facility dialog once it is shown and presses OK.
void AnswerFacilityDialog(const QString& connection, const QString& microscope) {
    QTimer::singleShot(10, [connection, microscope] {
        auto* dialog = qobject_cast<FacilityDatabaseDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            AnswerFacilityDialog(connection, microscope);  // not shown yet
            return;
        }
        dialog->ConnectionField()->setText(connection);
        dialog->MicroscopeField()->setText(microscope);
        dialog->accept();
    });
}

// The panel's window with the facility link the program gives it, on a store holding one
// finished run.
struct FacilityHarness {
    WindowHarness h;
    StoreFiles files;
    std::unique_ptr<FacilityLink> link;

    FacilityHarness() {
        qunsetenv(kFacilityDbVariable);
        {
            MeasurementStore store;
            EXPECT_TRUE(store.Open(files.path, files.clock));
            RunMaker{store}.Capture(1363300000, 12.0);
        }
        // Tries at start and when kicked only: no retry comes within a test.
        link =
            std::make_unique<FacilityLink>(h.profile, files.clock, files.path, &h.window, kNoRetry);
        QObject::connect(link.get(), &FacilityLink::StatusChanged, &h.window,
                         &MainWindow::SetFacilityStatus);
        h.shell.AttachFacility(link.get());
    }
    ~FacilityHarness() { link.reset(); }

    void Choose(int command) { h.window.CommandAction(command)->trigger(); }

    // Waits for the status line to change until it holds `part`.
    bool StatusShows(const QString& part) {
        QSignalSpy changed(link.get(), &FacilityLink::StatusChanged);
        while (!h.window.FacilityStatus().contains(part)) {
            if (!changed.wait(kAnswerLimitMs)) {
                return false;
            }
        }
        return true;
    }
};

// "Facility Database..." keeps the connection (never its password) and the microscope in the
// profile and starts sending at once: the run waiting and why it cannot be sent are said on
// the status line; with no connection the line is empty again.
TEST(FacilityMenu, DatabaseDialogKeepsTheSettingAndTheStatusLineSaysWhatWaits) {
    FacilityHarness f;
    EXPECT_EQ(f.h.window.CommandAction(kCmdFacilityDatabase)->text(), "Facility Database...");
    EXPECT_TRUE(f.h.window.FacilityStatus().isEmpty());

    AnswerFacilityDialog(QString(kUnreachable) + " password=secret", "scope-9");
    QString told;
    AnswerNextMessage(QMessageBox::Ok, told);
    f.Choose(kCmdFacilityDatabase);
    EXPECT_TRUE(told.contains("~/.pgpass")) << told.toStdString();
    const FacilitySettings saved = ReadFacilitySettings(f.h.profile);
    EXPECT_EQ(saved.connection, "dbname=facility host=/nonexistent");
    EXPECT_EQ(saved.microscope, "scope-9");
    EXPECT_EQ(f.link->InUse().connection, saved.connection);

    ASSERT_TRUE(f.StatusShows("Facility: 1 run waiting"));
    EXPECT_TRUE(f.h.window.FacilityStatus().contains("Facility database not used: "))
        << f.h.window.FacilityStatus().toStdString();
    EXPECT_TRUE(f.h.window.findChild<QLabel*>("facilityStatus")->isVisible());
    // A run finished while the database is away is counted at once, not at the next retry.
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(f.files.path, f.files.clock));
        RunMaker{store}.Capture(1363400000, 12.0);
    }
    f.link->RunEnded();
    ASSERT_TRUE(f.StatusShows("Facility: 2 runs waiting"));

    AnswerFacilityDialog("", "scope-9");
    f.Choose(kCmdFacilityDatabase);
    EXPECT_EQ(ReadFacilitySettings(f.h.profile).connection, "");
    EXPECT_TRUE(f.h.window.FacilityStatus().isEmpty());
}

// "Facility History..." opens the history of this computer's store, also while the facility
// database cannot be reached, and says so.
TEST(FacilityMenu, HistoryOpensOnTheLocalStore) {
    FacilityHarness f;
    EXPECT_EQ(f.h.window.CommandAction(kCmdFacilityHistory)->text(), "Facility History...");
    f.Choose(kCmdFacilityHistory);
    FacilityHistoryWindow* history = f.link->HistoryWindow();
    ASSERT_NE(history, nullptr);
    QSignalSpy loaded(history, &FacilityHistoryWindow::Loaded);
    ASSERT_TRUE(loaded.wait(kAnswerLimitMs));
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->GroupCount(), 1);
    EXPECT_EQ(history->Note(), "This computer's runs (no facility database is set).");

    WriteFacilitySettings(f.h.profile, FacilitySettings{kUnreachable, "scope-9"});
    f.Choose(kCmdFacilityHistory);
    EXPECT_EQ(f.link->HistoryWindow(), history);
    ASSERT_TRUE(loaded.wait(kAnswerLimitMs));
    EXPECT_EQ(history->GroupCount(), 1);
    EXPECT_TRUE(history->Note().startsWith("This computer's runs only: "))
        << history->Note().toStdString();
}

}  // namespace
}  // namespace varden::testing
