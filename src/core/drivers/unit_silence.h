#pragma once

#include <cstdint>

namespace varden {

// How long a connected unit has gone without answering. It is taken as not answering only after
// a second of silence, so that one missed answer does not make the display flicker.
class UnitSilence {
  public:
    static constexpr uint8_t kTicksBeforeNotAnswering = 10;  // one second of 100 ms ticks

    // A tick without an answer; true on the tick the unit turns into not answering.
    bool Silent() {
        if (notAnswering_) {
            return false;
        }
        if (++ticks_ >= kTicksBeforeNotAnswering) {
            notAnswering_ = true;
            return true;
        }
        return false;
    }
    // A tick with an answer; true when the unit had been shown as not answering.
    bool Answered() {
        const bool wasNotAnswering = notAnswering_;
        Reset();
        return wasNotAnswering;
    }
    void Reset() {
        ticks_ = 0;
        notAnswering_ = false;
    }
    bool NotAnswering() const { return notAnswering_; }

  private:
    uint8_t ticks_ = 0;
    bool notAnswering_ = false;
};

}  // namespace varden
