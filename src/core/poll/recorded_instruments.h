#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/meter/meter_watch.h"
#include "core/meter/power_meter.h"
#include "core/source/light_sources.h"
#include "core/stability/stability_recorder.h"

namespace varden {

// What a recording reads of the instruments within a poll tick: the shown source's events, the
// lamp's monitor reading, the meter's reading and events.
class RecordedInstruments : public RecordedSource {
  public:
    RecordedInstruments(LightSources& sources, PowerMeter& meter, MeterWatch& meterWatch)
        : sources_(sources), meter_(meter), meterWatch_(meterWatch) {}

    // Whether the meter answered in this tick's poll: only then may a sample read it.
    void SetMeterPolled(bool polled) { meterPolled_ = polled; }

    std::vector<std::string> DetectEvents() override;
    std::optional<unsigned short> MonitorReading(unsigned short count) override;
    std::optional<float> MeterReading() override;
    MeterEvents DetectMeterEvents() override;
    bool ShutterOpen() override;

  private:
    LightSources& sources_;
    PowerMeter& meter_;
    MeterWatch& meterWatch_;
    bool meterPolled_ = false;
};

}  // namespace varden
