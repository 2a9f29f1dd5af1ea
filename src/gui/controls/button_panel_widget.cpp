/*
 * Builds the light source's control strip: a row of four switch buttons; a middle row with the
 * iris steps, the iris readout, the set and alarm commands and a status light; and a row of
 * indicator lights. Every click becomes an EventRaised signal carrying an event id and an
 * argument. The poll pushes states back through the Set methods, which change icons, captions and
 * tooltips. ShowSourceKind switches between lamp and LED wording and disables what an LED source
 * lacks. The whole widget stays disabled while the panel state is kNoSourceState.
 */
#include "gui/controls/button_panel_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/controls/indicator_led.h"
#include "gui/controls/panel_font.h"
#include "gui/controls/reading_text.h"
#include "gui/controls/source_state_look.h"

namespace varden {

namespace {

// Indicator lights take only the tone and text of a look; switches go through ShowSwitch instead,
// which also keeps the state and the tooltip.
void ShowLook(IndicatorLed* led, const StateLook& look) {
    led->SetState(look.tone, look.text);
}

}  // namespace

ButtonPanelWidget::ButtonPanelWidget(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Light source"));
    setFont(PanelFont(font()));

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(5, 4, 5, 4);
    rows->setSpacing(3);

    auto* switchRow = new QHBoxLayout;
    switchRow->setSpacing(4);
    rows->addLayout(switchRow);
    // look turns a polled state into a tone and text; argument turns the state last shown into the
    // value the click sends, and whether that value is non-zero picks the switchOn or switchOff
    // hint.
    struct SwitchButton {
        const char* text;
        const char* name;
        const char* objectName;
        int event;
        StateLook (*look)(uint8_t);
        uint8_t (*argument)(uint8_t);
        const char* switchOn;
        const char* switchOff;
    };
    // The lamp, feedback and lock switches have no mnemonic: a stray Alt key must not turn the
    // lamp off or end a recording. The shutter keeps one on a letter no menu uses.
    const SwitchButton buttons[kSwitchCount] = {
        {"Lamp", "Lamp", "lampSwitch", kLampSwitchRequested, LampLook, LampSwitchArgument,
         "Click to turn it on.", "Click to turn it off."},
        {"Shu&tter", "Shutter", "shutterSwitch", kShutterSwitchRequested, ShutterLook,
         SwitchArgument, "Click to open it.", "Click to close it."},
        {"Feedback", "Closed-loop feedback", "feedbackSwitch", kFeedbackSwitchRequested,
         FeedbackLook, SwitchArgument, "Click to switch it on.", "Click to switch it off."},
        {"Lock", "Front-panel lock", "lockSwitch", kPanelLockRequested, LockLook, SwitchArgument,
         "Click to lock it and take computer control.",
         "Click to hand control back to the front panel."},
    };
    // switches_[i] takes buttons[i], so the table's order must match the index constants
    // (kLampSwitch, kShutterSwitch, ...) that the Set methods and ShowSourceKind use.
    for (std::size_t i = 0; i < kSwitchCount; ++i) {
        const SwitchButton& b = buttons[i];
        Switch& s = switches_[i];
        s.button = new QPushButton(tr(b.text), this);
        s.button->setObjectName(QLatin1String(b.objectName));
        s.button->setAccessibleName(tr(b.name));
        s.button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Enter belongs to the field the operator is in, never to a switch that kept the focus.
        s.button->setAutoDefault(false);
        s.name = tr(b.name);
        s.look = b.look;
        s.argument = b.argument;
        s.switchOn = tr(b.switchOn);
        s.switchOff = tr(b.switchOff);
        switchRow->addWidget(s.button);
        const int event = b.event;
        // The lambda keeps a reference into switches_, which lives as long as the widget, and
        // reads s.state when clicked, so the argument follows the latest polled state rather than
        // the state at connect time.
        connect(s.button, &QPushButton::clicked, this,
                [this, &s, event] { Q_EMIT EventRaised(event, s.argument(s.state)); });
        // Gives each switch its icon and tooltip for "no source" before any poll arrives; it also
        // sets shown, so a later poll with the same state repaints nothing.
        ShowSwitch(s, kNoSourceState);
    }

    auto* middle = new QHBoxLayout;
    middle->setSpacing(2);
    rows->addLayout(middle);
    auto* irisLabel = new QLabel(tr("Iris"), this);
    middle->addWidget(irisLabel);
    irisDown_ = AddIrisStep(Qt::DownArrow, tr("Iris step down"), kIrisStepDownRequested);
    irisDown_->setObjectName(QStringLiteral("irisDown"));
    middle->addWidget(irisDown_);
    percentage_ = new QLabel(kNoValue, this);
    percentage_->setObjectName(QStringLiteral("percentage"));
    percentage_->setAccessibleName(tr("Iris setting"));
    percentage_->setToolTip(tr("Iris (intensity) setting"));
    percentage_->setAlignment(Qt::AlignCenter);
    QFont strong = percentage_->font();
    strong.setBold(true);
    percentage_->setFont(strong);
    // Sized for the widest reading "100 %" in bold plus 4 pixels, so the row does not shift as the
    // percentage changes from 5 % to 100 %.
    percentage_->setMinimumWidth(QFontMetrics(strong).horizontalAdvance(QStringLiteral("100 %")) +
                                 4);
    middle->addWidget(percentage_);
    irisUp_ = AddIrisStep(Qt::UpArrow, tr("Iris step up"), kIrisStepUpRequested);
    irisUp_->setObjectName(QStringLiteral("irisUp"));
    middle->addWidget(irisUp_);
    // The ellipsis says the command opens a dialog; "&e" gives it Alt+E.
    irisSetting_ =
        AddCommand(tr("S&et\u2026"), tr("Set iris or output power"),
                   tr("Enter an iris percentage or an output power"), kIrisSettingRequested);
    irisSetting_->setObjectName(QStringLiteral("irisSetting"));
    middle->addWidget(irisSetting_);
    middle->addSpacing(3);
    outputPower_ = new QLabel(kNoValue, this);
    outputPower_->setObjectName(QStringLiteral("outputPower"));
    outputPower_->setAccessibleName(tr("Output power"));
    outputPower_->setToolTip(tr("Output power of a calibrated source"));
    middle->addWidget(outputPower_);
    middle->addStretch(1);
    unitStatus6_ = new IndicatorLed(tr("Unit status 6"), tr("Status 6"), this);
    unitStatus6_->setObjectName(QStringLiteral("unitStatus6Light"));
    middle->addWidget(unitStatus6_);
    alarmClear_ = AddCommand(tr("&Clear Alarm"), tr("Clear alarm"),
                             tr("Clear the lamp source's alarm"), kAlarmClearRequested);
    alarmClear_->setObjectName(QStringLiteral("alarmClear"));
    middle->addWidget(alarmClear_);

    auto* lights = new QHBoxLayout;
    lights->setSpacing(10);
    rows->addLayout(lights);
    // This first caption is replaced by ShowHoursCaption once hours are read or the source kind
    // changes.
    hours_ = new IndicatorLed(tr("Lamp hours"), QStringLiteral("Lamp Hours: 0"), this);
    calibration_ = new IndicatorLed(tr("Calibration"), tr("Cal. 0 h"), this);
    lightGuide_ = new IndicatorLed(tr("Light guide"), tr("Guide"), this);
    temperature_ = new IndicatorLed(tr("Temperature"), tr("Temp."), this);
    hours_->setObjectName(QStringLiteral("hoursLight"));
    calibration_->setObjectName(QStringLiteral("calibrationLight"));
    lightGuide_->setObjectName(QStringLiteral("lightGuideLight"));
    temperature_->setObjectName(QStringLiteral("temperatureLight"));
    for (IndicatorLed* led : {hours_, calibration_, lightGuide_, temperature_}) {
        lights->addWidget(led);
    }
    lights->addStretch(1);

    // Tab runs through the switches in the order they were added; this continues from the last of
    // them, the lock switch, into the middle row.
    setTabOrder(switches_[kLockSwitch].button, irisDown_);
    setTabOrder(irisDown_, irisUp_);
    setTabOrder(irisUp_, irisSetting_);
    setTabOrder(irisSetting_, alarmClear_);

    // Disables the whole strip and clears the readouts until a poll reports a connected source.
    SetPanelState(kNoSourceState);
}

// Command buttons always send argument 0; StrongFocus lets both Tab and a click give them focus,
// like the switches.
QToolButton* ButtonPanelWidget::AddCommand(const QString& text, const QString& name,
                                           const QString& tip, int event) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAccessibleName(name);
    button->setToolTip(tip);
    button->setFocusPolicy(Qt::StrongFocus);
    connect(button, &QToolButton::clicked, this, [this, event] { Q_EMIT EventRaised(event, 0); });
    return button;
}

