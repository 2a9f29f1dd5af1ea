/*
 * Builds a window of live controls for the simulated bench: one group per unit family, with
 * checkboxes for each unit and a fade rate for each source, plus a transmission slider and a label
 * that shows the bench's last answer. Every control change becomes a text command sent through the
 * BenchControlLink by Run, which shows the answer and then calls Refresh. Refresh reads each
 * family's units and each shown value back from the link, and rebuilds the groups only when the
 * unit lists changed. A 500 ms timer repeats it, and controls are updated with their signals
 * blocked so reading back never sends a command.
 */
#include "gui/bench/simulated_bench_window.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace varden {

namespace {

// The bench's unit families, as its control numbers them.
constexpr int kLamp = 0;
constexpr int kMeter = 1;
constexpr int kLed = 2;
// This is the order the groups are laid out in: lamps, then LEDs, then meters. The values
// themselves index shownUnits_, so that vector must hold three lists.
constexpr int kFamilies[] = {kLamp, kLed, kMeter};

// The panel looks for LED sources at units 0 to 19 only.
constexpr int kHighestLedShown = 19;

// Any number other than kLamp and kLed gives "meter"; the word names units both in commands and in
// object names.
QString Word(int family) {
    return family == kLamp  ? QStringLiteral("lamp")
           : family == kLed ? QStringLiteral("led")
                            : QStringLiteral("meter");
}

QString Title(int family) {
    return family == kLamp  ? QStringLiteral("Lamp sources")
           : family == kLed ? QStringLiteral("LED sources")
                            : QStringLiteral("Power meters");
}

QString UnitText(int family, int unit) {
    return Word(family) + QLatin1Char(' ') + QString::number(unit);
}

// "1%/week" with a full stop whatever the locale.
QString FadeRate(double percent) {
    // Zero or less becomes "off"; QString::number ignores the locale, so 1.5 gives "1.5%/week".
    return percent <= 0.0 ? QStringLiteral("off")
                          : QString::number(percent, 'f', 1) + QStringLiteral("%/week");
}

}  // namespace

SimulatedBenchWindow::SimulatedBenchWindow(BenchControlLink link, QWidget* parent)
    : QWidget(parent, Qt::Window), link_(link) {
    setWindowTitle(QStringLiteral("Simulated Bench"));
    auto* layout = new QVBoxLayout(this);

    auto* light = new QHBoxLayout;
    light->addWidget(new QLabel(QStringLiteral("Light reaching the meters:")));
    transmission_ = new QSlider(Qt::Horizontal);
    transmission_->setObjectName(QStringLiteral("transmission"));
    transmission_->setRange(0, 100);
    transmissionText_ = new QLabel;
    transmissionText_->setMinimumWidth(40);
    light->addWidget(transmission_, 1);
    light->addWidget(transmissionText_);
    layout->addLayout(light);
    // Each move sends the fraction with two decimals, so 37 gives "set bench transmission 0.37".
    connect(transmission_, &QSlider::valueChanged, this, [this](int percent) {
        transmissionText_->setText(QString::number(percent) + QStringLiteral(" %"));
        Run(QStringLiteral("set bench transmission ") + QString::number(percent / 100.0, 'f', 2));
    });

    units_ = new QWidget;
    unitsLayout_ = new QVBoxLayout(units_);
    unitsLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(units_);

    answer_ = new QLabel;
    answer_->setObjectName(QStringLiteral("answer"));
    answer_->setWordWrap(true);
    answer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(answer_);
    layout->addStretch(1);

    // The first Refresh always finds the units differ from the empty shownUnits_, so it builds the
    // groups.
    Refresh();
    // varden-bench may change the bench too; the window follows it.
    connect(&refresh_, &QTimer::timeout, this, &SimulatedBenchWindow::Refresh);
    refresh_.start(500);
}

QString SimulatedBenchWindow::LastAnswer() const {
    return answer_->text();
}

