#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "core/platform/clock.h"
#include "store/measurement_store.h"

class QLabel;
class QTableWidget;

namespace varden {

// "Measurement Store...": where the store is, how big, and the runs it holds (date, kind,
// duration, samples), with Export, Delete and "Delete runs older than...". Nothing is deleted
// without the operator's word; a run still open (being taken, or not yet let go) is not
// deleted at all. Reads the store on a connection of its own.
class MeasurementStoreWindow : public QDialog {
    Q_OBJECT
  public:
    MeasurementStoreWindow(const std::string& storePath, Clock& clock, QWidget* parent = nullptr);

    QTableWidget& Runs() { return *table_; }
    QLabel& Summary() { return *summary_; }
    // The commands, as the buttons give them.
    void ExportSelected();
    void DeleteSelected();
    void DeleteOlderThan();

  private:
    void Reload();
    const StoredRun* Selected() const;
    bool Confirm(const QString& question);
    void Tell(const QString& text);

    std::string path_;
    Clock& clock_;
    MeasurementStore store_;
    std::vector<StoredRun> runs_;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace varden
