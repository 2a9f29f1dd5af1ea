#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/clock.h"
#include "core/platform/profile_store.h"
#include "facility/facility_settings.h"
#include "facility/facility_sync.h"

class QWidget;

namespace varden {

class FacilityHistoryWindow;

// The running panel's side of the facility database: the settings kept in the profile, the
// background sending of the store's finished runs, the status line's text, and the two windows
// of the File menu. No database work runs on the user interface's thread: sending happens on
// FacilitySync's thread, and a replaced sender is ended on a thread of its own.
class FacilityLink : public QObject {
    Q_OBJECT

  public:
    // `storePath`: the measurement store's file. `window`: the owner of the dialog and the
    // history window. Starts sending at once when a connection is set.
    FacilityLink(ProfileStore& profile, Clock& clock, std::string storePath, QWidget* window,
                 int retrySeconds = 30);
    ~FacilityLink() override;
    FacilityLink(const FacilityLink&) = delete;
    FacilityLink& operator=(const FacilityLink&) = delete;

    // A run has ended in the store: it is sent now rather than at the next retry.
    void RunEnded();

    // "Facility Database...": the settings, saved and put to use when accepted.
    void OpenDatabaseDialog();
    // "Facility History...": the window, (re)reading the history as it opens.
    void OpenHistoryWindow();

    // The settings in use: the saved ones, with VARDEN_FACILITY_DB before the saved connection.
    FacilitySettings InUse() const;
    // "Facility: n runs waiting" and why sending fails, or empty while nothing waits.
    QString StatusText() const { return status_; }
    // The history window once opened, else null.
    FacilityHistoryWindow* HistoryWindow() const;

  Q_SIGNALS:
    void StatusChanged(const QString& text);

  private:
    // Ends the sender in use (on a thread of its own) and starts one for the settings in use.
    void Restart();
    void Take(const FacilitySync::Report& report);

    ProfileStore& profile_;
    Clock& clock_;
    const std::string storePath_;
    QPointer<QWidget> window_;
    const int retrySeconds_;
    std::unique_ptr<FacilitySync> sync_;
    // Reports of a replaced sender are dropped.
    int generation_ = 0;
    std::vector<std::thread> retiring_;
    QPointer<FacilityHistoryWindow> history_;
    QString status_;
};

}  // namespace varden
