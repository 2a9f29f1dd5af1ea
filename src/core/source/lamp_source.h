#pragma once

#include <cstdint>
#include <functional>

#include "core/drivers/entry_tables.h"
#include "core/source/light_source_unit.h"
#include "core/source/source_display.h"

namespace varden {

// The lamp source on its library: discovery, the poll that reads it whole every tick, and the
// unit that commands address.
class LampSource : public LightSourceUnit {
  public:
    // Unit numbers searched by discovery, inclusive.
    static constexpr uint16_t kLastUnit = 253;

    explicit LampSource(const LampApi& api) : api_(api) {}

    const LampApi& Api() const { return api_; }
    // The unit answers its library.
    bool Active() const { return api_.DeviceActive(Device()) != 0; }
    // Present in a tick: the unit answers and the driver counts a device in that tick.
    bool Present(uint16_t count) const { return Active() && count != 0; }
    // Every answering unit is identified and connected in turn, so the highest one stays
    // shown; `connected` runs after each. False when no unit is left.
    bool Discover(uint16_t count, const std::function<void()>& connected);
    // Reads the unit into its status and shows it.
    void Poll(SourceDisplay& display);

  private:
    const LampApi& api_;
};

}  // namespace varden
