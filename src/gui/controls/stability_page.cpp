#include "gui/controls/stability_page.h"

#include <QLabel>
#include <QPushButton>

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
    interval_->setRange(kMinInterval, kMaxInterval);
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
    state_->setGeometry(kColumnLeft, 0, kStripWidth, kChartTop);

    figures_ = new QLabel(this);
    figures_->setObjectName(QStringLiteral("recordFigures"));
    figures_->setAccessibleName(tr("Stability figures"));
    figures_->setFont(ResizedFont(font(), -2));
    figures_->setGeometry(kColumnLeft, kChartTop + kChartHeight + 1, kStripWidth, kFiguresHeight);
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    setTabOrder(start_, pause_);
    setTabOrder(pause_, stop_);
    setTabOrder(stop_, remark_);
    setTabOrder(remark_, interval_);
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
