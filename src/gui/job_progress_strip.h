#pragma once

#include <QWidget>
#include <map>

#include "core/platform/shell.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace varden {

// The strip below the panel that shows the long jobs while they run: one line per job with
// its text, a progress bar and the button that stops it. Hidden while no job runs.
class JobProgressStrip : public QWidget {
    Q_OBJECT
  public:
    explicit JobProgressStrip(QWidget* parent = nullptr);

    void Show(ProgressJob job, const JobProgress& progress);
    void End(ProgressJob job);

    // The line's text, or empty when the job shows no line.
    QString Text(ProgressJob job) const;
    // The line's stop button, or null.
    QPushButton* StopButton(ProgressJob job) const;

  Q_SIGNALS:
    // The operator pressed a line's stop button.
    void StopRequested(int commandId);

  private:
    struct Line {
        QWidget* box = nullptr;
        QLabel* caption = nullptr;
        QLabel* text = nullptr;
        QProgressBar* bar = nullptr;
        QPushButton* stop = nullptr;
        int stopCommand = 0;
    };
    Line& LineFor(ProgressJob job);

    std::map<ProgressJob, Line> lines_;
};

}  // namespace varden
