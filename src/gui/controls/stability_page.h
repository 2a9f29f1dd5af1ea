#pragma once

#include <QWidget>

#include "core/controls/tab_panel.h"

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace varden {

class ReadoutSpinBox;

// Tab page 5: start, pause/resume and stop of a stability recording, its sampling interval,
// and the recording's set-up: what measures it (the light source's monitor or the power meter),
// the short- and long-term presets and when it stops by itself. The strip chart is placed on
// this page from outside, at x 50, y 15, 280 x 130, so the controls keep to the column on its
// left, the state and the set-up to the strip above it and the figures to the strip below it.
class StabilityPage : public QWidget {
    Q_OBJECT
  public:
    // Sampling intervals the operator can choose, in seconds.
    static constexpr int kMinInterval = 1;
    static constexpr int kMaxInterval = 3600;
    static constexpr int kDefaultInterval = 10;
    // What the stop-after entries offer, in seconds; 0 never.
    static constexpr int kStopAfterChoices[] = {0, 60, 600, 1800, 3600, 7200, 8 * 3600, 24 * 3600};

    explicit StabilityPage(QWidget* parent = nullptr);

    QPushButton* StartButton() const { return start_; }
    QPushButton* PauseButton() const { return pause_; }
    QPushButton* StopButton() const { return stop_; }
    QPushButton* RemarkButton() const { return remark_; }
    ReadoutSpinBox* Interval() const { return interval_; }
    QLabel* State() const { return state_; }
    QLabel* Figures() const { return figures_; }
    // The set-up button and its entries.
    QToolButton* SetUpButton() const { return setUp_; }
    QAction* ByMonitor() const { return byMonitor_; }
    QAction* ByMeter() const { return byMeter_; }
    QAction* ShortTerm() const { return shortTerm_; }
    QAction* LongTerm() const { return longTerm_; }
    // The stop-after entry for `seconds`, one of kStopAfterChoices.
    QAction* StopAfter(int seconds) const;

    // What the recording does ("Recording", "Paused", "Stopped: ...") or why a command was
    // refused.
    void ShowState(const QString& text);
    // The record's figures, two lines under the chart; empty hides them.
    void ShowFigures(const QString& text);
    // What measures the next recording, each way greyed with its reason while it cannot.
    void ShowMeasurementChoice(const MeasurementChoice& choice);

  Q_SIGNALS:
    // 0 start, 1 pause or resume, 2 stop.
    void CommandRaised(quint8 action);
    void IntervalEntered(quint16 seconds);
    // 0 the light source monitor, 1 the power meter.
    void MeasuredByChosen(quint8 measuredBy);
    void StopAfterChosen(quint32 seconds);
    // "Remark...": the operator asks to add a remark to the recording, as on the chart.
    void RemarkRequested();

  private:
    QPushButton* AddCommand(const QString& text, const QString& name, const QString& tip, int y,
                            quint8 action);
    void BuildSetUp();
    // A preset: the power meter when it can measure, the interval and the length.
    void ApplyPreset(int intervalSeconds, int stopAfterSeconds);
    void EnterInterval(int seconds);
    void ChooseStopAfter(int seconds);

    QPushButton* start_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* remark_ = nullptr;
    ReadoutSpinBox* interval_ = nullptr;
    QLabel* state_ = nullptr;
    QLabel* figures_ = nullptr;
    QToolButton* setUp_ = nullptr;
    QAction* byMonitor_ = nullptr;
    QAction* byMeter_ = nullptr;
    QAction* shortTerm_ = nullptr;
    QAction* longTerm_ = nullptr;
    QList<QAction*> stopAfter_;
    bool meterSelected_ = false;
};

}  // namespace varden
