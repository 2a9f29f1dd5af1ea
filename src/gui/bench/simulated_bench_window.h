#pragma once

#include <QTimer>
#include <QWidget>
#include <vector>

#include "gui/bench/bench_control_link.h"

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace varden {

// The simulated bench as a trainer sees it during a course: every unit with a switch to plug
// it in or out and one to stop it answering, its faults, a lamp's ageing, and the share of the
// light that reaches the meters. Each switch acts at once, through the same commands as
// varden-bench, and the window follows what varden-bench changes.
class SimulatedBenchWindow : public QWidget {
    Q_OBJECT

  public:
    SimulatedBenchWindow(BenchControlLink link, QWidget* parent = nullptr);

    // Reads the bench again, and lays the units out anew when they changed.
    void Refresh();
    // What the bench answered to the last switch.
    QString LastAnswer() const;

  private:
    // A switch bound to a value of a unit: set through `onCommand` / `offCommand`, shown from
    // `value` (inverted when `inverted`).
    struct Switch {
        QCheckBox* box;
        int family;
        int unit;
        const char* value;
        bool inverted;
    };
    struct Fade {
        QDoubleSpinBox* box;
        int family;
        int unit;
    };

    void LayOutUnits();
    void AddUnitRows(int family);
    QCheckBox* AddSwitch(int family, int unit, const QString& text, const char* value,
                         bool inverted, const QString& onCommand, const QString& offCommand);
    void Run(const QString& command);

    BenchControlLink link_;
    QSlider* transmission_ = nullptr;
    QLabel* transmissionText_ = nullptr;
    QWidget* units_ = nullptr;
    QVBoxLayout* unitsLayout_ = nullptr;
    QLabel* answer_ = nullptr;
    std::vector<Switch> switches_;
    std::vector<Fade> fades_;
    std::vector<std::vector<int>> shownUnits_;
    QTimer refresh_;
};

}  // namespace varden
