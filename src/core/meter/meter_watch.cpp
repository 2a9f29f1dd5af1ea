/*
 * Compares the meter's wavelength, sleep and silence flags with the values kept from the baseline
 * or the last detection, adds one text per change to the returned events, and keeps the new
 * values, so each change is reported once. TakeBaseline sets the starting point.
 */
#include "core/meter/meter_watch.h"

namespace varden {

void MeterWatch::TakeBaseline(const PowerMeter& meter) {
    wavelength_ = meter.Wavelength();
    asleep_ = meter.Asleep();
    silent_ = meter.NotAnswering();
}

MeterEvents MeterWatch::Detect(const PowerMeter& meter) {
    MeterEvents events;
    // 0 is a wavelength not read yet: learning it is no change.
    const uint16_t wavelength = meter.Wavelength();
    if (wavelength != wavelength_ && wavelength != 0) {
        // With a kept 0 and a reading of 532, 532 is kept silently; a later 633 then adds the text
        // and sets wavelengthChanged.
        if (wavelength_ != 0) {
            events.texts.push_back(kWavelengthChangedEvent + std::to_string(wavelength) + " nm");
            events.wavelengthChanged = true;
        }
        wavelength_ = wavelength;
    }
    // Both directions of a flip are reported.
    if (meter.Asleep() != asleep_) {
        asleep_ = meter.Asleep();
        events.texts.emplace_back(asleep_ ? "Power Meter Asleep" : "Power Meter Woken");
    }
    if (meter.NotAnswering() != silent_) {
        silent_ = meter.NotAnswering();
        events.texts.emplace_back(silent_ ? "Power Meter Not Answering" : "Power Meter Answering");
    }
    return events;
}

}  // namespace varden
