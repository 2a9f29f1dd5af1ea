// The bench's steering commands, one line of words each, as a trainer types them to
// varden-bench or the bench window sends them: "detach meter 0", "set lamp 0 iris 35",
// "fault meter 0 asleep", "clock advance 7d". A command is checked whole before anything
// changes, so a refused one changes nothing.
#pragma once

#include <string>
#include <string_view>

namespace varden::sim {

// What a command's answer status means; the varden-bench command exits with it.
inline constexpr int kCommandDone = 0;
inline constexpr int kCommandRefused = 2;

struct CommandAnswer {
    int status = kCommandDone;
    std::string text;  // what was done, or why nothing was
};

// Runs one command on the process's bench. Safe from any thread; the bench is locked only while
// the command applies, never while a file is read.
CommandAnswer RunBenchCommand(std::string_view line);

// The words the commands take, for a help text.
std::string BenchCommandHelp();

}  // namespace varden::sim
