#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/controls/tab_panel.h"
#include "core/drivers/entry_tables.h"

namespace varden {

// The download of the power meter's stored data log, made in small steps so that the window
// stays live between them. Each step makes one meter request; a request the meter has not
// answered yet is made again after a pause and a poll tick, up to 25 times. The meter sees the
// same exchange as from a download made in one go: the count, the reading number, then for
// each reading the reading itself and the move to the next one.
class DataLogDownload {
  public:
    // What the owner does before the next step.
    enum class Next { Step, PauseThenTick, Ended };

    static constexpr int kRetryPauseMs = 50;

    // `table` receives one row per reading as it arrives.
    DataLogDownload(const MeterApi& api, uint16_t meterDevice, TabPanel& table,
                    int64_t startedAt);

    // Makes the next request at calendar time `now`. The row of a reading that arrives is
    // scaled by the lamp's `powerFactor` as it is now.
    Next Step(uint16_t powerFactor, int64_t now);
    // The last step paused: the poll tick that follows a pause is due before the next step.
    bool TickDue() const { return tickDue_; }
    // Stops before the next request; the rows received stay in the table.
    void Cancel();

    bool Ended() const { return phase_ == Phase::Ended; }
    unsigned Received() const { return received_; }
    // The count the meter reported, once it has.
    std::optional<unsigned> Total() const { return total_; }
    // "Reading 13 of 600, about 1 min 50 s left", or what the download waits for before that.
    // The time left is estimated each time a reading arrives, from the pace so far.
    std::string ProgressText() const;
    // What the operator is told once the download has ended: empty when every reading came
    // in, or when the meter's log could not be read at all.
    std::string EndingMessage() const { return endingMessage_; }

  private:
    enum class Phase { Count, ReadingNumber, Reading, MoveToNext, Ended };

    // Makes the request of the current phase once; true when the meter answered.
    bool Request(uint16_t powerFactor, int64_t now);
    // Moves on after the request of the current phase was answered.
    void Advance();
    // Moves on after the meter left the request of the current phase unanswered to the end.
    void GiveUp();
    void End(std::string message);

    const MeterApi& api_;
    const uint16_t device_;
    TabPanel& table_;
    const int64_t startedAt_;
    Phase phase_ = Phase::Count;
    int retries_ = 0;
    bool tickDue_ = false;
    uint16_t count_ = 0;
    std::optional<unsigned> total_;
    unsigned received_ = 0;
    std::optional<int64_t> secondsLeft_;
    std::string endingMessage_;

    // One stored reading as the meter delivers it, overwritten for each reading.
    uint16_t storedDate_ = 0;
    uint16_t storedTime_ = 0;
    float storedPower_ = 0.0f;
    uint8_t storedSpare_[4] = {};
    uint8_t storedInput_ = 0;
    uint16_t storedSerial_ = 0;
    // Asked for as part of the exchange, used for nothing.
    uint16_t storedReadingNumber_ = 0;
};

}  // namespace varden
