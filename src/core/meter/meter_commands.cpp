// The power meter's menu commands and the settings changed on its tab-panel pages. A setting is
// read back at once, so the page shows what the meter took rather than what was typed.
#include "core/app/control_panel_dlg.h"

namespace varden {

namespace {

constexpr const char* kMeterCaption = "Power Meter";

}  // namespace

bool CVardenControlPanelDlg::MeterAnswers() {
    if (meterApi.DeviceActive(meterDevice) != 0) {
        return true;
    }
    if (meterConnected) {
        shell.ShowMessage("The power meter is not answering; nothing was sent.", kMeterCaption,
                          MessageButtons::Ok);
    }
    return false;
}

void CVardenControlPanelDlg::ShowMeterAsleep(bool asleep) {
    if (asleep == meterAsleep) {
        return;
    }
    meterAsleep = asleep;
    tabPanel.ShowMeterState(asleep ? kMeterAsleep : kMeterLive);
}

void CVardenControlPanelDlg::OnShutdownPowerMeter() {
    if (!MeterAnswers()) {
        return;
    }
    if (shell.ShowMessage("Do you want to shut down the power meter?",
                          "Power Meter Shutdown Confirmation",
                          MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // The meter may have gone while the question was open.
    if (meterApi.DeviceActive(meterDevice) == 0) {
        shell.ShowMessage("The power meter is no longer connected; nothing was sent.",
                          kMeterCaption, MessageButtons::Ok);
        return;
    }
    meterApi.TurnRadiometerOff(meterDevice);
}

void CVardenControlPanelDlg::OnSuspendPowerMeter() {
    if (MeterAnswers() && meterApi.PutRadiometerToSleep(meterDevice) != 0) {
        ShowMeterAsleep(true);
    }
}

void CVardenControlPanelDlg::OnWakeupPowerMeter() {
    if (MeterAnswers() && meterApi.WakeRadiometer(meterDevice) != 0) {
        ShowMeterAsleep(false);
    }
}

void CVardenControlPanelDlg::OnSetRtcToPcClock() {
    // One moment, a second ahead to allow for the transfer, broken down once: the date and the
    // time sent are then always valid and belong together, also across midnight and New Year.
    const LocalTime t = clock.ToLocalTime(clock.Now() + 1);
    meterApi.SetRTD(meterDevice, static_cast<uint8_t>(t.month), static_cast<uint8_t>(t.day),
                    static_cast<uint8_t>(t.year - 2000));
    meterApi.SetRTC(meterDevice, static_cast<uint8_t>(t.hour), static_cast<uint8_t>(t.minute),
                    static_cast<uint8_t>(t.second));
}

void CVardenControlPanelDlg::ReadBackFavourites() {
    favouritesKnown = meterApi.GetFiveFreqSetPoints(
        meterDevice, &favouriteWavelengths[0], &favouriteWavelengths[1], &favouriteWavelengths[2],
        &favouriteWavelengths[3], &favouriteWavelengths[4]);
    tabPanel.ShowFavouriteWavelengths(favouriteWavelengths[0], favouriteWavelengths[1],
                                      favouriteWavelengths[2], favouriteWavelengths[3],
                                      favouriteWavelengths[4]);
}

void CVardenControlPanelDlg::OnClearFavouriteWavelengths() {
    if (!MeterAnswers()) {
        return;
    }
    for (uint8_t slot = 0; slot < 5; ++slot) {
        meterApi.SetFiveFreqSetPoints(meterDevice, slot, 0);
    }
    // A sleeping meter keeps its favourites: what it holds is shown, not zeros.
    ReadBackFavourites();
}

void CVardenControlPanelDlg::OnFavouriteWavelengthSet(uint8_t slot, uint16_t wavelength) {
    if (!MeterAnswers()) {
        return;
    }
    meterApi.SetFiveFreqSetPoints(meterDevice, slot, wavelength);
    // A refused entry goes back to what the meter holds.
    ReadBackFavourites();
}

void CVardenControlPanelDlg::OnContrastChanged(uint8_t level) {
    if (!MeterAnswers()) {
        return;
    }
    meterApi.SetLCDContrast(meterDevice, level);
    contrastKnown = meterApi.RequestContrast(meterDevice, &meterContrast);
    tabPanel.ShowContrast(meterContrast);
}

void CVardenControlPanelDlg::OnWavelengthChanged(uint16_t wavelength) {
    if (!MeterAnswers()) {
        return;
    }
    meterApi.SetWaveLength(meterDevice, wavelength);
    meterApi.GetWaveLength(meterDevice, &meterWavelength);
    tabPanel.ShowWavelength(meterWavelength);
}

void CVardenControlPanelDlg::OnModeOptionChanged(uint8_t on, uint16_t mask) {
    // The other bits go back as the meter poll last read them.
    if (on != 0) {
        meterMode = static_cast<uint16_t>(meterMode | mask);
    } else {
        meterMode = static_cast<uint16_t>(meterMode & ~mask);
    }
    meterApi.SetMode(meterDevice, meterMode);
}

}  // namespace varden
