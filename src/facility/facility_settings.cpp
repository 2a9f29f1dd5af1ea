#include "facility/facility_settings.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <climits>
#include <cstdlib>

namespace varden {

std::string ChooseFacilityConnection(const std::string& commandLine, const std::string& saved) {
    if (!commandLine.empty()) {
        return commandLine;
    }
    const char* environment = std::getenv(kFacilityDbVariable);
    return environment != nullptr && *environment != '\0' ? environment : saved;
}

std::string MicroscopeName(const std::string& set) {
    if (!set.empty()) {
        return set;
    }
#ifdef _WIN32
    char host[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof host;
    if (!GetComputerNameA(host, &size) || host[0] == '\0') {
        return "microscope";
    }
#else
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
        return "microscope";
    }
#endif
    return host;
}

std::string FacilityWaitingText(int64_t waiting) {
    if (waiting <= 0) {
        return "";
    }
    return "Facility: " + std::to_string(waiting) + " runs waiting";
}

}  // namespace varden
