// The power meter's poll: every few ticks, the values of the tab-panel page now shown;
// while an automatic capture runs, the power in every tick as well.
#include "core/meter/power_meter.h"

namespace varden {

namespace {

// Ticks skipped after reading a page, so each page is read once per 9, 13, 11 or 5 ticks.
constexpr uint16_t kReadingsPageWait = 8;
constexpr uint16_t kSettingsPageWait = 12;
constexpr uint16_t kDatesPageWait = 10;
constexpr uint16_t kPowerOnlyPageWait = 4;

// Mode-word bit that reports hexadecimal mode.
constexpr uint16_t kHexModeBit = 1u << 1;

constexpr bool BitSet(uint16_t word, int bit) {
    return ((word >> bit) & 1u) != 0;
}
constexpr bool BitClear(uint16_t word, int bit) {
    return !BitSet(word, bit);
}

// The panel shows milliwatts; the product is taken in double precision.
float Milliwatts(float watts) {
    return static_cast<float>(static_cast<double>(watts) * 1000.0);
}

}  // namespace

void PowerMeter::Poll(bool captureRunning) {
    if (silence_.Answered()) {
        tabPanel_.ShowMeterState(asleep_ ? kMeterAsleep : kMeterLive);
    }
    // A running capture stores the reading of the tick it records in, so the reading is taken
    // in every tick while it runs, whichever page the operator has in front; the page reads
    // below then use it instead of asking the meter a second time.
    const bool powerRead = captureRunning;
    if (powerRead) {
        api_.GetOutputPower(device_, &power_);
    }
    if (countdown_ != 0) {
        --countdown_;
        return;
    }
    switch (selectedPage_) {
        case PageNumber(TabPage::MeterReadings):
            if (!powerRead) {
                api_.GetOutputPower(device_, &power_);
            }
            tabPanel_.ShowPower(Milliwatts(power_));
            api_.RequestReference(device_, &reference_);
            tabPanel_.ShowReference(Milliwatts(reference_));
            api_.GetWaveLength(device_, &wavelength_);
            tabPanel_.ShowWavelength(wavelength_);
            // Fetched once per connection; a failed fetch is repeated at the next read.
            if (favouritesKnown_ == 0) {
                favouritesKnown_ =
                    api_.GetFiveFreqSetPoints(device_, &favourites_[0], &favourites_[1],
                                              &favourites_[2], &favourites_[3], &favourites_[4]);
                tabPanel_.ShowFavouriteWavelengths(favourites_[0], favourites_[1], favourites_[2],
                                                   favourites_[3], favourites_[4]);
            }
            countdown_ = kReadingsPageWait;
            break;

        case PageNumber(TabPage::MeterSettings):
            if (contrastKnown_ == 0) {
                contrastKnown_ = api_.RequestContrast(device_, &contrast_);
                tabPanel_.ShowContrast(contrast_);
            }
            api_.RequestSN(device_, &serial_);
            tabPanel_.ShowSerialNumber(static_cast<int16_t>(serial_));
            api_.RequestMode(device_, &mode_);
            // Bits 15, 3 and 4 are options the panel shows as enabled while they are clear.
            // Bit 11 has no indicator of its own.
            tabPanel_.ShowModeBit0Set(BitSet(mode_, 0));
            tabPanel_.ShowModeBit15Clear(BitClear(mode_, 15));
            tabPanel_.ShowModeBit3Clear(BitClear(mode_, 3));
            tabPanel_.ShowModeBit4Clear(BitClear(mode_, 4));
            tabPanel_.ShowModeBit8Set(BitSet(mode_, 8));
            tabPanel_.ShowModeBit9Set(BitSet(mode_, 9));
            tabPanel_.ShowModeBit10Set(BitSet(mode_, 10));
            tabPanel_.ShowModeBit12Set(BitSet(mode_, 12));
            // The panel reads the meter's numbers in hexadecimal; a meter that has left that
            // mode is put back into it.
            if ((mode_ & kHexModeBit) == 0) {
                api_.SetHexMode(device_);
            }
            api_.GetUnitStatus(device_, &status_[0], &status_[1], &status_[2], &status_[3],
                               &status_[4], &status_[5]);
            tabPanel_.ShowUnitStatusValue1(static_cast<uint8_t>(status_[0]));
            tabPanel_.ShowUnitStatusValue2(static_cast<uint8_t>(status_[1]));
            ShowAsleep(status_[2] != 0);
            api_.GetSoftwareVersion(device_, &version_);
            tabPanel_.ShowMeterVersion(static_cast<int16_t>(version_));
            countdown_ = kSettingsPageWait;
            break;

        case PageNumber(TabPage::MeterDates):
            api_.RequestCalDueDate(device_, &calDueDate_[0], &calDueDate_[1], &calDueDate_[2]);
            tabPanel_.ShowCalibrationDue(calDueDate_[0], calDueDate_[1], calDueDate_[2]);
            api_.RequestTimeDate(device_, &date_[0], &date_[1], &date_[2]);
            api_.RequestRTC(device_, &time_[0], &time_[1], &time_[2]);
            tabPanel_.ShowMeterDateTime(date_[0], date_[1], date_[2], time_[0], time_[1], time_[2]);
            api_.RequestOPRCalDueDate(device_, &oprCalDueDate_[0], &oprCalDueDate_[1],
                                      &oprCalDueDate_[2]);
            tabPanel_.ShowSecondCalibrationDue(oprCalDueDate_[0], oprCalDueDate_[1],
                                               oprCalDueDate_[2]);
            countdown_ = kDatesPageWait;
            break;

        case PageNumber(TabPage::PowerSnapshot):
            // Keeps the reading fresh for cell captures without showing it.
            if (!powerRead) {
                api_.GetOutputPower(device_, &power_);
            }
            countdown_ = kPowerOnlyPageWait;
            break;

        default:
            // The stored data log and the stability graph need no meter readings.
            break;
    }
}

}  // namespace varden
