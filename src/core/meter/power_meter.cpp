// The power meter's connection, its menu commands and the settings changed on its tab-panel pages.
// A setting is read back at once, so the page shows what the meter took rather than what was typed.
#include "core/meter/power_meter.h"

#include <array>

namespace varden {

namespace {

constexpr const char* kMeterCaption = "Power Meter";

// The pages that show what the meter holds: all but the stability page.
constexpr std::array kMeterPages{TabPage::MeterReadings, TabPage::MeterSettings,
                                 TabPage::MeterDates, TabPage::DataLog, TabPage::PowerSnapshot};
constexpr int kMeterLabelTextSize = 63;

void EnableMeterPages(TabPanel& tabPanel, bool on) {
    for (TabPage page : kMeterPages) {
        tabPanel.EnablePage(page, on);
    }
}

}  // namespace

bool PowerMeter::Discover(uint16_t count, const std::function<void()>& connected) {
    // The lowest answering unit is connected.
    for (uint16_t unit = 0; unit <= kLastUnit; ++unit) {
        if (api_.DeviceActive(unit) == 0) {
            continue;
        }
        device_ = unit;
        api_.SetHexMode(device_);
        api_.GetWaveLength(device_, &wavelength_);
        api_.GetFiveFreqSetPoints(device_, &favourites_[0], &favourites_[1], &favourites_[2],
                                  &favourites_[3], &favourites_[4]);
        // The meter is asked for its light-guide text as part of connecting; the text is not
        // shown. One spare byte keeps the buffer terminated whatever the driver writes.
        std::array<char, kMeterLabelTextSize + 1> lightGuideText{};
        api_.RequestLGC(device_, lightGuideText.data(), kMeterLabelTextSize);
        // What every run taken with it carries, whichever pages are shown.
        serial_ = 0;
        version_ = 0;
        api_.RequestSN(device_, &serial_);
        api_.GetSoftwareVersion(device_, &version_);
        // The poll fetches both again for this connection.
        favouritesKnown_ = false;
        contrastKnown_ = false;
        connected_ = true;
        silence_.Reset();
        // A meter put to sleep before it was connected reads zero: the page says why.
        api_.GetUnitStatus(device_, &status_[0], &status_[1], &status_[2], &status_[3], &status_[4],
                           &status_[5]);
        asleep_ = status_[2] != 0;
        tabPanel_.ShowMeterState(asleep_ ? kMeterAsleep : kMeterLive);
        EnableMeterPages(tabPanel_, true);
        connected();
        break;
    }
    countSeen_ = count;
    if (!Active()) {
        connected_ = false;
        silence_.Reset();
        EnableMeterPages(tabPanel_, false);
        return false;
    }
    return true;
}

void PowerMeter::PrepareUnits(uint16_t count) {
    for (uint16_t unit = 0; unit < count; ++unit) {
        if (api_.DeviceActive(unit) != 0) {
            device_ = unit;
            api_.SetHexMode(unit);
            api_.GetFiveFreqSetPoints(unit, &favourites_[0], &favourites_[1], &favourites_[2],
                                      &favourites_[3], &favourites_[4]);
            favouritesKnown_ = false;
            contrastKnown_ = false;
        }
    }
}

const std::array<uint8_t, 3>& PowerMeter::CalibrationDueForExport(bool bound) {
    std::array<uint8_t, 3>& due = calDueDate_;
    const bool neverRead = due[0] == 0 && due[1] == 0 && due[2] == 0;
    if (neverRead && bound && Active()) {
        api_.RequestCalDueDate(device_, &due[0], &due[1], &due[2]);
    }
    return due;
}

void PowerMeter::NoteSilence() {
    if (silence_.Silent()) {
        tabPanel_.ShowMeterState(kMeterNotAnswering);
    }
}

bool PowerMeter::Answers() {
    if (api_.DeviceActive(device_) != 0) {
        return true;
    }
    if (connected_) {
        shell_.ShowMessage("The power meter is not answering; nothing was sent.", kMeterCaption,
                           MessageButtons::Ok);
    }
    return false;
}

void PowerMeter::ShowAsleep(bool asleep) {
    if (asleep == asleep_) {
        return;
    }
    asleep_ = asleep;
    tabPanel_.ShowMeterState(asleep ? kMeterAsleep : kMeterLive);
}

void PowerMeter::Shutdown() {
    if (!Answers()) {
        return;
    }
    if (shell_.ShowMessage("Do you want to shut down the power meter?",
                           "Power Meter Shutdown Confirmation",
                           MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The meter may have gone while the question was open.
    if (api_.DeviceActive(device_) == 0) {
        shell_.ShowMessage("The power meter is no longer connected; nothing was sent.",
                           kMeterCaption, MessageButtons::Ok);
        return;
    }
    api_.TurnRadiometerOff(device_);
}

void PowerMeter::Suspend() {
    if (Answers() && api_.PutRadiometerToSleep(device_) != 0) {
        ShowAsleep(true);
    }
}

void PowerMeter::Wakeup() {
    if (Answers() && api_.WakeRadiometer(device_) != 0) {
        ShowAsleep(false);
    }
}

void PowerMeter::SetClockToComputer() {
    // One moment, a second ahead to allow for the transfer, broken down once: the date and the
    // time sent are then always valid and belong together, also across midnight and New Year.
    const LocalTime t = clock_.ToLocalTime(clock_.Now() + 1);
    api_.SetRTD(device_, static_cast<uint8_t>(t.month), static_cast<uint8_t>(t.day),
                static_cast<uint8_t>(t.year - 2000));
    api_.SetRTC(device_, static_cast<uint8_t>(t.hour), static_cast<uint8_t>(t.minute),
                static_cast<uint8_t>(t.second));
}

void PowerMeter::ReadBackFavourites() {
    favouritesKnown_ = api_.GetFiveFreqSetPoints(device_, &favourites_[0], &favourites_[1],
                                                 &favourites_[2], &favourites_[3], &favourites_[4]);
    tabPanel_.ShowFavouriteWavelengths(favourites_[0], favourites_[1], favourites_[2],
                                       favourites_[3], favourites_[4]);
}

void PowerMeter::ClearFavourites() {
    if (!Answers()) {
        return;
    }
    for (uint8_t slot = 0; slot < 5; ++slot) {
        api_.SetFiveFreqSetPoints(device_, slot, 0);
    }
    // A sleeping meter keeps its favourites: what it holds is shown, not zeros.
    ReadBackFavourites();
}

void PowerMeter::SetFavourite(uint8_t slot, uint16_t wavelength) {
    if (!Answers()) {
        return;
    }
    api_.SetFiveFreqSetPoints(device_, slot, wavelength);
    // A refused entry goes back to what the meter holds.
    ReadBackFavourites();
}

void PowerMeter::SetContrast(uint8_t level) {
    if (!Answers()) {
        return;
    }
    api_.SetLCDContrast(device_, level);
    contrastKnown_ = api_.RequestContrast(device_, &contrast_);
    tabPanel_.ShowContrast(contrast_);
}

void PowerMeter::SetWavelength(uint16_t wavelength) {
    if (!Answers()) {
        return;
    }
    api_.SetWaveLength(device_, wavelength);
    api_.GetWaveLength(device_, &wavelength_);
    tabPanel_.ShowWavelength(wavelength_);
}

void PowerMeter::SetModeOption(uint8_t on, uint16_t mask) {
    // The other bits go back as the meter poll last read them.
    if (on != 0) {
        mode_ = static_cast<uint16_t>(mode_ | mask);
    } else {
        mode_ = static_cast<uint16_t>(mode_ & ~mask);
    }
    api_.SetMode(device_, mode_);
}

}  // namespace varden
