#include "core/meter/data_log_download.h"

#include <algorithm>
#include <cstdio>

#include "core/text/count_text.h"
#include "core/text/time_left_text.h"

namespace varden {

namespace {

constexpr int kRequestRetries = 25;
constexpr uint16_t kCountUnavailable = 0xFFFF;

// "2013-03-14 15:17:56" from the meter's date and time words. The seconds field holds half
// the seconds (two-second resolution in five bits).
std::string StoredTimeStamp(uint16_t date, uint16_t time) {
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", 2000 + (date >> 9),
                  (date >> 5) & 0x0F, date & 0x1F, time >> 11, (time >> 5) & 0x3F,
                  (time & 0x1F) * 2);
    return text;
}

// How far the download got, for the message that ends it early.
std::string ReceivedSoFar(unsigned received, std::optional<unsigned> total) {
    if (!total) {
        return "No stored readings were downloaded.";
    }
    return std::to_string(received) + " of " + CountText(*total, "stored reading") +
           (received == 1 ? " was" : " were") + " downloaded.";
}

}  // namespace

DataLogDownload::DataLogDownload(const MeterApi& api, uint16_t meterDevice, TabPanel& table,
                                 int64_t startedAt)
    : api_(api), device_(meterDevice), table_(table), startedAt_(startedAt) {}

DataLogDownload::Next DataLogDownload::Step(uint16_t powerFactor, int64_t now) {
    tickDue_ = false;
    if (phase_ == Phase::Ended) {
        return Next::Ended;
    }
    if (Request(powerFactor, now)) {
        retries_ = 0;
        Advance();
    } else if (retries_ < kRequestRetries) {
        ++retries_;
        tickDue_ = true;
        return Next::PauseThenTick;
    } else {
        retries_ = 0;
        GiveUp();
    }
    return phase_ == Phase::Ended ? Next::Ended : Next::Step;
}

bool DataLogDownload::Request(uint16_t powerFactor, int64_t now) {
    switch (phase_) {
        case Phase::Count: return api_.RequestNumStoredReadings(device_, &count_) != 0;
        case Phase::ReadingNumber:
            return api_.RequestReadingNumber(device_, &storedReadingNumber_) != 0;
        case Phase::Reading: {
            if (api_.RequestStoredReading(device_, &storedDate_, &storedTime_, &storedPower_,
                                          storedSpare_, &storedInput_, &storedSerial_) == 0) {
                return false;
            }
            // A reading is added only once the meter has delivered it.
            const float scale = powerFactor == 1000 ? 100.0f : 1000.0f;
            table_.AddDataLogRow(static_cast<uint16_t>(received_),
                                 StoredTimeStamp(storedDate_, storedTime_), storedPower_ * scale,
                                 storedInput_, storedSerial_);
            ++received_;
            // Whole seconds make the first estimates coarse; none is given before one passed.
            const int64_t elapsed = now - startedAt_;
            if (elapsed > 0) {
                secondsLeft_ = elapsed * (count_ - received_) / received_;
            }
            return true;
        }
        case Phase::MoveToNext: return api_.RequestNextStoredReading(device_) != 0;
        case Phase::Ended: break;
    }
    return false;
}

void DataLogDownload::Advance() {
    switch (phase_) {
        case Phase::Count:
            if (count_ == kCountUnavailable) {
                End("");  // the meter cannot give its log now (asleep): nothing to say
                return;
            }
            total_ = count_;
            phase_ = Phase::ReadingNumber;
            return;
        case Phase::ReadingNumber:
            if (count_ == 0) {
                End("");  // an empty log: the empty table says it all, no "0 of 0"
            } else {
                phase_ = Phase::Reading;
            }
            return;
        case Phase::Reading: phase_ = Phase::MoveToNext; return;
        case Phase::MoveToNext:
            if (received_ < count_) {
                phase_ = Phase::Reading;
            } else {
                End("");
            }
            return;
        case Phase::Ended: return;
    }
}

void DataLogDownload::GiveUp() {
    switch (phase_) {
        case Phase::ReadingNumber:
            // The reading number is used for nothing, so a meter that leaves it unanswered
            // costs the download nothing.
            Advance();
            return;
        case Phase::MoveToNext:
            // Moving past the last reading leads to nothing more to read: every reading has
            // arrived by then, so that step going unanswered is no failure.
            if (received_ >= count_) {
                End("");
                return;
            }
            break;
        default: break;
    }
    End("The power meter did not answer. " + ReceivedSoFar(received_, total_));
}

void DataLogDownload::Cancel() {
    if (phase_ != Phase::Ended) {
        End("The download was stopped. " + ReceivedSoFar(received_, total_));
    }
}

void DataLogDownload::End(std::string message) {
    phase_ = Phase::Ended;
    tickDue_ = false;
    endingMessage_ = std::move(message);
}

std::string DataLogDownload::ProgressText() const {
    if (!total_ || *total_ == 0) {
        return "Asking the power meter for its stored readings";
    }
    const unsigned total = *total_;
    const std::string text = "Reading " + std::to_string(std::min(received_ + 1, total)) + " of " +
                             std::to_string(total);
    if (!secondsLeft_) {
        return text + ", estimating the time left";
    }
    return text + ", " + TimeLeftText(*secondsLeft_);
}

}  // namespace varden
