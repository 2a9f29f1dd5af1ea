#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "core/controls/tab_panel.h"
#include "core/drivers/entry_tables.h"
#include "core/drivers/unit_silence.h"
#include "core/platform/clock.h"
#include "core/platform/shell.h"

namespace varden {

// The power meter on its library: discovery, the poll of the tab-panel page in front on its own
// cadence, and the settings commands. A setting is read back at once, so the page shows what the
// meter took rather than what was typed.
class PowerMeter {
  public:
    // Unit numbers searched by discovery, inclusive.
    static constexpr uint16_t kLastUnit = 253;

    PowerMeter(const MeterApi& api, Shell& shell, TabPanel& tabPanel, Clock& clock)
        : api_(api), shell_(shell), tabPanel_(tabPanel), clock_(clock) {}

    const MeterApi& Api() const { return api_; }
    uint16_t Device() const { return device_; }
    uint16_t CountSeen() const { return countSeen_; }
    bool Connected() const { return connected_; }
    // Connected but silent for a second or more.
    bool NotAnswering() const { return silence_.NotAnswering(); }
    bool Active() const { return api_.DeviceActive(device_) != 0; }
    // Present in a tick: the unit answers and the driver counts a device in that tick.
    bool Present(uint16_t count) const { return Active() && count != 0; }

    // A library just bound: unit 0, no device counted yet.
    void ResetSelection() {
        device_ = 0;
        countSeen_ = 0;
    }
    // Start-up after binding: the first page, read at the first poll, and no wavelength or
    // favourites known yet.
    void ResetReadings() {
        countdown_ = 0;
        selectedPage_ = 0;
        favourites_.fill(0);
        wavelength_ = 0;
    }
    // The lowest answering unit is connected and its pages enabled; `connected` runs after.
    // False, with the pages greyed, when no unit is left.
    bool Discover(uint16_t count, const std::function<void()>& connected);
    // A tick in which the meter is present: the page in front is read when its countdown has
    // run out; while a capture runs the power is read in every tick.
    void Poll(bool captureRunning);
    // A tick in which a connected meter does not answer; after a second the page says so.
    void NoteSilence();

    // The tab-panel page in front, which decides what the poll reads.
    void SelectPage(uint16_t page) { selectedPage_ = page; }
    uint16_t SelectedPage() const { return selectedPage_; }
    // The power as last read, in watts.
    float Power() const { return power_; }
    // The power read now, in watts, for a sample of a stability record; what the panel shows
    // stays as its own poll read it.
    float ReadPowerNow() const {
        float watts = 0.0f;
        api_.GetOutputPower(device_, &watts);
        return watts;
    }
    // The wavelength read now, for a record that names it at its head: the operator may have
    // changed it on the meter since the page last read it. (The serial is read at connection.)
    void ReadWavelengthNow() { api_.GetWaveLength(device_, &wavelength_); }
    // As the meter last reported it or was told by the panel.
    bool Asleep() const { return asleep_; }
    uint16_t Wavelength() const { return wavelength_; }
    // As the settings page last read them; 0 when never read.
    uint16_t Serial() const { return serial_; }
    uint16_t SoftwareVersion() const { return version_; }
    const std::array<uint16_t, 5>& Favourites() const { return favourites_; }
    bool FavouritesKnown() const { return favouritesKnown_ != 0; }
    bool ContrastKnown() const { return contrastKnown_ != 0; }
    uint16_t Mode() const { return mode_; }
    uint16_t PollCountdown() const { return countdown_; }
    // The calibration due date as the dates page last read it (month, day, year in the
    // century); when it was never read and the bound meter is there, it is asked for now.
    const std::array<uint8_t, 3>& CalibrationDueForExport(bool bound);
    // At binding, every active unit of `count` is put into hexadecimal mode and its favourites
    // read; the highest ends up selected.
    void PrepareUnits(uint16_t count);

    // True when the meter answers; a connected meter that does not is told to the operator.
    bool Answers();
    void Shutdown();
    void Suspend();
    void Wakeup();
    void SetClockToComputer();
    void ClearFavourites();
    void SetFavourite(uint8_t slot, uint16_t wavelength);
    void SetContrast(uint8_t level);
    void SetWavelength(uint16_t wavelength);
    void SetModeOption(uint8_t on, uint16_t mask);

    // Let a test put the meter into a state without scripting its polls.
    void ReadPageAtNextPollForTesting() { countdown_ = 0; }
    void UseUnitForTesting(uint16_t unit) { device_ = unit; }
    void SetModeForTesting(uint16_t mode) { mode_ = mode; }
    void SetFavouritesUnknownForTesting() { favouritesKnown_ = 0; }
    void SetCalibrationDueForTesting(const std::array<uint8_t, 3>& date) { calDueDate_ = date; }
    void SetPowerForTesting(float watts) { power_ = watts; }

  private:
    // The power page tells a sleeping meter from one that reads nothing.
    void ShowAsleep(bool asleep);
    void ReadBackFavourites();

    const MeterApi& api_;
    Shell& shell_;
    TabPanel& tabPanel_;
    Clock& clock_;

    uint16_t device_ = 0;
    uint16_t countSeen_ = 0;
    uint16_t countdown_ = 0;
    uint16_t selectedPage_ = 0;
    // From the discovery that found the unit until one no longer finds it.
    bool connected_ = false;
    UnitSilence silence_;
    // As the meter last reported it or was told by the panel.
    bool asleep_ = false;

    float power_ = 0.0f;
    float reference_ = 0.0f;
    uint16_t serial_ = 0;
    uint16_t version_ = 0;
    uint16_t mode_ = 0;
    uint8_t contrast_ = 0;
    std::array<int32_t, 6> status_{};
    std::array<uint8_t, 3> calDueDate_{};
    std::array<uint8_t, 3> oprCalDueDate_{};
    std::array<uint8_t, 3> date_{};
    std::array<uint8_t, 3> time_{};
    uint16_t wavelength_ = 0;
    std::array<uint16_t, 5> favourites_{};
    // Fetched once per connection; the driver's answer, so a failed fetch is repeated.
    int32_t favouritesKnown_ = 0;
    int32_t contrastKnown_ = 0;
};

}  // namespace varden
