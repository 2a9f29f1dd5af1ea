/*
 * Turns the facility settings into what the sync and the panel use: the connection string by
 * precedence, the microscope's name with a host-name fallback, a connection string with any
 * password left out, libpq's reason for refusing a string, and the status-bar note. The password
 * and parse helpers both go through PQconninfoParse and free its options or message before
 * returning.
 */
#include "facility/facility_settings.h"

#include <libpq-fe.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <climits>
#include <cstdlib>

#include "core/text/count_text.h"

namespace varden {

std::string ChooseFacilityConnection(const std::string& commandLine, const std::string& saved) {
    if (!commandLine.empty()) {
        return commandLine;
    }
    const char* environment = std::getenv(kFacilityDbVariable);
    // An environment variable that is set but empty counts as unset, so the saved setting is used.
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
    // The buffer is zeroed and gethostname is given one byte less than its size, so the last byte
    // stays a terminator even when a long name is cut short.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) != 0 || host[0] == '\0') {
        return "microscope";
    }
#endif
    return host;
}

std::string ConnectionWithoutPassword(const std::string& connection, bool& hadPassword) {
    hadPassword = false;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), nullptr);
    if (options == nullptr) {
        return connection;
    }
    // PQconninfoParse lists every keyword libpq knows, with a null value for those the string did
    // not give; a password given as an empty value still counts as one.
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        hadPassword = hadPassword || (std::string(o->keyword) == "password" && o->val != nullptr);
    }
    if (!hadPassword) {
        PQconninfoFree(options);
        return connection;
    }
    // Written anew as keyword=value pairs (a URI becomes one), quoted as libpq reads them.
    std::string rebuilt;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        if (o->val == nullptr || std::string(o->keyword) == "password") {
            continue;
        }
        std::string value;
        // An empty value is quoted so it reads as '' instead of running into the next pair. A
        // value such as my pass becomes 'my pass', and a'b becomes 'a\'b', with the quote escaped.
        bool quote = *o->val == '\0';
        for (const char* c = o->val; *c != '\0'; ++c) {
            if (*c == '\'' || *c == '\\') {
                value += '\\';
            }
            quote = quote || *c == ' ' || *c == '\'' || *c == '\\';
            value += *c;
        }
        rebuilt += (rebuilt.empty() ? "" : " ") + std::string(o->keyword) + "=" +
                   (quote ? "'" + value + "'" : value);
    }
    PQconninfoFree(options);
    return rebuilt;
}

std::string ConnectionStringProblem(const std::string& connection) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &message);
    if (options != nullptr) {
        PQconninfoFree(options);
        return {};
    }
    std::string problem = message != nullptr ? message : "not a connection string";
    PQfreemem(message);
    // libpq's messages end in a newline, which would break a one-line display.
    while (!problem.empty() && (problem.back() == '\n' || problem.back() == ' ')) {
        problem.pop_back();
    }
    return problem;
}

std::string FacilityWaitingText(int64_t waiting) {
    // Zero or a negative count gives an empty note, so the status bar shows nothing.
    if (waiting <= 0) {
        return "";
    }
    return "Facility: " + CountText(waiting, "run") + " waiting";
}

}  // namespace varden