// An arrow-only button has no text, so its name doubles as the tooltip; the fixed width keeps both
// arrows the same narrow size.
QToolButton* ButtonPanelWidget::AddIrisStep(Qt::ArrowType arrow, const QString& name, int event) {
    QToolButton* button = AddCommand(QString(), name, name, event);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setArrowType(arrow);
    button->setFixedWidth(20);
    return button;
}

// Always returns 0, which the Set methods pass on as their own result. If the lamp is reported in
// state 1 twice, the second call returns here without touching the icon or tooltip.
uint8_t ButtonPanelWidget::ShowSwitch(Switch& s, uint8_t state) {
    // The polls report every state ten times a second; a new icon would repaint the button.
    if (s.shown && s.state == state) {
        return 0;
    }
    s.shown = true;
    s.state = state;
    const StateLook look = s.look(state);
    s.button->setIcon(LedIcon(look.tone));
    s.button->setAccessibleDescription(look.text);
    // A greyed switch says why it takes no click instead of what a click would do.
    const QString action = kind_ == SourceKind::Led && &s == &switches_[kLampSwitch]
                               ? tr("The LED source is switched on and off at the unit.")
                           : s.argument(state) != 0 ? s.switchOn
                                                    : s.switchOff;
    s.button->setToolTip(QStringLiteral("%1: %2\n%3").arg(s.name, look.text, action));
    return 0;
}

