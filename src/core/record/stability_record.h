#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/record/measured_by.h"
#include "core/record/meter_events.h"

namespace varden {

// One sample of a stability recording: nominal elapsed time and deviation in percent from the
// record's first sample; a record measured by the power meter also keeps the power read.
// The export writes the deviation with this many decimals, and the figures use it so.
inline constexpr int kDeviationDecimals = 2;
// The power column's decimals, in milliwatts.
inline constexpr int kMilliwattDecimals = 3;
struct StabilitySample {
    uint32_t seconds = 0;
    double deviation = 0.0;
    // The part of a second past `seconds`: only a record sampled in every tick has one.
    uint16_t milliseconds = 0;
    // The meter's reading in milliwatts; not a number in a record of the monitor.
    double milliwatts = NAN;

    uint64_t ElapsedMilliseconds() const { return uint64_t{seconds} * 1000 + milliseconds; }
    bool HasPower() const { return !std::isnan(milliwatts); }
};

// One event of a recording: nominal elapsed seconds, the calendar time it was taken at (0 when
// not known) and a text of at most 99 characters.
struct StabilityEvent {
    uint32_t seconds = 0;
    char text[100] = {};
    int64_t takenAt = 0;
};

// An array that grows by `Step` entries whenever it is full, so that there is always room for
// one more entry. The entries live in blocks of `Step` that are never moved: a recording of
// days grows without copying what it already holds, and a growth costs one block.
template <typename T, uint32_t Step>
class GrowableArray {
  public:
    // True from Create() on.
    bool Exists() const { return exists_; }
    uint32_t Count() const { return count_; }
    uint32_t Capacity() const { return capacity_; }

    // Drops the old entries and starts with room for `Step` entries.
    void Create() {
        Free();
        exists_ = true;
        Grow();
    }
    void Free() {
        blocks_.clear();
        blocks_.shrink_to_fit();
        count_ = capacity_ = 0;
        exists_ = false;
    }

    // Stores one entry and grows when the array is full. False when there is no array or no
    // room (a growth that could not get memory): the entry is not stored, nothing is lost.
    bool Append(const T& entry) {
        if (count_ >= capacity_) {
            return false;
        }
        blocks_[count_ / Step][count_ % Step] = entry;
        ++count_;
        if (count_ >= capacity_) {
            Grow();
        }
        return true;
    }

    const T& operator[](uint32_t index) const { return blocks_[index / Step][index % Step]; }
    T& operator[](uint32_t index) { return blocks_[index / Step][index % Step]; }

    // Calls `visit` with each stored entry in order.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        uint32_t left = count_;
        for (const std::unique_ptr<T[]>& block : blocks_) {
            const uint32_t n = left < Step ? left : Step;
            for (uint32_t i = 0; i < n; ++i) {
                visit(block[i]);
            }
            left -= n;
            if (left == 0) {
                break;
            }
        }
    }

  private:
    void Grow() {
        std::unique_ptr<T[]> block(new (std::nothrow) T[Step]);
        if (!block) {
            return;
        }
        try {
            blocks_.push_back(std::move(block));
        } catch (const std::bad_alloc&) {
            return;
        }
        capacity_ += Step;
    }

    std::vector<std::unique_ptr<T[]>> blocks_;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    bool exists_ = false;
};

// When the samples were taken. Samples follow their nominal seconds on the calendar clock
// except across a pause or a late tick, so the record keeps one anchor where that relation
// changes instead of a calendar time per sample.
class SampleTimes {
  public:
    void Clear() { anchors_.clear(); }
    bool Known() const { return !anchors_.empty(); }
    // Sample `index` (the next after those noted) of `seconds` nominal time was taken at
    // calendar time `takenAt`.
    void Note(uint32_t index, uint32_t seconds, int64_t takenAt);
    // The calendar time at which sample `index` of `seconds` was taken; only when Known().
    int64_t TakenAt(uint32_t index, uint32_t seconds) const;

  private:
    struct Anchor {
        uint32_t firstSample;
        uint32_t seconds;
        int64_t takenAt;
    };
    std::vector<Anchor> anchors_;
};

// What a record was measured with, kept at its head.
struct RecordHead {
    MeasuredBy measuredBy = MeasuredBy::Monitor;
    // The power meter's serial number and wavelength at the start (meter records; 0 unknown).
    uint16_t meterSerial = 0;
    uint16_t wavelengthNm = 0;
    // The wavelength changed during the recording: powers are comparable only at one.
    bool wavelengthChanged = false;
};

// The samples and events of the current record, in time order. A record exists from the first
// start of a recording until the program ends; a new start replaces it.
struct StabilityRecord {
    GrowableArray<StabilitySample, 100> samples;
    GrowableArray<StabilityEvent, 10> events;
    SampleTimes sampleTimes;
    RecordHead head;

    bool Exists() const { return samples.Exists(); }
    void Create() {
        samples.Create();
        events.Create();
        sampleTimes.Clear();
        head = RecordHead{};
    }
};

// `text` cut to at most `limit` bytes. A cut that would split a UTF-8 character keeps the
// whole character out, so a remark typed with accents stays readable.
std::string_view CutText(std::string_view text, std::size_t limit);

}  // namespace varden
