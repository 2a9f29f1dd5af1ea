/*
 * Keeps fake time as whole UTC seconds in now plus a millisecond remainder, and converts through
 * the UTC helpers so the host time zone never shifts a test.
 */
#include "support/fake_clock.h"

#include <ctime>

#include "support/platform_calls.h"

namespace varden::testing {

void FakeClock::Set(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    now = static_cast<int64_t>(UtcSeconds(tm));
}

LocalTime FakeClock::ToLocalTime(int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    const std::tm tm = UtcFields(t);
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

void FakeClock::SleepMs(int ms) {
    log_.Add(Call("clock.SleepMs", ms));
    milliseconds += ms;
    // Carries whole seconds out of the remainder: 700 ms left plus a 500 ms sleep gives 1200, so
    // now gains 1 and 200 ms remain.
    now += milliseconds / 1000;
    milliseconds %= 1000;
    if (onSleep) {
        onSleep(ms);
    }
}

}  // namespace varden::testing
