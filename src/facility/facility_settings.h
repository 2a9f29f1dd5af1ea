#pragma once

#include <cstdint>
#include <string>

namespace varden {

// Where the facility database is and what this microscope is called in it.
struct FacilitySettings {
    // A libpq connection string or "service=NAME"; empty: no facility database.
    std::string connection;
    // Set once; empty: the host name.
    std::string microscope;
};

inline constexpr const char* kFacilityDbVariable = "VARDEN_FACILITY_DB";

// The connection to use: the command line's, else the environment's VARDEN_FACILITY_DB, else
// the saved setting.
std::string ChooseFacilityConnection(const std::string& commandLine, const std::string& saved);

// The microscope's name as the runs carry it: the one set, else this computer's host name.
std::string MicroscopeName(const std::string& set);

// The connection string without a password in it (the panel never keeps one: libpq reads it
// from ~/.pgpass or the service file); `hadPassword` says whether one was left out. A string
// libpq cannot read is given back as it is, to be refused when connecting.
std::string ConnectionWithoutPassword(const std::string& connection, bool& hadPassword);

// Why libpq cannot read `connection` as a connection string, in its words; empty when it can.
std::string ConnectionStringProblem(const std::string& connection);

// The status bar's note: "Facility: n runs waiting", empty when none waits.
std::string FacilityWaitingText(int64_t waiting);

}  // namespace varden
