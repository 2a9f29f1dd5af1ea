#include "facility/facility_settings.h"

#include <unistd.h>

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
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
        return "microscope";
    }
    return host;
}

std::string FacilityWaitingText(int64_t waiting) {
    if (waiting <= 0) {
        return "";
    }
    return "Facility: " + std::to_string(waiting) + " runs waiting";
}

}  // namespace varden
