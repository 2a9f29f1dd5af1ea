#pragma once

#include <cstdint>

namespace varden {

// What measures a stability record: the light source's own monitor (the lamp's reading, before
// the shutter and the optics) or the power meter at the sample plane (any source).
enum class MeasuredBy : uint8_t { Monitor, Meter };

}  // namespace varden
