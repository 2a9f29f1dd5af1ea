#pragma once

#include <ctime>
#include <string>

namespace varden::testing {

// The few C library calls the tests need, under one name on Linux and Windows.

// Sets or removes a variable of the process's environment (seen by the driver libraries too).
void SetEnvironmentValue(const std::string& name, const std::string& value);
void RemoveEnvironmentValue(const std::string& name);

// The running process's id, to keep the folders of tests running in parallel apart.
int ProcessId();

// UTC calendar fields of a moment, and the moment of UTC calendar fields.
std::tm UtcFields(std::time_t seconds);
std::time_t UtcSeconds(std::tm fields);

}  // namespace varden::testing