// A repeated kind returns early; polls can report the same kind on every tick.
void ButtonPanelWidget::ShowSourceKind(SourceKind kind) {
    if (kind == kind_) {
        return;
    }
    kind_ = kind;
    const bool lamp = kind == SourceKind::Lamp;
    Switch& lampSwitch = switches_[kLampSwitch];
    lampSwitch.name = lamp ? tr("Lamp") : tr("LED");
    lampSwitch.button->setText(lampSwitch.name);
    lampSwitch.button->setAccessibleName(lampSwitch.name);
    lampSwitch.button->setEnabled(lamp);
    // Clearing shown forces ShowSwitch to rebuild the tooltip for the new kind even though the
    // state has not changed.
    lampSwitch.shown = false;
    ShowSwitch(lampSwitch, lampSwitch.state);
    alarmClear_->setEnabled(lamp);
    alarmClear_->setToolTip(lamp ? tr("Clear the lamp source's alarm")
                                 : tr("The LED source has no alarm to clear"));
    hours_->SetName(lamp ? tr("Lamp hours") : tr("LED hours"));
    ShowHoursCaption();
    outputPower_->setToolTip(lamp ? tr("Output power of a calibrated source")
                                  : tr("The LED source reports no output power"));
    // An LED reports no output power; SetOutputReadout keeps this text for as long as the kind
    // stays LED.
    if (!lamp) {
        outputPower_->setText(tr("No reading"));
    }
}

