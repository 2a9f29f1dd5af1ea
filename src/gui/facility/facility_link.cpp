/*
 * Ties the facility settings in the profile to a FacilitySync sender and turns its reports into
 * the status text. Restart is where a sender is made: it bumps generation_ and hands any old
 * sender to a retiring thread. It then resets the status and starts a new sender only when the
 * settings in use carry a connection. Reports come back as queued calls on this object's thread,
 * where stale generations are dropped. The destructor ends the sender, then joins every retiring
 * thread.
 */
#include "gui/facility/facility_link.h"

#include <QMessageBox>
#include <QWidget>

#include "gui/facility/facility_database_dialog.h"
#include "gui/facility/facility_history_window.h"
#include "gui/facility/facility_profile.h"

namespace varden {

FacilityLink::FacilityLink(ProfileStore& profile, Clock& clock, std::string storePath,
                           QWidget* window, int retrySeconds)
    : profile_(profile),
      clock_(clock),
      storePath_(std::move(storePath)),
      window_(window),
      retrySeconds_(retrySeconds) {
    Restart();
}

FacilityLink::~FacilityLink() {
    // The sender ends after the batch under way; its reports to this object stop with it.
    sync_.reset();
    // Each retiring thread owns a replaced sender; a std::thread still joinable when destroyed
    // terminates the program, so all are joined.
    for (std::thread& retiring : retiring_) {
        retiring.join();
    }
    // history_ is a QPointer: if the window went with its parent, it reads null and this delete
    // does nothing.
    delete history_;
}

void FacilityLink::RunEnded() {
    if (sync_) {
        sync_->Kick();
    }
}

FacilitySettings FacilityLink::InUse() const {
    FacilitySettings settings = ReadFacilitySettings(profile_);
    settings.connection = ChooseFacilityConnection("", settings.connection);
    return settings;
}

void FacilityLink::OpenDatabaseDialog() {
    FacilityDatabaseDialog dialog(ReadFacilitySettings(profile_), window_);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    FacilitySettings settings = dialog.Settings();
    bool hadPassword = false;
    // Stripped here to learn whether there was a password; WriteFacilitySettings strips again on
    // its own.
    settings.connection = ConnectionWithoutPassword(settings.connection, hadPassword);
    WriteFacilitySettings(profile_, settings);
    if (hadPassword) {
        QMessageBox::information(
            window_, tr("Facility Database"),
            tr("The password was left out of the connection: the panel never keeps one. Put it "
               "in ~/.pgpass or the service file, where libpq finds it."));
    }
    // Puts the accepted settings to use at once, replacing the sender of the old ones.
    Restart();
}

void FacilityLink::OpenHistoryWindow() {
    if (history_ == nullptr) {
        // Made once, parented to window_, then reused; Load runs on every open with the settings
        // in use then.
        history_ = new FacilityHistoryWindow(window_);
        history_->resize(900, 640);
    }
    history_->Load(storePath_, InUse(), clock_);
    history_->show();
    history_->raise();
    history_->activateWindow();
}

FacilityHistoryWindow* FacilityLink::HistoryWindow() const {
    return history_;
}

void FacilityLink::Restart() {
    // Bumped first, so every report already queued from the old sender fails the check below.
    ++generation_;
    if (sync_) {
        // Ending it waits for the push under way: not on this thread.
        retiring_.emplace_back([old = std::move(sync_)]() mutable { old.reset(); });
    }
    // Drops the old sender's problem text before the new one reports.
    Take(FacilitySync::Report{});
    const FacilitySettings settings = InUse();
    if (settings.connection.empty()) {
        return;
    }
    // Copied into the callback, which runs on the sender's thread; it is compared with generation_
    // only back on this object's thread.
    const int generation = generation_;
    sync_ = std::make_unique<FacilitySync>(
        storePath_, settings, clock_,
        [this, generation](const FacilitySync::Report& report) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, report] {
                    if (generation == generation_) {
                        Take(report);
                    }
                },
                Qt::QueuedConnection);
        },
        retrySeconds_);
}

void FacilityLink::Take(const FacilitySync::Report& report) {
    QString text = QString::fromStdString(FacilityWaitingText(report.waiting));
    if (!report.problem.empty()) {
        // Said in the line for as long as it lasts, not in a box at every retry; the panel
        // goes on with its store.
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                tr("Facility database not used: %1").arg(QString::fromStdString(report.problem));
    }
    // A retry that repeats the same report emits nothing.
    if (text != status_) {
        status_ = text;
        Q_EMIT StatusChanged(status_);
    }
}

}  // namespace varden
