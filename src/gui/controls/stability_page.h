#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace varden {

class ReadoutSpinBox;

// Tab page 5: start, pause/resume and stop of a stability recording and its sampling interval.
// The strip chart is placed on this page from outside, at x 50, y 15, 280 x 130, so the
// controls keep to the column on its left, the state to the strip above it and the figures to
// the strip below it.
class StabilityPage : public QWidget {
    Q_OBJECT
  public:
    // Sampling intervals the operator can choose, in seconds.
    static constexpr int kMinInterval = 1;
    static constexpr int kMaxInterval = 3600;
    static constexpr int kDefaultInterval = 10;

    explicit StabilityPage(QWidget* parent = nullptr);

    QPushButton* StartButton() const { return start_; }
    QPushButton* PauseButton() const { return pause_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* RemarkButton() const { return remark_; }
    ReadoutSpinBox* Interval() const { return interval_; }
    QLabel* State() const { return state_; }
    QLabel* Figures() const { return figures_; }

    // What the recording does ("Recording", "Paused", "Stopped: ...") or why a command was
    // refused.
    void ShowState(const QString& text);
    // The record's figures, two lines under the chart; empty hides them.
    void ShowFigures(const QString& text);

  Q_SIGNALS:
    // 0 start, 1 pause or resume, 2 stop.
    void CommandRaised(quint8 action);
    void IntervalEntered(quint16 seconds);
    // "Remark...": the operator asks to add a remark to the recording, as on the chart.
    void RemarkRequested();

  private:
    QPushButton* AddCommand(const QString& text, const QString& name, const QString& tip, int y,
                            quint8 action);

    QPushButton* start_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* remark_ = nullptr;
    ReadoutSpinBox* interval_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* figures_ = nullptr;
};

}  // namespace varden