// hoursShown_ keeps the last reading, so a change of kind can rebuild the caption without waiting
// for the next readout.
void ButtonPanelWidget::ShowHoursCaption() {
    hours_->SetCaption(kind_ == SourceKind::Lamp ? tr("Lamp Hours: %1").arg(hoursShown_)
                                                 : tr("LED Hours: %1").arg(hoursShown_));
}

uint8_t ButtonPanelWidget::SetUnitStatus6State(uint8_t state) {
    ShowLook(unitStatus6_, UnitStatus6Look(state));
    return 0;
}

uint8_t ButtonPanelWidget::SetCalibrationState(uint8_t state) {
    ShowLook(calibration_, CalibrationLook(state));
    return 0;
}

uint8_t ButtonPanelWidget::SetFeedbackState(uint8_t state) {
    return ShowSwitch(switches_[kFeedbackSwitch], state);
}

uint8_t ButtonPanelWidget::SetHoursLevel(uint8_t level) {
    ShowLook(hours_, HoursLook(level));
    return 0;
}

void ButtonPanelWidget::SetOutputReadout(uint8_t percentage, uint16_t rawPower,
                                         uint8_t calibrationHours, uint16_t powerFactor) {
    percentage_->setText(QStringLiteral("%1 %").arg(percentage));
    // The output power means something only for a calibrated source whose power factor has
    // been read; a factor of 0 means "not read yet".
    if (kind_ == SourceKind::Led) {
        outputPower_->setText(tr("No reading"));
    } else {
        // For example, calibrationHours 0 with powerFactor 12 shows kNoValue, as does 40 hours
        // with a factor of 0; only both non-zero give a power figure.
        outputPower_->setText(calibrationHours != 0 && powerFactor != 0
                                  ? OutputPowerText(rawPower, powerFactor)
                                  : kNoValue);
    }
    // The calibration caption is updated for both kinds of source.
    calibration_->SetCaption(tr("Cal. %1 h").arg(calibrationHours));
}

void ButtonPanelWidget::SetHoursReadout(uint16_t hours) {
    hoursShown_ = hours;
    ShowHoursCaption();
}

uint8_t ButtonPanelWidget::SetLampState(uint8_t state) {
    return ShowSwitch(switches_[kLampSwitch], state);
}

uint8_t ButtonPanelWidget::SetLightGuideState(uint8_t state) {
    ShowLook(lightGuide_, LightGuideLook(state));
    return 0;
}

uint8_t ButtonPanelWidget::SetLockState(uint8_t state) {
    return ShowSwitch(switches_[kLockSwitch], state);
}

uint8_t ButtonPanelWidget::SetShutterState(uint8_t state) {
    return ShowSwitch(switches_[kShutterSwitch], state);
}

uint8_t ButtonPanelWidget::SetTemperatureLevel(uint8_t level) {
    ShowLook(temperature_, TemperatureLook(level));
    return 0;
}

// Every state other than kNoSourceState counts as connected. On reconnection the placeholders stay
// until the next readout replaces them.
uint8_t ButtonPanelWidget::SetPanelState(uint8_t state) {
    const bool connected = state != kNoSourceState;
    setEnabled(connected);
    setToolTip(connected ? QString() : tr("No light source connected"));
    if (!connected) {
        percentage_->setText(kNoValue);
        outputPower_->setText(tr("No source"));
    }
    return 0;
}

// Draws a vertical gradient panel with a 1-pixel border; the half-pixel inset puts the pen on
// pixel centres, so the border is sharp and not clipped at the widget's edge.
void ButtonPanelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0.0, QColor(0xf5, 0xf8, 0xfb));
    fill.setColorAt(1.0, QColor(0xe1, 0xe8, 0xef));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(0xa9, 0xb6, 0xc3), 1.0));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
}

}  // namespace varden
