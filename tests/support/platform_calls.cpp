/*
 * Maps each portable helper onto the Windows CRT call or the POSIX call, chosen at compile time by
 * _WIN32. Return codes from the environment calls are ignored.
 */
#include "support/platform_calls.h"

#include <cstdlib>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace varden::testing {

void SetEnvironmentValue(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name.c_str(), value.c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

void RemoveEnvironmentValue(const std::string& name) {
#ifdef _WIN32
    _putenv_s(name.c_str(), "");  // an empty value removes the variable there
#else
    unsetenv(name.c_str());
#endif
}

int ProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

std::tm UtcFields(std::time_t seconds) {
    std::tm fields{};
#ifdef _WIN32
    gmtime_s(&fields, &seconds);
#else
    gmtime_r(&seconds, &fields);
#endif
    return fields;
}

std::time_t UtcSeconds(std::tm fields) {
#ifdef _WIN32
    return _mkgmtime(&fields);
#else
    // Both calls read the fields as UTC, unlike mktime, which applies the local time zone.
    return timegm(&fields);
#endif
}

}  // namespace varden::testing
