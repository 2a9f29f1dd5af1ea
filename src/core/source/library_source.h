#pragma once

#include <cstdint>

#include "core/source/light_source_unit.h"

namespace varden {

// A light source on its driver library. The lamp and LED libraries share the entries these
// commands use, so the commands that both send alike are written here once.
template <typename Entries>
class LibrarySource : public LightSourceUnit {
  public:
    explicit LibrarySource(const Entries& api) : api_(api) {}

    const Entries& Api() const { return api_; }
    bool Active() const final { return api_.DeviceActive(Device()) != 0; }
    // Present in a tick: the unit answers and the driver counts a device in that tick.
    bool Present(uint16_t count) const { return Active() && count != 0; }
    // How many units the driver counts now.
    uint16_t CountNow() const { return static_cast<uint16_t>(api_.GetNumDevicesConnected()); }

    void StepIris(bool up) final {
        if (up) {
            api_.IncrementIrisSetting(Device());
        } else {
            api_.DecrementIrisSetting(Device());
        }
    }
    void SetShutter(bool open) final {
        if (open) {
            api_.OpenShutter(Device());
        } else {
            api_.CloseShutter(Device());
        }
    }
    void SetFeedback(bool on) final {
        if (on) {
            api_.TurnCLFOn(Device());
        } else {
            api_.TurnCLFOff(Device());
        }
    }
    void LockFrontPanel() final {
        api_.SendConnect(Device());
        api_.EnablePCShutterControl(Device());
        api_.LockFrontPanel(Device());
    }
    void UnlockFrontPanel() override {
        api_.UnlockFrontPanel(Device());
        api_.DisableShutterControl(Device());
    }
    void ClearCalibration() final { api_.ClearCalibration(Device()); }

  protected:
    const Entries& api_;
};

}  // namespace varden
