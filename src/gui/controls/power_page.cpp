/*
 * Builds the power meter page: large power and reference readings, a hidden line for the meter's
 * state, a wavelength spin box and a row of five favourite-wavelength boxes. Readings pass through
 * MilliwattText unless the stored meter state is asleep, in which case they show the no-value
 * text. ShowMeterState also greys the readings whenever the meter is not live. Entries leave as
 * WavelengthEntered and as FavouriteEntered tagged with a 0-based slot. The instrument's values
 * come back through ShowWavelength and ShowFavourites, which go through ReadoutSpinBox so a
 * half-typed entry is not overwritten.
 */
#include "gui/controls/power_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "core/controls/tab_panel.h"
#include "gui/controls/panel_font.h"
#include "gui/controls/reading_text.h"
#include "gui/controls/readout_spin_box.h"

namespace varden {

namespace {

// A spin box for a wavelength in nm, as the meter takes it (16 bits).
ReadoutSpinBox* NewWavelengthBox(QWidget* parent, const QString& name, bool withUnit) {
    auto* box = new ReadoutSpinBox(parent);
    // The 0 to 65535 range keeps every entered value within the quint16 that the signals carry.
    box->setRange(0, 65535);
    if (withUnit) {
        box->setSuffix(QStringLiteral(" nm"));
    }
    box->setAlignment(Qt::AlignRight);
    box->setAccessibleName(name);
    return box;
}

QLabel* NewReading(QWidget* parent, const QString& name, int pointsLarger) {
    auto* label = new QLabel(kNoValue, parent);
    label->setAccessibleName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Callers pass 7 for power and 2 for reference, so power stands out as the main reading; both
    // are bold.
    QFont large = ResizedFont(label->font(), pointsLarger);
    large.setBold(true);
    label->setFont(large);
    return label;
}

QLabel* NewCaption(QWidget* parent, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

}  // namespace

PowerPage::PowerPage(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);

    power_ = NewReading(this, tr("Power"), 7);
    power_->setToolTip(tr("Power reading of the meter"));
    reference_ = NewReading(this, tr("Reference"), 2);
    reference_->setToolTip(tr("Reference reading of the meter"));
    grid->addWidget(NewCaption(this, tr("Power")), 0, 0);
    grid->addWidget(NewCaption(this, tr("Reference")), 0, 1);
    grid->addWidget(power_, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(reference_, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
    // The state line sits in row 5, below the favourites, and stays hidden while the meter is
    // live.
    meterState_ = new QLabel(this);
    meterState_->setAccessibleName(tr("Meter state"));
    meterState_->hide();
    grid->addWidget(meterState_, 5, 0, 1, 2);

    auto* wavelengthLabel = new QLabel(tr("&Wavelength"), this);
    wavelength_ = NewWavelengthBox(this, tr("Wavelength"), true);
    wavelength_->setToolTip(tr("Wavelength the meter measures at; press Enter to set it"));
    wavelengthLabel->setBuddy(wavelength_);
    auto* wavelengthRow = new QHBoxLayout;
    wavelengthRow->addWidget(wavelengthLabel);
    wavelengthRow->addWidget(wavelength_);
    wavelengthRow->addStretch(1);
    grid->addLayout(wavelengthRow, 2, 0, 1, 2);
    connect(wavelength_, &ReadoutSpinBox::ValueEntered, this,
            [this](int nm) { Q_EMIT WavelengthEntered(static_cast<quint16>(nm)); });

    // The five boxes share one unit, given in their caption, so that they fit side by side.
    auto* favouritesLabel = new QLabel(tr("Fa&vourite wavelengths (nm)"), this);
    grid->addWidget(favouritesLabel, 3, 0, 1, 2);
    auto* favouritesRow = new QHBoxLayout;
    favouritesRow->setSpacing(4);
    for (int slot = 0; slot < 5; ++slot) {
        ReadoutSpinBox* box =
            NewWavelengthBox(this, tr("Favourite wavelength %1 in nm").arg(slot + 1), false);
        // Hides the arrow buttons to keep the row narrow. The up and down keys still step the
        // value, and each step is entered.
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
        box->setToolTip(tr("Favourite %1 of the meter; press Enter to store it").arg(slot + 1));
        favouritesRow->addWidget(box);
        favourites_[static_cast<std::size_t>(slot)] = box;
        // The slot is captured by value, so each box reports its own 0-based slot; the third box
        // raises FavouriteEntered(2, nm).
        connect(box, &ReadoutSpinBox::ValueEntered, this, [this, slot](int nm) {
            Q_EMIT FavouriteEntered(static_cast<quint8>(slot), static_cast<quint16>(nm));
        });
    }
    // The label's mnemonic (Alt+V) moves the focus to the first favourite box.
    favouritesLabel->setBuddy(favourites_[0]);
    grid->addLayout(favouritesRow, 4, 0, 1, 2);
    // Empty row 6 takes the spare height so the rows above stay packed at the top. Spare width is
    // split 3 to 2 between the power and reference columns.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
}

void PowerPage::ShowPower(float milliwatts) {
    // A sleeping meter answers zero, which is no reading.
    power_->setText(state_ == kMeterAsleep ? kNoValue : MilliwattText(milliwatts));
}

void PowerPage::ShowReference(float milliwatts) {
    reference_->setText(state_ == kMeterAsleep ? kNoValue : MilliwattText(milliwatts));
}

void PowerPage::ShowMeterState(uint8_t state) {
    // A repeated state returns early, so unchanged reports neither clear the readings nor rewrite
    // the state line.
    if (state == state_) {
        return;
    }
    state_ = state;
    // Every state but live greys both readings, including a meter that is not answering, whose
    // last values stay on screen.
    const bool live = state == kMeterLive;
    power_->setEnabled(live);
    reference_->setEnabled(live);
    // Only a sleeping meter has its readings cleared; ShowPower and ShowReference then keep them
    // cleared for as long as state_ stays asleep.
    if (state == kMeterAsleep) {
        power_->setText(kNoValue);
        reference_->setText(kNoValue);
    }
    meterState_->setText(state == kMeterAsleep        ? tr("The power meter is asleep.")
                         : state == kMeterNotAnswering ? tr("The power meter is not answering; "
                                                            "the readings shown are old.")
                                                       : QString());
    meterState_->setVisible(!live);
}

void PowerPage::ShowWavelength(uint16_t nanometres) {
    wavelength_->ShowValue(nanometres);
}

void PowerPage::ShowFavourites(const std::array<uint16_t, 5>& nanometres) {
    // Passes on all five slots. ReadoutSpinBox leaves a box untouched while the operator is typing
    // in it or when its value has not changed.
    for (std::size_t slot = 0; slot < nanometres.size(); ++slot) {
        favourites_[slot]->ShowValue(nanometres[slot]);
    }
}

}  // namespace varden
