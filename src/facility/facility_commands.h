#pragma once

#include <cstdio>
#include <string>

#include "core/platform/clock.h"

namespace varden {

// What the command line's `sync` and `history` work with.
struct FacilityOptions {
    // The measurement store's file.
    std::string storePath;
    // The connection string, as ChooseFacilityConnection picked it; empty: none.
    std::string connection;
    // --microscope; empty: the host name.
    std::string microscope;
};

// Exit statuses of the facility commands, beside those of the other unattended commands
// (gui/cli/exit_status.h: 3 to 6 are taken there).
enum FacilityExit : int {
    kFacilityDone = 0,
    // Runs still wait (the database could not be reached or refused a run), or a history was
    // written from the local store alone because the database could not be read.
    kFacilityIncomplete = 1,
    // No facility database is set (sync), or the store cannot be used.
    kFacilityNotSet = 2,
    // The facility database was made by a newer program.
    kFacilityNewerSchema = 7,
};

// `sync`: sends the runs that wait; says how many were sent and how many still wait on `out`,
// why it stopped on `err`.
int RunSync(const FacilityOptions& options, Clock& clock, std::FILE* out, std::FILE* err);

// `history` (`--csv` for the table): the runs of the facility database with the local runs it
// does not have yet (the local store alone when none is set), each run once.
int RunHistory(const FacilityOptions& options, Clock& clock, bool csv, std::FILE* out,
               std::FILE* err);

}  // namespace varden
