#pragma once

#include <cstdint>

#include "core/drivers/entry_tables.h"
#include "core/platform/shell.h"
#include "core/source/lamp_source.h"
#include "core/source/led_source.h"

namespace varden {

enum class LightSource : uint8_t { None, Lamp, Led };

// The two light sources, and which of them commands go to and the panel shows.
class LightSources {
  public:
    LightSources(const LampApi& lamp, const LedApi& led, Shell& shell)
        : lamp_(lamp), led_(led), shell_(shell) {}

    LampSource& Lamp() { return lamp_; }
    LedSource& Led() { return led_; }
    const LampSource& Lamp() const { return lamp_; }
    const LedSource& Led() const { return led_; }

    // The source a command goes to, asked afresh for every command: the lamp library first,
    // the LED library only when the lamp source is not active.
    LightSource Active() const;
    // The unit of `source`; null for none.
    LightSourceUnit* Unit(LightSource source);
    // The active source, or None after telling the operator why nothing is sent when a source
    // is connected but does not answer.
    LightSource Answering();
    LightSourceUnit* AnsweringUnit() { return Unit(Answering()); }
    // After a prompt: true when `source` is still the active one; otherwise the operator is
    // told that the answer went nowhere.
    bool StillActiveAfterPrompt(LightSource source);
    // What the poll last read of `source`; the shown source's when there is none.
    const SourceStatus& StatusOf(LightSource source);

    // The source the panel shows and a recording follows: the lamp when it was polled last,
    // the LED source when the lamp was not there to be polled.
    LightSourceUnit& Front() { return lampInFront_ ? static_cast<LightSourceUnit&>(lamp_) : led_; }
    bool LampInFront() const { return lampInFront_; }
    void PutInFront(LightSource source) { lampInFront_ = source == LightSource::Lamp; }
    // Neither source driver counts a device.
    bool NeitherCounted() const { return lamp_.CountNow() == 0 && led_.CountNow() == 0; }

  private:
    LampSource lamp_;
    LedSource led_;
    Shell& shell_;
    bool lampInFront_ = true;
};

}  // namespace varden
