// varden-bench: steers the simulated bench of a running panel from outside it, for courses and
// for trying the panel's own handling of units that come, go, fall silent or fail.
//
//   varden-bench [--pid PID] COMMAND...
//
// The command is sent as one line to the bench's socket, which checks and applies it; the
// answer is printed and its status is the exit status (see docs/varden-bench.1).
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "bench_client.h"
#include "sim/socket_folder.h"

using namespace varden::bench_tool;

namespace {

const char kUsage[] =
    "Usage: varden-bench [--pid PID] COMMAND...\n"
    "Steers the simulated bench of a running Varden Control Panel.\n"
    "\n"
    "  status                       every unit with its state and readings\n"
    "  attach|detach KIND N         plug a unit in, or unplug it (KIND: lamp, led, meter)\n"
    "  silence|answer KIND N        the unit stops answering its driver, or answers again\n"
    "  set KIND N NAME VALUE        a value of the bench description, e.g. set lamp 0 iris 35\n"
    "  set bench NAME VALUE         transmission (0 to 1) or seed\n"
    "  fade KIND N RATE             a source loses RATE per week of burning: 1%/week, off\n"
    "  fault lamp|led N FAULT       overheat, light-guide (pulled out) or clear\n"
    "  fault meter N FAULT          asleep, dark (sees no light) or clear\n"
    "  clock advance DURATION       on the simulated clock only: 90s, 30min, 2h, 7d, 1w\n"
    "  load FILE                    replace the bench with a description\n"
    "\n"
    "  --pid PID    the panel with this process id, when several run\n"
    "\n"
    "Exit status: 0 done, 2 refused (nothing changed), 3 no panel to talk to.\n";

// Returns the status it is given, so main can write return Fail(...) and exit with it.
int Fail(int status, const std::string& message) {
    std::fprintf(stderr, "varden-bench: %s\n", message.c_str());
    return status;
}

// Accepts 1 to 9 digits with no sign or spaces, which keeps stol within range. "0" is refused
// because only positive pids are returned.
std::optional<long> ParsePid(const std::string& text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const long pid = std::stol(text);
    return pid > 0 ? std::optional<long>(pid) : std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<long> pid;
    std::vector<std::string> words;
    // Options are recognized only before the first command word. After that, "--pid" or "--help"
    // is passed on as part of the command.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (words.empty() && (argument == "--help" || argument == "-h")) {
            std::fputs(kUsage, stdout);
            return kDone;
        }
        // Both "--pid 42" and "--pid=42" are accepted. substr(6) drops the six characters of
        // "--pid=".
        if (words.empty() && (argument == "--pid" || argument.rfind("--pid=", 0) == 0)) {
            std::string value;
            if (argument == "--pid") {
                if (i + 1 >= argc) {
                    return Fail(kRefused, "--pid expects a process id");
                }
                // A trailing "--pid" with nothing after it is refused above rather than read past
                // argv.
                value = argv[++i];
            } else {
                value = argument.substr(6);
            }
            pid = ParsePid(value);
            if (!pid) {
                return Fail(kRefused, "--pid expects a process id, not '" + value + "'");
            }
            continue;
        }
        words.push_back(argument);
    }
    // With no command, the usage goes to stderr and the exit status is refused, unlike --help,
    // which prints to stdout with status 0.
    if (words.empty()) {
        std::fputs(kUsage, stderr);
        return kRefused;
    }
    static const std::set<std::string> kVerbs = {"status",  "help",   "attach", "detach",
                                                 "silence", "answer", "set",    "fade",
                                                 "fault",   "clock",  "load"};
    // Only the verb is checked here. Its arguments are checked by the bench, which answers refused
    // for a wrong unit or value.
    if (kVerbs.count(words[0]) == 0) {
        return Fail(kRefused, "unknown command '" + words[0] + "'; see varden-bench --help");
    }
    if (words[0] == "load") {
        // The panel may run in another folder: it is given the file's absolute path.
        if (words.size() != 2) {
            return Fail(kRefused, "load expects one FILE");
        }
        // realpath makes a relative path absolute and resolves links; access then confirms the
        // file is readable before anything is sent.
        char resolved[PATH_MAX];
        if (realpath(words[1].c_str(), resolved) == nullptr || access(resolved, R_OK) != 0) {
            return Fail(kRefused, "cannot read " + words[1] + "; the bench is unchanged");
        }
        words[1] = resolved;
    }
    std::string line;
    for (const std::string& word : words) {
        for (unsigned char c : word) {
            // Control bytes are refused because a newline would end the request line early. Bytes
            // from 0x80 up pass, so UTF-8 text is kept.
            if (c < 0x20 || c == 0x7F) {
                return Fail(kRefused, "a command holds printable text only");
            }
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The +1 counts the newline Send appends to the line.
    if (line.size() + 1 > varden::sim::kMaxRequestBytes) {
        return Fail(kRefused, "the command is longer than 4095 characters");
    }

    Reply why;
    // When no single live panel is found, the tool exits with the reason's status, no panel or
    // refused, and nothing is sent.
    const std::optional<Target> target = FindPanel(pid, &why);
    if (!target) {
        return Fail(why.status, why.text);
    }
    const Reply reply = Send(*target, line);
    // Successful text goes to stdout and anything else to stderr. The exit status is the bench's
    // own status as parsed, any number of up to three digits.
    if (reply.status == kDone) {
        std::printf("%s\n", reply.text.c_str());
    } else {
        std::fprintf(stderr, "varden-bench: %s\n", reply.text.c_str());
    }
    return reply.status;
}
