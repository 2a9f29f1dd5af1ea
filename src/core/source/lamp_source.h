#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "core/drivers/entry_tables.h"
#include "core/source/library_source.h"
#include "core/source/source_display.h"

namespace varden {

// The lamp source on its library: discovery, the poll that reads it whole every tick, and the
// commands, its own among them (the lamp switch, the alarm, the monitor reading).
class LampSource final : public LibrarySource<LampApi> {
  public:
    // Unit numbers searched by discovery, inclusive.
    static constexpr uint16_t kLastUnit = 253;

    using LibrarySource::LibrarySource;

    // Every answering unit is identified and connected in turn, so the highest one stays
    // shown; `connected` runs after each. False when no unit is left.
    bool Discover(uint16_t count, const std::function<void()>& connected);
    // Reads the unit into its status and shows it.
    void Poll(SourceDisplay& display);

    void SwitchLamp(bool on);
    void ClearAlarm() { api_.ClearAlarm(Device()); }
    // The lamp's monitor reading over `count` samples; none while the unit does not answer.
    std::optional<unsigned short> MonitorReading(unsigned short count) const;
    // The unit's description for the properties dialog; false when it gave none.
    bool ReadInformation(OvataDeviceInfo& info) const {
        return api_.GetInformation(Device(), &info) != 0;
    }

    // Releasing the front panel also ends the connection.
    void UnlockFrontPanel() override;
    void FillIrisSettingDialog(IrisSettingDialog& dialog) override;
    void ApplyIrisSettingDialog(const IrisSettingDialog& dialog) override;
    void BeginCapture() override;
    void DriveToLevel(uint8_t level) override;
    void EndCapture() override;
    // The lamp needs its pauses to take each command before the next.
    void HandBack(Clock& clock) override;
};

}  // namespace varden