// The answer stays in the label until the next command; Refresh follows so the controls show what
// the command changed.
void SimulatedBenchWindow::Run(const QString& command) {
    const BenchControlLink::Answer answer = link_.Command(command);
    answer_->setText(answer.text);
    Refresh();
}

QCheckBox* SimulatedBenchWindow::AddSwitch(int family, int unit, const QString& text,
                                           const char* value, bool inverted,
                                           const QString& onCommand, const QString& offCommand) {
    auto* box = new QCheckBox(text);
    // Object names follow value_family_unit, for example "asleep_meter_1".
    box->setObjectName(QString::fromLatin1(value) + QLatin1Char('_') + Word(family) +
                       QLatin1Char('_') + QString::number(unit));
    connect(box, &QCheckBox::toggled, this,
            [this, onCommand, offCommand](bool on) { Run(on ? onCommand : offCommand); });
    // Kept so Refresh can set the box from the unit's value; LayOutUnits clears the list before
    // each new layout.
    switches_.push_back({box, family, unit, value, inverted});
    return box;
}

void SimulatedBenchWindow::AddUnitRows(int family) {
    auto* group = new QGroupBox(Title(family));
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Adds one grid row per unit the link reported for this family, in the order it gave them.
    for (int unit : shownUnits_[static_cast<std::size_t>(family)]) {
        const QString name = UnitText(family, unit);
        int column = 0;
        grid->addWidget(new QLabel(name), row, column++);
        grid->addWidget(
            AddSwitch(family, unit, QStringLiteral("Plugged in"), "attached", false,
                      QStringLiteral("attach ") + name, QStringLiteral("detach ") + name),
            row, column++);
        grid->addWidget(
            AddSwitch(family, unit, QStringLiteral("Answering"), "answering", false,
                      QStringLiteral("answer ") + name, QStringLiteral("silence ") + name),
            row, column++);
        if (family == kMeter) {
            grid->addWidget(AddSwitch(family, unit, QStringLiteral("Asleep"), "asleep", false,
                                      QStringLiteral("fault ") + name + QStringLiteral(" asleep"),
                                      QStringLiteral("set ") + name + QStringLiteral(" asleep no")),
                            row, column++);
            grid->addWidget(AddSwitch(family, unit, QStringLiteral("No light"), "dark", false,
                                      QStringLiteral("fault ") + name + QStringLiteral(" dark"),
                                      QStringLiteral("set ") + name + QStringLiteral(" dark no")),
                            row, column++);
        } else {
            grid->addWidget(
                AddSwitch(family, unit, QStringLiteral("Over-temperature"), "alarm", false,
                          QStringLiteral("fault ") + name + QStringLiteral(" overheat"),
                          QStringLiteral("set ") + name + QStringLiteral(" alarm no")),
                row, column++);
            // Inverted: the box reads "out" while the bench's light_guide value is zero, and
            // unchecking it sends "light_guide yes".
            grid->addWidget(
                AddSwitch(family, unit, QStringLiteral("Light guide out"), "light_guide", true,
                          QStringLiteral("fault ") + name + QStringLiteral(" light-guide"),
                          QStringLiteral("set ") + name + QStringLiteral(" light_guide yes")),
                row, column++);
            auto* fade = new QDoubleSpinBox;
            fade->setObjectName(QStringLiteral("fade_") + Word(family) + QLatin1Char('_') +
                                QString::number(unit));
            fade->setRange(0.0, 100.0);
            fade->setDecimals(1);
            fade->setSingleStep(0.5);
            fade->setPrefix(QStringLiteral("fades "));
            fade->setSuffix(QStringLiteral(" %/week"));
            // Every step of the spin box sends a fade command at once, with 0 sent as "off".
            connect(fade, &QDoubleSpinBox::valueChanged, this, [this, name](double percent) {
                Run(QStringLiteral("fade ") + name + QLatin1Char(' ') + FadeRate(percent));
            });
            fades_.push_back({fade, family, unit});
            grid->addWidget(fade, row, column++);
        }
        ++row;
    }
    // Another unit plugged in: the lowest number the bench does not know yet.
    auto* add = new QPushButton(QStringLiteral("Plug in another"));
    add->setObjectName(QStringLiteral("add_") + Word(family));
    connect(add, &QPushButton::clicked, this, [this, family] {
        const std::vector<int>& known = shownUnits_[static_cast<std::size_t>(family)];
        // Finds the lowest number not in the list; with units 0, 1 and 3 shown, this picks 2.
        int unit = 0;
        while (std::find(known.begin(), known.end(), unit) != known.end()) {
            ++unit;
        }
        // Only LEDs are capped; lamps and meters take any next number.
        if (family == kLed && unit > kHighestLedShown) {
            answer_->setText(QStringLiteral("The panel looks for LED sources at units 0 to 19."));
            return;
        }
        Run(QStringLiteral("attach ") + UnitText(family, unit));
    });
    grid->addWidget(add, row, 0, 1, 2, Qt::AlignLeft);
    unitsLayout_->addWidget(group);
}

