#pragma once

#include <string>
#include <vector>

#include "facility/history.h"
#include "facility/pg_connection.h"
#include "store/measurement_store.h"

namespace varden {

// The runs of a history and the baseline marks made on them.
struct HistoryRuns {
    std::vector<HistoryRun> runs;
    std::vector<std::string> baselineMarks;
};

// The finished runs of the local store; those it did not name take `microscope`. Figures not
// yet known are computed (and kept). False when the store cannot be read.
bool LoadLocalHistory(MeasurementStore& store, const std::string& microscope, HistoryRuns& out);

// The runs of the facility database, of one microscope or (empty) all of them. False, with
// `why`, when they could not be read.
bool LoadFacilityHistory(PgConnection& db, const std::string& microscope, HistoryRuns& out,
                         std::string& why);

// The facility's runs with the local runs it does not have yet: each run once.
HistoryRuns MergeHistory(HistoryRuns facility, HistoryRuns local);

}  // namespace varden
