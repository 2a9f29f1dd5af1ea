#pragma once

#include <QWidget>

#include "facility/history.h"

namespace varden {

// One history drawn: above, the power at each setting over time with the baseline capture's
// powers as dashed lines; below, the stability factor of each stability run with its threshold.
class HistoryChart : public QWidget {
    Q_OBJECT

  public:
    explicit HistoryChart(QWidget* parent = nullptr);

    void SetGroup(const HistoryGroup* group, const HistoryThresholds& thresholds);
    QSize sizeHint() const override { return {760, 460}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const HistoryGroup* group_ = nullptr;
    HistoryThresholds thresholds_;
};

}  // namespace varden
