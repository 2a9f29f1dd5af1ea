#include "gui/controls/stability_page.h"

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "gui/controls/panel_font.h"
#include "gui/controls/readout_spin_box.h"

namespace varden {

namespace {

// The chart's place on the page and the room left around it.
constexpr int kChartLeft = 50;
constexpr int kChartTop = 15;
constexpr int kChartHeight = 130;
constexpr int kColumnLeft = 3;
constexpr int kColumnWidth = kChartLeft - kColumnLeft - 3;
constexpr int kButtonHeight = 20;
constexpr int kButtonGap = 2;
constexpr int kStripWidth = 340;
constexpr int kFiguresHeight = 22;
// The state keeps the left of the strip above the chart, the set-up button its right.
constexpr int kStateWidth = 190;
constexpr int kSetUpWidth = kStripWidth - kStateWidth;

// The presets of the usual illumination checks at the sample plane.
constexpr int kShortTermInterval = 0;  // every poll tick
constexpr int kShortTermLength = 60;
constexpr int kLongTermInterval = 30;
constexpr int kLongTermLength = 2 * 3600;

QString LengthText(int seconds) {
    if (seconds == 0) {
        return QObject::tr("&Never");
    }
    return seconds % 3600 == 0 ? QObject::tr("After %1 h").arg(seconds / 3600)
                               : QObject::tr("After %1 min").arg(seconds / 60);
}

}  // namespace

StabilityPage::StabilityPage(QWidget* parent) : QWidget(parent) {
    start_ = AddCommand(tr("Sta&rt"), tr("Start recording"),
                        tr("Start a new stability recording (closed-loop feedback must be on)"),
                        kChartTop, 0);
    pause_ = AddCommand(tr("Pa&use"), tr("Pause or resume recording"),
                        tr("Pause the recording, or resume a paused one"),
                        kChartTop + kButtonHeight + kButtonGap, 1);
    stop_ = AddCommand(tr("St&op"), tr("Stop recording"), tr("Stop the recording"),
                       kChartTop + 2 * (kButtonHeight + kButtonGap), 2);
    // The chart takes remarks too (Enter, a double-click, its menu); this is the way in for
    // whoever does not know that.
    remark_ = new QPushButton(tr("Remar&k\u2026"), this);
    remark_->setAccessibleName(tr("Add remark"));
    remark_->setToolTip(tr("Add a remark to the recording (Alt+K)"));
    remark_->setGeometry(kColumnLeft, kChartTop + 3 * (kButtonHeight + kButtonGap), kColumnWidth,
                         kButtonHeight);
    remark_->setAutoDefault(false);
    // The column is narrow: the smaller type of the figures lets the whole word show.
    remark_->setFont(ResizedFont(font(), -2));
    connect(remark_, &QPushButton::clicked, this, [this] { Q_EMIT RemarkRequested(); });
    pause_->setEnabled(false);
    stop_->setEnabled(false);

    auto* intervalLabel = new QLabel(tr("E&very"), this);
    intervalLabel->setGeometry(kColumnLeft, kChartTop + kChartHeight - 40, kColumnWidth, 16);
    interval_ = new ReadoutSpinBox(this);
    // 0, "tick", samples in every poll tick; only the power meter reads that fast.
    interval_->setRange(kMinInterval, kMaxInterval);
    interval_->setSpecialValueText(tr("tick"));
    interval_->setValue(kDefaultInterval);
    interval_->setSuffix(QStringLiteral(" s"));
    interval_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    interval_->setAlignment(Qt::AlignRight);
    interval_->setAccessibleName(tr("Sampling interval in seconds"));
    interval_->setToolTip(tr("Seconds between two samples; a change applies from the next sample"));
    interval_->setGeometry(kColumnLeft, kChartTop + kChartHeight - 22, kColumnWidth, 22);
    intervalLabel->setBuddy(interval_);
    connect(interval_, &ReadoutSpinBox::ValueEntered, this,
            [this](int seconds) { Q_EMIT IntervalEntered(static_cast<quint16>(seconds)); });

    state_ = new QLabel(tr("Not recording"), this);
    state_->setObjectName(QStringLiteral("recordingState"));
    state_->setAccessibleName(tr("Recording state"));
    // One line above the chart: the two lines of figures take the strip below it.
    state_->setGeometry(kColumnLeft, 0, kStateWidth, kChartTop);

    figures_ = new QLabel(this);
    figures_->setObjectName(QStringLiteral("recordFigures"));
    figures_->setAccessibleName(tr("Stability figures"));
    figures_->setFont(ResizedFont(font(), -2));
    figures_->setGeometry(kColumnLeft, kChartTop + kChartHeight + 1, kStripWidth, kFiguresHeight);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    BuildSetUp();

    // The set-up at the top of the page comes first, then the column from top to bottom.
    setTabOrder(setUp_, start_);
    setTabOrder(start_, pause_);
    setTabOrder(pause_, stop_);
    setTabOrder(stop_, remark_);
    setTabOrder(remark_, interval_);
}

void StabilityPage::BuildSetUp() {
    setUp_ = new QToolButton(this);
    setUp_->setObjectName(QStringLiteral("recordingSetUp"));
    setUp_->setAccessibleName(tr("Recording set-up"));
    setUp_->setToolTip(
        tr("What measures the next recording, presets, and when it stops by itself"));
    setUp_->setPopupMode(QToolButton::InstantPopup);
    setUp_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    setUp_->setFont(ResizedFont(font(), -2));
    setUp_->setGeometry(kColumnLeft + kStateWidth, 0, kSetUpWidth, kChartTop);
    auto* menu = new QMenu(setUp_);
    menu->addSection(tr("Measured by"));
    auto* measuredBy = new QActionGroup(menu);
    byMonitor_ = menu->addAction(tr("Light source &monitor"));
    byMeter_ = menu->addAction(tr("&Power meter at the sample"));
    for (QAction* action : {byMonitor_, byMeter_}) {
        action->setCheckable(true);
        measuredBy->addAction(action);
    }
    connect(byMonitor_, &QAction::triggered, this, [this] { Q_EMIT MeasuredByChosen(0); });
    connect(byMeter_, &QAction::triggered, this, [this] { Q_EMIT MeasuredByChosen(1); });

    menu->addSection(tr("Presets"));
    shortTerm_ = menu->addAction(tr("&Short term: 1 min, every tick"));
    longTerm_ = menu->addAction(tr("&Long term: 2 h, every 30 s"));
    connect(shortTerm_, &QAction::triggered, this,
            [this] { ApplyPreset(kShortTermInterval, kShortTermLength); });
    connect(longTerm_, &QAction::triggered, this,
            [this] { ApplyPreset(kLongTermInterval, kLongTermLength); });

    menu->addSection(tr("Stop by itself"));
    auto* lengths = new QActionGroup(menu);
    for (const int seconds : kStopAfterChoices) {
        QAction* action = menu->addAction(LengthText(seconds));
        action->setCheckable(true);
        action->setChecked(seconds == 0);
        lengths->addAction(action);
        connect(action, &QAction::triggered, this, [this, seconds] { ChooseStopAfter(seconds); });
        stopAfter_.append(action);
    }
    setUp_->setMenu(menu);
    ShowMeasurementChoice(MeasurementChoice{});
}

QAction* StabilityPage::StopAfter(int seconds) const {
    for (std::size_t i = 0; i < std::size(kStopAfterChoices); ++i) {
        if (kStopAfterChoices[i] == seconds) {
            return stopAfter_.at(static_cast<int>(i));
        }
    }
    return nullptr;
}

void StabilityPage::ShowMeasurementChoice(const MeasurementChoice& choice) {
    const auto show = [](QAction* action, const QString& caption, const std::string& reason) {
        action->setEnabled(reason.empty());
        action->setText(reason.empty() ? caption
                                       : caption + QStringLiteral(" \u2014 ") +
                                             QString::fromStdString(reason));
    };
    show(byMonitor_, tr("Light source &monitor"), choice.monitorUnavailable);
    show(byMeter_, tr("&Power meter at the sample"), choice.meterUnavailable);
    meterSelected_ = choice.selected == MeasuredBy::Meter;
    (meterSelected_ ? byMeter_ : byMonitor_)->setChecked(true);
    setUp_->setText(meterSelected_ ? tr("B&y the power meter") : tr("B&y the source monitor"));
    // The monitor averages over the interval and needs a second at least; every tick is the
    // power meter's alone.
    interval_->setMinimum(meterSelected_ ? 0 : kMinInterval);
    // The presets are the checks at the sample plane: they choose the meter when it can measure.
    // Sampling in every tick is the meter's alone.
    shortTerm_->setEnabled(choice.meterUnavailable.empty());
}

void StabilityPage::ApplyPreset(int intervalSeconds, int stopAfterSeconds) {
    if (!meterSelected_ && byMeter_->isEnabled()) {
        byMeter_->trigger();
    }
    EnterInterval(intervalSeconds);
    ChooseStopAfter(stopAfterSeconds);
}

void StabilityPage::EnterInterval(int seconds) {
    interval_->ShowValue(seconds);
    Q_EMIT IntervalEntered(static_cast<quint16>(interval_->value()));
}

void StabilityPage::ChooseStopAfter(int seconds) {
    if (QAction* action = StopAfter(seconds)) {
        action->setChecked(true);
    }
    Q_EMIT StopAfterChosen(static_cast<quint32>(seconds));
}

void StabilityPage::ShowState(const QString& text) {
    state_->setText(text);
    state_->setToolTip(text);
}

void StabilityPage::ShowFigures(const QString& text) {
    figures_->setText(text);
    figures_->setToolTip(text);
}

QPushButton* StabilityPage::AddCommand(const QString& text, const QString& name, const QString& tip,
                                       int y, quint8 action) {
    auto* button = new QPushButton(text, this);
    button->setAccessibleName(name);
    button->setToolTip(tip);
    button->setGeometry(kColumnLeft, y, kColumnWidth, kButtonHeight);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this, action] { Q_EMIT CommandRaised(action); });
    return button;
}

}  // namespace varden
