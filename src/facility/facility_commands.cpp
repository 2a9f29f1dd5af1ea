/*
 * Runs the command line's sync and history commands against the local measurement store and the
 * facility PostgreSQL database. Both open the store first, and ConnectFacility connects and
 * prepares the schema, turning failures into exit statuses. Sync pushes waiting runs, including
 * runs set aside earlier, then reports what was sent, what was set aside and what still waits.
 * History merges the facility's runs with the local ones and writes them as a CSV table or as
 * grouped text, falling back to the local runs alone when the database cannot be used.
 */
#include "facility/facility_commands.h"

#include "core/text/count_text.h"
#include "facility/facility_push.h"
#include "facility/facility_schema.h"
#include "facility/facility_settings.h"
#include "facility/history_csv.h"
#include "facility/history_sources.h"
#include "store/run_text.h"

namespace varden {

namespace {

// Connects and makes the tables ready; the exit status when that failed, 0 when it did not.
int ConnectFacility(const FacilityOptions& options, PgConnection& db, std::FILE* err) {
    // Holds the message of whichever step failed: the connection's own problem text, or what
    // schema preparation wrote into it.
    std::string why;
    if (!db.Connect(options.connection)) {
        why = db.Problem();
    } else if (PrepareFacilitySchema(db, why)) {
        return kFacilityDone;
    }
    std::fprintf(err, "The facility database cannot be used: %s\n", why.c_str());
    // The newer-schema status is chosen only by finding "newer version" in the message; every
    // other failure counts as incomplete.
    return why.find("newer version") != std::string::npos ? kFacilityNewerSchema
                                                          : kFacilityIncomplete;
}

void WriteHistoryText(const std::vector<HistoryGroup>& groups, std::FILE* out) {
    for (const HistoryGroup& group : groups) {
        std::fprintf(out, "%s: %s", group.key.Title().c_str(),
                     CountText(static_cast<int64_t>(group.runs.size()), "run").c_str());
        // A negative baseline means the group has no baseline run; otherwise it indexes
        // group.runs.
        if (group.baseline >= 0) {
            std::fprintf(out, ", baseline %s",
                         UtcText(group.runs[group.baseline].startedAt).c_str());
        }
        std::fputc('\n', out);
        for (const std::string& warning : group.warnings) {
            std::fprintf(out, "  Warning: %s\n", warning.c_str());
        }
    }
}

}  // namespace

int RunSync(const FacilityOptions& options, Clock& clock, std::FILE* out, std::FILE* err) {
    // Sync needs a database; without one, nothing is tried, not even opening the store.
    if (options.connection.empty()) {
        std::fprintf(err, "No facility database is set (--facility-db or %s).\n",
                     kFacilityDbVariable);
        return kFacilityNotSet;
    }
    MeasurementStore store;
    if (!store.Open(options.storePath, clock)) {
        std::fprintf(err, "%s\n", store.Problem().c_str());
        return kFacilityNotSet;
    }
    PgConnection db;
    if (const int status = ConnectFacility(options, db, err); status != kFacilityDone) {
        // Even when the database cannot be used, the operator still learns how many runs wait.
        std::fprintf(out, "%s\n", FacilityWaitingText(store.WaitingCount()).c_str());
        return status;
    }
    // Runs set aside earlier are given another try: the database may take them now.
    const PushOutcome outcome =
        PushWaitingRuns(db, store, MicroscopeName(options.microscope), {}, true);
    std::fprintf(out, "Sent %s.\n", CountText(outcome.pushed, "run").c_str());
    const std::vector<StoredRun> setAside = store.SetAsideRuns();
    for (const StoredRun& run : setAside) {
        std::fprintf(out, "Set aside, not sent: the %s run started %s (%s): %s\n",
                     RunKindName(run.info.kind), UtcText(run.info.startedAt).c_str(),
                     run.uuid.c_str(), run.setAside.c_str());
    }
    if (outcome.waiting > 0) {
        std::fprintf(out, "%s\n", FacilityWaitingText(outcome.waiting).c_str());
        if (!outcome.problem.empty()) {
            std::fprintf(err, "Sending stopped: %s\n", outcome.problem.c_str());
        }
    }
    // Set-aside runs also make the exit incomplete, even when every other run went out.
    return outcome.waiting > 0 || !setAside.empty() ? kFacilityIncomplete : kFacilityDone;
}

int RunHistory(const FacilityOptions& options, Clock& clock, bool csv, std::FILE* out,
               std::FILE* err) {
    MeasurementStore store;
    HistoryRuns local;
    // Whether opening or loading failed, the store's problem text is what gets printed.
    if (!store.Open(options.storePath, clock) ||
        !LoadLocalHistory(store, MicroscopeName(options.microscope), local)) {
        std::fprintf(err, "%s\n", store.Problem().c_str());
        return kFacilityNotSet;
    }
    int status = kFacilityDone;
    HistoryRuns facility;
    // With no connection set, the history is the local runs alone and the status stays done.
    if (!options.connection.empty()) {
        PgConnection db;
        std::string why;
        status = ConnectFacility(options, db, err);
        if (status == kFacilityDone && !LoadFacilityHistory(db, "", facility, why)) {
            std::fprintf(err, "The facility database cannot be read: %s\n", why.c_str());
            status = kFacilityIncomplete;
        }
        // Any failure to connect or read leaves `facility` empty, so only local runs are written.
        if (status != kFacilityDone) {
            std::fprintf(err, "The history holds this computer's runs only.\n");
        }
    }
    // Both lists are moved, so neither may be used after the merge.
    HistoryRuns all = MergeHistory(std::move(facility), std::move(local));
    if (csv) {
        const std::string table = HistoryCsv(std::move(all.runs));
        std::fwrite(table.data(), 1, table.size(), out);
    } else {
        WriteHistoryText(BuildHistory(std::move(all.runs), all.baselineMarks), out);
    }
    return status;
}

}  // namespace varden
