#include "facility/facility_schema.h"

#include <iterator>

namespace varden {

namespace {

// Runs are keyed by the UUID the measurement store gave them and their rows by their index in
// the run (a capture point by its place in the table), so that sending a run again adds
// nothing. Times are calendar seconds, as in the store.
constexpr const char* kFirstSchema = R"sql(
CREATE TABLE facility_schema(version integer NOT NULL);
CREATE TABLE runs(
    uuid uuid PRIMARY KEY,
    microscope text NOT NULL,
    kind text NOT NULL CHECK (kind IN ('stability', 'capture', 'data log')),
    started_at bigint NOT NULL,
    duration_seconds bigint NOT NULL,
    items bigint NOT NULL,
    source_kind text NOT NULL,
    source_serial text NOT NULL,
    source_version text NOT NULL,
    meter_serial text NOT NULL,
    meter_version text NOT NULL,
    interval_seconds integer NOT NULL,
    magnifications text NOT NULL,
    filter_sets text NOT NULL,
    intensity_axis integer NOT NULL,
    stability_percent double precision,
    variation_percent double precision,
    largest_deviation_percent double precision,
    drift_percent_per_hour double precision,
    lowest_r_squared double precision,
    monotonic boolean,
    highest_milliwatts double precision,
    received_at timestamptz NOT NULL DEFAULT now());
CREATE INDEX runs_by_microscope ON runs(microscope, source_kind, source_serial, started_at);
CREATE TABLE stability_samples(
    run uuid NOT NULL REFERENCES runs,
    idx integer NOT NULL,
    seconds bigint NOT NULL,
    deviation double precision NOT NULL,
    taken_at bigint NOT NULL,
    PRIMARY KEY (run, idx));
CREATE TABLE stability_events(
    run uuid NOT NULL REFERENCES runs,
    idx integer NOT NULL,
    seconds bigint NOT NULL,
    taken_at bigint NOT NULL,
    text text NOT NULL,
    PRIMARY KEY (run, idx));
CREATE TABLE capture_points(
    run uuid NOT NULL REFERENCES runs,
    filter integer NOT NULL,
    magnification integer NOT NULL,
    "row" integer NOT NULL,
    watts double precision NOT NULL,
    PRIMARY KEY (run, filter, magnification, "row"));
CREATE TABLE data_log_rows(
    run uuid NOT NULL REFERENCES runs,
    idx integer NOT NULL,
    time_stamp text NOT NULL,
    serial integer NOT NULL,
    power double precision NOT NULL,
    input integer NOT NULL,
    PRIMARY KEY (run, idx));
INSERT INTO facility_schema VALUES (1);
)sql";

// kMigrations[i] takes a database from version i + 1 to i + 2.
constexpr const char* kMigrations[] = {
    // Lamp hours and wavelength of each run; the runs marked as the baseline of their history
    // (only ever added to: the latest mark counts, so the restricted role can mark).
    R"sql(
ALTER TABLE runs ADD COLUMN lamp_hours integer, ADD COLUMN wavelength_nm integer;
CREATE TABLE baseline_marks(
    run uuid NOT NULL REFERENCES runs,
    marked_at timestamptz NOT NULL DEFAULT clock_timestamp());
)sql",
    // Runs a crash left open, sent once a later start closed them with what they held.
    R"sql(
ALTER TABLE runs ADD COLUMN interrupted boolean NOT NULL DEFAULT false;
)sql",
    // Stability runs measured by the power meter at the sample plane: what measured a run, its
    // mean power, and each sample's power.
    R"sql(
ALTER TABLE runs ADD COLUMN measured_by text NOT NULL DEFAULT 'monitor'
    CHECK (measured_by IN ('monitor', 'meter')),
    ADD COLUMN mean_milliwatts double precision;
ALTER TABLE stability_samples ADD COLUMN milliwatts double precision;
)sql",
    // The whole facility's history is read in time order: from an index, without sorting every
    // run on each reading (the sort of five years of twenty microscopes spills to disk).
    R"sql(
CREATE INDEX runs_in_time ON runs(started_at, uuid);
)sql",
};
static_assert(std::size(kMigrations) + 1 == kFacilitySchemaVersion);

// Any number, the same in every panel: the lock that makes creation and migration one at a
// time when twenty panels connect at once.
constexpr const char* kSchemaLock = "SELECT pg_advisory_xact_lock(7215304417)";

// The version, or 0 for a database without the panel's tables; -1 when it cannot be read.
int ReadVersion(PgConnection& db) {
    PgResult exists = db.Exec("SELECT to_regclass('facility_schema') IS NOT NULL");
    if (!exists.Ok()) {
        return -1;
    }
    if (exists.Text(0, 0) != "t") {
        return 0;
    }
    PgResult version = db.Exec("SELECT max(version) FROM facility_schema");
    return version.Ok() ? static_cast<int>(version.Int(0, 0)) : -1;
}

}  // namespace

const char* FirstFacilitySchema() {
    return kFirstSchema;
}

bool PrepareFacilitySchema(PgConnection& db, std::string& why) {
    int version = ReadVersion(db);
    if (version == kFacilitySchemaVersion) {
        return true;
    }
    if (version >= 0 && version < kFacilitySchemaVersion) {
        if (!db.Run("BEGIN") || !db.Run(kSchemaLock)) {
            why = db.Problem();
            db.Run("ROLLBACK");
            return false;
        }
        // Another panel may have done it while this one waited for the lock.
        version = ReadVersion(db);
        bool done = version >= 0;
        if (done && version == 0) {
            done = db.Run(kFirstSchema);
            version = 1;
        }
        for (int v = version; done && v >= 1 && v < kFacilitySchemaVersion; ++v) {
            done = db.Run(kMigrations[v - 1]) &&
                   db.Run("UPDATE facility_schema SET version = " + std::to_string(v + 1));
        }
        if (!done || !db.Run("COMMIT")) {
            why = "the facility database's tables could not be made ready: " + db.Problem();
            db.Run("ROLLBACK");
            return false;
        }
        version = ReadVersion(db);
    }
    if (version > kFacilitySchemaVersion) {
        why =
            "the facility database was made by a newer version of the program (database "
            "version " +
            std::to_string(version) + ", this program knows up to " +
            std::to_string(kFacilitySchemaVersion) + "); the measurements stay in the local store";
        return false;
    }
    if (version != kFacilitySchemaVersion) {
        why = "the facility database cannot be read: " + db.Problem();
        return false;
    }
    return true;
}

}  // namespace varden
