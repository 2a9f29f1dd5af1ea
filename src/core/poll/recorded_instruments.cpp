#include "core/poll/recorded_instruments.h"

namespace varden {

std::vector<std::string> RecordedInstruments::DetectEvents() {
    return sources_.Front().DetectEvents([this] { return sources_.NeitherCounted(); });
}

std::optional<unsigned short> RecordedInstruments::MonitorReading(unsigned short count) {
    return sources_.Lamp().MonitorReading(count);
}

std::optional<float> RecordedInstruments::MeterReading() {
    // A sleeping meter reads nothing of the light: no sample rather than a dark one.
    if (!meterPolled_ || meter_.Asleep()) {
        return std::nullopt;
    }
    return meter_.ReadPowerNow();
}

MeterEvents RecordedInstruments::DetectMeterEvents() {
    return meterWatch_.Detect(meter_);
}

bool RecordedInstruments::ShutterOpen() {
    return sources_.Front().Status().shutterOpen != 0;
}

}  // namespace varden
