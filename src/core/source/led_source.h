#pragma once

#include <cstdint>
#include <functional>

#include "core/drivers/entry_tables.h"
#include "core/source/library_source.h"
#include "core/source/source_display.h"

namespace varden {

// The LED source on its library: discovery, and the poll that reads its status every tick and
// its slow values (percentage, temperatures, hours) less often.
class LedSource final : public LibrarySource<LedApi> {
  public:
    // Unit numbers searched by discovery, inclusive.
    static constexpr uint16_t kLastUnit = 19;
    // Polls between two reads of the percentage and temperatures.
    static constexpr uint8_t kSlowPollInterval = 10;

    // The LED source is never set below 1 %; its level 0 is a closed shutter instead.
    static constexpr uint16_t kLowestLevel = 1;

    using LibrarySource::LibrarySource;

    // The unit shown stays shown while it answers, whatever other units come and go. Otherwise
    // every answering unit is identified and the highest stays shown; `connected` runs after
    // each. False when no unit is left.
    bool Discover(uint16_t count, const std::function<void()>& connected);
    // Reads the unit into its status; shows it on `display` unless that is null (another
    // source is the one shown). `now` decides the minute's hours reading.
    void Poll(SourceDisplay* display, int64_t now);
    // The next poll reads everything, the slow values included.
    void ReadAllNext() {
        countdown_ = 0;
        hoursPending_ = true;
    }
    uint8_t SlowPollCountdown() const { return countdown_; }

    // The LED source reports no output power and takes no power setting.
    void FillIrisSettingDialog(IrisSettingDialog& dialog) override;
    void ApplyIrisSettingDialog(const IrisSettingDialog& dialog) override;
    void BeginCapture() override;
    void DriveToLevel(uint8_t level) override;
    void EndCapture() override;
    void HandBack(Clock& clock) override;

  private:
    uint8_t countdown_ = 0;
    // The hours are read at connection, then once a minute.
    bool hoursPending_ = false;
};

}  // namespace varden
