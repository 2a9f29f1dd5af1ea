/*
 * Exports the bench library's C entry points. Each one checks its C arguments, takes the lock of
 * the single Bench from Bench::Instance(), and hands the work to Bench methods or to
 * RunBenchCommand. The loaders, setters, getters, attach and detach call Refresh after locking.
 * The clock functions, bench_units and bench_add_stored_reading use the bench as it stands. Flag
 * results are 1 on success and 0 on refusal; an empty refusal string from Bench counts as success.
 */
#include "sim/bench_control.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "sim/bench_commands.h"
#include "sim/bench_model.h"

using varden::sim::Bench;
using varden::sim::Family;

namespace {

// Only the three BenchFamily values pass; every entry point that takes a family checks this before
// casting.
bool KnownFamily(int family) {
    return family == BENCH_LAMP || family == BENCH_METER || family == BENCH_LED;
}

// The number is cast unchanged, so each BENCH_ value is taken as the Family with the same number.
Family ToFamily(int family) {
    return static_cast<Family>(family);
}

}  // namespace

extern "C" {

int bench_reset(void) {
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    // An unset or an empty VARDEN_BENCH_FILE both mean the default bench, and reset then returns
    // 0.
    const char* path = std::getenv(varden::sim::kBenchFileVariable);
    if (path == nullptr || *path == '\0') {
        bench.LoadDefaults();
        return 0;
    }
    // A file that cannot be read still leaves the default bench loaded and returns -1.
    return bench.LoadDescriptionFile(path);
}

int bench_load(const char* description) {
    if (description == nullptr) {
        return -1;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    // With no problems list, refused lines go to stderr and the rest of the description still
    // applies; 'description' names the text in those reports.
    return bench.LoadDescription(description, "description");
}

int bench_load_file(const char* path) {
    if (path == nullptr) {
        return -1;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    return bench.LoadDescriptionFile(path);
}

// Returns 0 only for an unknown family; the unit number is not range-checked here.
int bench_attach(int family, unsigned short unit) {
    if (!KnownFamily(family)) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    bench.Attach(ToFamily(family), unit);
    return 1;
}

int bench_detach(int family, unsigned short unit) {
    if (!KnownFamily(family)) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    bench.Detach(ToFamily(family), unit);
    return 1;
}

int bench_set_answering(int family, unsigned short unit, int answering) {
    // Goes through bench_set with the name 'answering' and the text yes or no, so any nonzero flag
    // counts as yes.
    return bench_set(family, unit, "answering", answering != 0 ? "yes" : "no");
}

int bench_set(int family, unsigned short unit, const char* name, const char* value) {
    if (!KnownFamily(family) || name == nullptr || value == nullptr) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    if (family == BENCH_METER) {
        auto* meter = bench.KnownMeter(unit);
        // An unknown unit and a refused value both give 0.
        return meter != nullptr && bench.SetMeterValue(*meter, name, value).empty() ? 1 : 0;
    }
    auto* source = bench.KnownSource(ToFamily(family), unit);
    return source != nullptr && bench.SetSourceValue(*source, name, value).empty() ? 1 : 0;
}

int bench_get(int family, unsigned short unit, const char* name, double* value) {
    if (!KnownFamily(family) || name == nullptr || value == nullptr) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    if (family == BENCH_METER) {
        auto* meter = bench.KnownMeter(unit);
        return meter != nullptr && bench.GetMeterValue(*meter, name, value) ? 1 : 0;
    }
    auto* source = bench.KnownSource(ToFamily(family), unit);
    return source != nullptr && bench.GetSourceValue(*source, name, value) ? 1 : 0;
}

int bench_configure(const char* name, const char* value) {
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    return bench.SetBenchValue(name, value).empty() ? 1 : 0;
}

int bench_add_stored_reading(unsigned short unit, int year, int month, int day, int hour,
                             int minute, int second, float watts, unsigned char input) {
    const varden::sim::CalendarTime when{year, month, day, hour, minute, second};
    // The negated comparison also refuses a NaN value for watts, because NaN compares false with
    // everything.
    if (!varden::sim::ValidCalendar(when) || !(watts >= 0.0f)) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    auto* meter = bench.KnownMeter(unit);
    // The log is capped at kMaxStoredReadings; a full log refuses any further reading.
    if (meter == nullptr || meter->log.size() >= varden::sim::kMaxStoredReadings) {
        return 0;
    }
    // Each reading stores the meter's present serial number along with the packed date and time.
    meter->log.push_back({varden::sim::EncodeDate(when), varden::sim::EncodeTime(when), watts,
                          input, meter->serial});
    return 1;
}

int bench_command(const char* line, char* answer, int size) {
    // A null line is refused without reaching the bench.
    const varden::sim::CommandAnswer result =
        line != nullptr ? varden::sim::RunBenchCommand(line)
                        : varden::sim::CommandAnswer{varden::sim::kCommandRefused, "no command"};
    if (answer != nullptr && size > 0) {
        // At most size - 1 bytes are copied and the answer is always terminated, so with size 8,
        // 'lamp 0 unplugged' becomes 'lamp 0 '. The status is returned even when no buffer is
        // given.
        const std::size_t length = std::min(result.text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(answer, result.text.data(), length);
        answer[length] = '\0';
    }
    return result.status;
}

int bench_units(int family, unsigned short* units, int capacity) {
    if (!KnownFamily(family)) {
        return 0;
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    std::vector<unsigned short> known;
    // Tries every number from 0 to 253, so units come out in ascending order.
    for (unsigned short unit = 0; unit <= 253; ++unit) {
        const bool present = family == BENCH_METER
                                 ? bench.KnownMeter(unit) != nullptr
                                 : bench.KnownSource(ToFamily(family), unit) != nullptr;
        if (present) {
            known.push_back(unit);
        }
    }
    for (int i = 0; units != nullptr && i < capacity && i < static_cast<int>(known.size()); ++i) {
        units[i] = known[static_cast<std::size_t>(i)];
    }
    // The full count is returned even when it exceeds capacity, so a call with capacity 0 tells
    // how large a buffer is needed.
    return static_cast<int>(known.size());
}

// The clock functions take the lock but do not call Refresh.
void bench_use_simulated_clock(double epochSeconds) {
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.UseSimulatedClock(epochSeconds);
}

void bench_use_wall_clock(void) {
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.UseWallClock();
}

void bench_advance_clock(double seconds) {
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.AdvanceClock(seconds);
}

double bench_now(void) {
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    return bench.Now();
}

}  // extern "C"
