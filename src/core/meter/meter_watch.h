#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/meter/power_meter.h"
#include "core/record/meter_events.h"

namespace varden {

// Watches the power meter for a recording it measures: its wavelength, sleep and silence as
// the panel last learnt them. Asks the meter nothing.
class MeterWatch {
  public:
    // The meter as it is now is what later changes are told against.
    void TakeBaseline(const PowerMeter& meter);
    MeterEvents Detect(const PowerMeter& meter);

  private:
    uint16_t wavelength_ = 0;
    bool asleep_ = false;
    bool silent_ = false;
};

}  // namespace varden