void SimulatedBenchWindow::LayOutUnits() {
    switches_.clear();
    fades_.clear();
    // The switch that changed the units may be the one running this: its group goes later.
    while (QLayoutItem* item = unitsLayout_->takeAt(0)) {
        if (QWidget* group = item->widget()) {
            // Hidden and unparented now, so the old group leaves the window before its deferred
            // deletion runs.
            group->hide();
            group->setParent(nullptr);
            group->deleteLater();
        }
        delete item;
    }
    for (int family : kFamilies) {
        AddUnitRows(family);
    }
}

void SimulatedBenchWindow::Refresh() {
    // Indexed by family number, so kLamp, kMeter and kLed land at 0, 1 and 2 whatever the order of
    // kFamilies.
    std::vector<std::vector<int>> units(3);
    for (int family : kFamilies) {
        units[static_cast<std::size_t>(family)] = link_.Units(family);
    }
    // Only a change in which units exist rebuilds the widgets; value changes just update the
    // existing boxes.
    if (units != shownUnits_) {
        shownUnits_ = units;
        LayOutUnits();
    }
    for (const Switch& s : switches_) {
        // A missing value reads as 0, so the switch then shows off, or on when it is inverted.
        const bool value = link_.Value(s.family, s.unit, s.value).value_or(0.0) != 0.0;
        // Blocked so that setting the box does not fire toggled and send a command back to the
        // bench.
        const QSignalBlocker quiet(s.box);
        s.box->setChecked(value != s.inverted);
    }
    for (const Fade& f : fades_) {
        const QSignalBlocker quiet(f.box);
        // A spin box the user is editing keeps its text instead of being overwritten by the poll.
        if (!f.box->hasFocus()) {
            f.box->setValue(link_.Value(f.family, f.unit, "fade_per_week").value_or(0.0));
        }
    }
    // The bench's transmission is not a unit's value: read it from the status line.
    const QString status = link_.Command(QStringLiteral("status")).text;
    const QString marker = QStringLiteral("transmission ");
    const int at = status.indexOf(marker);
    if (at >= 0) {
        // Takes the text after the marker up to the first comma; in a line holding "transmission
        // 0.75, ..." this yields 0.75 and sets the slider to 75.
        const QString number = status.mid(at + marker.size()).section(QLatin1Char(','), 0, 0);
        bool ok = false;
        const double fraction = number.toDouble(&ok);
        // While the slider is being dragged, the poll leaves it where the user holds it.
        if (ok && !transmission_->isSliderDown()) {
            const QSignalBlocker quiet(transmission_);
            transmission_->setValue(static_cast<int>(std::lround(fraction * 100.0)));
            transmissionText_->setText(QString::number(transmission_->value()) +
                                       QStringLiteral(" %"));
        }
    }
}

}  // namespace varden
