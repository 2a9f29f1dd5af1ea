#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/platform/clock.h"
#include "facility/facility_settings.h"
#include "facility/history.h"
#include "facility/history_sources.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace varden {

class HistoryChart;

// "Facility History...": the history of each microscope, source and wavelength, plotted, with
// its warnings; the operator may mark a capture as the baseline. Loads from the facility
// database and the local store on a thread of its own, so the panel never waits on the server.
class FacilityHistoryWindow : public QWidget {
    Q_OBJECT

  public:
    explicit FacilityHistoryWindow(QWidget* parent = nullptr,
                                   HistoryThresholds thresholds = HistoryThresholds{});
    ~FacilityHistoryWindow() override;

    // Reads the history in the background and shows it once read.
    void Load(std::string storePath, FacilitySettings settings, Clock& clock);
    // Shows runs already read; `note` says where they came from or what failed.
    void Show(HistoryRuns runs, const QString& note);

    // For tests and screenshots.
    int GroupCount() const;
    void ChooseGroup(int index);
    QStringList Warnings() const;
    QString Note() const;

  Q_SIGNALS:
    void Loaded();
    // A marked baseline is kept in the store and the facility database (as far as they took it).
    void BaselineKept();

  private:
    void ShowGroup(int index);
    void MarkBaseline(int captureIndex);

    HistoryThresholds thresholds_;
    HistoryRuns runs_;
    std::vector<HistoryGroup> groups_;
    QComboBox* groupChooser_;
    QComboBox* baselineChooser_;
    HistoryChart* chart_;
    QListWidget* warnings_;
    QLabel* note_;
    // Where marks are kept once the history was loaded from them.
    std::string storePath_;
    FacilitySettings settings_;
    Clock* clock_ = nullptr;
    // Each reading and each keeping of a mark waits for the one before it, on its own thread:
    // the window never waits for the server, and marks arrive in the order they were made.
    std::thread loader_;
    std::thread marker_;
};

}  // namespace varden
