#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/record/measured_by.h"

namespace varden {

enum class UnattendedMode { Record, Capture, DownloadLog, Recover };

// What an unattended run was asked to do, as read from the command line.
struct UnattendedRequest {
    UnattendedMode mode = UnattendedMode::Record;
    QString output;
    QString report;                // empty: no quality report
    int64_t durationSeconds = 0;   // record
    int64_t intervalSeconds = 10;  // 0: every poll tick (the power meter only)
    // record: what measures it; the instruments decide when not given (the monitor with a
    // lamp, the power meter with an LED source alone)
    std::optional<MeasuredBy> measuredBy;
    int64_t waitSeconds = 60;      // how long to wait for the instruments before giving up
    std::optional<int> increment;  // capture; the profile's when not given
    // capture: labels ("10X", "405nm") or 1-based positions in the lists
    QStringList magnifications;
    QStringList filterSets;
    bool allColumns = false;
    // recover: list the records instead of writing one; the record to write (the newest when
    // not given)
    bool list = false;
    std::optional<int64_t> run;
    // record, capture, download-log: where the run is sent once it ends (empty: the
    // environment's or the saved one) and the microscope it is stamped with (empty: the one
    // its light source was last used on, else the saved one, else the host name)
    QString connection;
    QString microscope;
};

// `sync` or `history`: work with the store and the facility database, not the instruments.
struct FacilityRequest {
    enum class Mode { Sync, History } mode = Mode::Sync;
    bool csv = false;    // history: the table of runs
    QString connection;  // --facility-db; empty: the environment's or the saved one
    QString microscope;  // --microscope; empty: the saved one, else the host name
};

// The outcome of reading the command line: a request to run, or a text to print and the
// status to end with (help, version, a usage error).
struct CommandLineOutcome {
    std::optional<UnattendedRequest> request;
    QString text;
    bool textIsError = false;
    int exitStatus = 0;
    std::optional<FacilityRequest> facility = std::nullopt;
};

// True when the arguments ask for something other than the window: a mode, help or version.
// Anything else (no arguments, or the toolkit's own options) opens the window as always.
bool AsksForCommandLine(const QStringList& arguments);

// Reads the arguments (the program name first).
CommandLineOutcome ReadCommandLine(const QStringList& arguments);

}  // namespace varden
