/*
 * Keeps measurement runs and their rows in one SQLite file, and opens, creates or migrates that
 * file before any run is written. Open tries the file, retries while another connection holds it
 * busy, and on damage renames it aside and starts a new file; TryOpen sets the connection up and
 * prepares the four insert statements that the Append methods reuse. A run is made with BeginRun,
 * filled with Append calls (best inside Begin and Commit), then moved through its states with
 * SetState and the other Set and Mark methods. ListRuns turns each row of one shared select into a
 * StoredRun, and the Read methods rebuild a run's records in index order. Every writer returns
 * false through Fail, which leaves the reason in problem_.
 */
#include "store/measurement_store.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>

#include "store/run_text.h"

namespace varden {

namespace {

// Times are calendar seconds; texts are stored as given. The run's own rows are keyed by their
// index in the run, which is what keeps a row from ever being stored twice. A new file starts at
// the first version and takes every migration, so an old file and a new one end alike.
constexpr const char* kFirstSchema = R"sql(
CREATE TABLE schema_version(version INTEGER NOT NULL);
CREATE TABLE runs(
    id INTEGER PRIMARY KEY,
    uuid TEXT NOT NULL UNIQUE,
    kind TEXT NOT NULL CHECK(kind IN ('stability', 'capture', 'data log')),
    state TEXT NOT NULL CHECK(state IN ('open', 'closed', 'exported')),
    started_at INTEGER NOT NULL,
    source_kind TEXT NOT NULL,
    source_serial TEXT NOT NULL,
    source_version TEXT NOT NULL,
    meter_serial TEXT NOT NULL,
    meter_version TEXT NOT NULL,
    interval_seconds INTEGER NOT NULL,
    magnifications TEXT NOT NULL,
    filter_sets TEXT NOT NULL,
    intensity_axis INTEGER NOT NULL,
    calibration_due INTEGER NOT NULL);
CREATE TABLE stability_samples(
    run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    idx INTEGER NOT NULL,
    seconds INTEGER NOT NULL,
    deviation REAL NOT NULL,
    taken_at INTEGER NOT NULL,
    PRIMARY KEY(run, idx)) WITHOUT ROWID;
CREATE TABLE stability_events(
    run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    idx INTEGER NOT NULL,
    seconds INTEGER NOT NULL,
    taken_at INTEGER NOT NULL,
    text TEXT NOT NULL,
    PRIMARY KEY(run, idx)) WITHOUT ROWID;
CREATE TABLE capture_points(
    run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    filter INTEGER NOT NULL,
    magnification INTEGER NOT NULL,
    row INTEGER NOT NULL,
    watts REAL NOT NULL,
    PRIMARY KEY(run, filter, magnification, row)) WITHOUT ROWID;
CREATE TABLE data_log_rows(
    run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    idx INTEGER NOT NULL,
    time_stamp TEXT NOT NULL,
    serial INTEGER NOT NULL,
    power REAL NOT NULL,
    input INTEGER NOT NULL,
    PRIMARY KEY(run, idx)) WITHOUT ROWID;
)sql";

// kMigrations[i] takes a file from version i + 1 to i + 2.
constexpr const char* kMigrations[] = {
    // Where a run was taken, whether the facility database has it, its figures once computed,
    // and the runs the operator marked as the baseline of their history.
    R"sql(
ALTER TABLE runs ADD COLUMN microscope TEXT NOT NULL DEFAULT '';
ALTER TABLE runs ADD COLUMN lamp_hours INTEGER NOT NULL DEFAULT -1;
ALTER TABLE runs ADD COLUMN wavelength INTEGER NOT NULL DEFAULT 0;
ALTER TABLE runs ADD COLUMN pushed INTEGER NOT NULL DEFAULT 0;
ALTER TABLE runs ADD COLUMN figures_known INTEGER NOT NULL DEFAULT 0;
ALTER TABLE runs ADD COLUMN stability_percent REAL;
ALTER TABLE runs ADD COLUMN variation_percent REAL;
ALTER TABLE runs ADD COLUMN largest_deviation_percent REAL;
ALTER TABLE runs ADD COLUMN drift_percent_per_hour REAL;
ALTER TABLE runs ADD COLUMN lowest_r_squared REAL;
ALTER TABLE runs ADD COLUMN monotonic REAL;
ALTER TABLE runs ADD COLUMN highest_milliwatts REAL;
CREATE INDEX runs_waiting ON runs(pushed, state);
CREATE TABLE baseline_marks(
    run INTEGER NOT NULL REFERENCES runs(id) ON DELETE CASCADE,
    marked_at INTEGER NOT NULL);
)sql",
    // Stability runs measured by the power meter at the sample plane: what measured a run, the
    // sub-second part of a sample's time and its power, and the mean power of a finished run.
    R"sql(
ALTER TABLE runs ADD COLUMN measured_by TEXT NOT NULL DEFAULT 'monitor';
ALTER TABLE runs ADD COLUMN mean_milliwatts REAL;
ALTER TABLE stability_samples ADD COLUMN milliseconds INTEGER NOT NULL DEFAULT 0;
ALTER TABLE stability_samples ADD COLUMN milliwatts REAL;
)sql",
    // Why the facility database does not have a run it refused or that could not be read (the
    // runs after it are sent all the same), and the runs a crash left open, closed since.
    R"sql(
ALTER TABLE runs ADD COLUMN set_aside TEXT NOT NULL DEFAULT '';
ALTER TABLE runs ADD COLUMN interrupted INTEGER NOT NULL DEFAULT 0;
)sql",
};
// Each migration moves the file up one version, so the current version is always one more than the
// number of migrations; adding a migration without raising kSchemaVersion stops the build.
static_assert(std::size(kMigrations) + 1 == MeasurementStore::kSchemaVersion);

// Indexed by the value of RunState, so these names must stay in the enum's order; SetState writes
// them and FromName reads them back.
const char* const kStateNames[] = {"open", "closed", "exported"};

// Maps a stored name to its position in `names`, used as the enum's value; e.g. "closed" in
// kStateNames gives 1.
template <typename Enum, std::size_t N>
Enum FromName(const std::string& name, const char* const (&names)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) {
            return static_cast<Enum>(i);
        }
    }
    // A name found nowhere gives the enum's first value, so an unknown state reads back as "open".
    return static_cast<Enum>(0);
}

// A random (version 4) UUID: runs keep their identity when stores are merged or compared.
std::string NewUuid() {
    // Each call of random() yields an unsigned int, of which only the low byte is kept for each of
    // the 16 bytes.
    std::random_device random;
    unsigned char bytes[16];
    for (unsigned char& b : bytes) {
        b = static_cast<unsigned char>(random());
    }
    // The high nibble of byte 6 is forced to 4 (the version) and the top two bits of byte 8 to
    // binary 10 (the variant), as the standard random UUID layout requires.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 dashes and the terminator make exactly 37 characters.
    char text[37];
    std::snprintf(text, sizeof text,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                  bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return text;
}

// The connection reports extended result codes, whose low byte is the primary code, so any
// corruption variant is reduced to SQLITE_CORRUPT before the test.
bool IsDamage(int code) {
    const int primary = code & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// ".damaged-2026-12-12-221005": the moment the damage was found, sortable.
std::string DamagedSuffix(Clock& clock) {
    // Every field is zero-padded to a fixed width, so names of files moved aside sort in the order
    // the damage was found.
    const LocalTime t = clock.ToLocalTime(clock.Now());
    char text[48];
    std::snprintf(text, sizeof text, ".damaged-%04d-%02d-%02d-%02d%02d%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// Column positions are fixed and ListRuns reads them by number: 0 to 14 are the run's own columns,
// 15 counts the rows of the table that matches the run's kind, 16 is the seconds of the last
// stability sample, 17 to 20 are microscope, lamp hours, wavelength and pushed, 21 is
// figures_known, 22 to 29 the eight figures, then measured_by, set_aside and interrupted. The
// `where` text of each caller is appended after the trailing space.
constexpr const char* kRunColumns =
    "SELECT r.id, r.uuid, r.kind, r.state, r.started_at, r.source_kind, r.source_serial, "
    "r.source_version, r.meter_serial, r.meter_version, r.interval_seconds, r.magnifications, "
    "r.filter_sets, r.intensity_axis, r.calibration_due, "
    "CASE r.kind WHEN 'stability' THEN "
    "(SELECT count(*) FROM stability_samples s WHERE s.run = r.id) "
    "WHEN 'capture' THEN (SELECT count(*) FROM capture_points p WHERE p.run = r.id) "
    "ELSE (SELECT count(*) FROM data_log_rows d WHERE d.run = r.id) END, "
    "(SELECT seconds FROM stability_samples s WHERE s.run = r.id ORDER BY idx DESC LIMIT 1), "
    "r.microscope, r.lamp_hours, r.wavelength, r.pushed, r.figures_known, r.stability_percent, "
    "r.variation_percent, r.largest_deviation_percent, r.drift_percent_per_hour, "
    "r.lowest_r_squared, r.monotonic, r.highest_milliwatts, r.mean_milliwatts, r.measured_by, "
    "r.set_aside, r.interrupted "
    "FROM runs r ";

// The figure fields in the order of their columns.
constexpr double RunFigures::*kFigureFields[] = {
    &RunFigures::stabilityPercent,        &RunFigures::variationPercent,
    &RunFigures::largestDeviationPercent, &RunFigures::driftPercentPerHour,
    &RunFigures::lowestRSquared,          &RunFigures::monotonic,
    &RunFigures::highestMilliwatts,       &RunFigures::meanMilliwatts};
// The first of the eight figure columns, stability_percent; with eight fields kMeasuredByColumn
// comes to 30 and kSetAsideColumn to 31.
constexpr int kFirstFigureColumn = 22;
constexpr int kMeasuredByColumn = kFirstFigureColumn + static_cast<int>(std::size(kFigureFields));

// Every value other than Meter is stored as "monitor", the default that migration gives older
// runs.
const char* MeasuredByName(MeasuredBy measuredBy) {
    return measuredBy == MeasuredBy::Meter ? "meter" : "monitor";
}

// What a stability record read back says of how it was measured.
RecordHead HeadOf(const RunInfo& info) {
    RecordHead head;
    head.measuredBy = info.measuredBy;
    head.wavelengthNm = info.wavelengthNm;
    unsigned serial = 0;
    const char* end = info.meterSerial.data() + info.meterSerial.size();
    // Only a serial that is decimal digits from end to end and at most 65535 is kept; "1234" gives
    // 1234, while "12A" or "70000" leave the head's default serial.
    if (std::from_chars(info.meterSerial.data(), end, serial).ptr == end && serial <= 0xFFFF) {
        head.meterSerial = static_cast<uint16_t>(serial);
    }
    return head;
}
// Follows measured_by in kRunColumns; interrupted is the column after it.
constexpr int kSetAsideColumn = kMeasuredByColumn + 1;

}  // namespace

const char* MeasurementStore::FirstSchema() {
    return kFirstSchema;
}

MeasurementStore::~MeasurementStore() {
    Close();
}

// The prepared inserts are released before the connection they were prepared on is closed; Close
// is also the first step of every open, so reopening never leaks the earlier connection.
void MeasurementStore::Close() {
    insertSample_ = {};
    insertEvent_ = {};
    insertPoint_ = {};
    insertLogRow_ = {};
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Reads the last result on the connection, so it must be asked straight after the failed call; it
// is what Open uses to tell a passing lock from a lasting failure.
bool MeasurementStore::IsBusy() const {
    if (db_ == nullptr) {
        return false;
    }
    const int code = sqlite3_errcode(db_);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Always returns false, so a writer can end with `... || Fail(...)` and return the result
// directly.
bool MeasurementStore::Fail(const std::string& what) {
    problem_ = "The measurement store " + path_ + " cannot be used: " + what + ".";
    return false;
}

// On success the store is usable; movedAsideTo_ is non-empty only if a damaged file was renamed
// during this call, and problem_ holds the reason on failure.
bool MeasurementStore::Open(const std::string& path, Clock& clock) {
    Close();
    path_ = path;
    problem_.clear();
    movedAsideTo_.clear();
    OpenResult opened = TryOpen(path);
    // Another connection (the facility sender, a command line's sync) may be setting the file
    // up or switching its journal at this moment; SQLite then says "busy" without waiting, for
    // a switch of journal mode or a read upgraded to a write. That passes: try again a while.
    for (int retry = 0; opened == OpenResult::Unusable && retry < 50 && IsBusy(); ++retry) {
        Close();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        problem_.clear();
        opened = TryOpen(path);
    }
    switch (opened) {
        case OpenResult::Ready: return true;
        case OpenResult::Unusable: Close(); return false;
        case OpenResult::Damaged: break;
    }
    // Damaged: the connection must be closed before the file under it can be renamed.
    Close();
    // The damaged file and its journal are kept for whoever wants to look at them.
    const std::string aside = path + DamagedSuffix(clock);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        return Fail("it is damaged and could not be moved aside (" + error.message() + ")");
    }
    // Errors on the journal files are not checked, since the main file has already moved; the old
    // shared-memory index is removed so that the new file does not pick it up.
    std::filesystem::rename(path + "-wal", aside + "-wal", error);
    std::filesystem::remove(path + "-shm", error);
    movedAsideTo_ = aside;
    // The message from the damaged attempt is dropped; only a failure of the new file is reported.
    problem_.clear();
    // Opening the path afresh creates an empty file and gives it the whole schema through
    // CreateOrCheckSchema.
    if (TryOpen(path) != OpenResult::Ready) {
        Close();
        return false;
    }
    return true;
}

// Opens an existing file for reading only: no create, no schema check and no prepared inserts, so
// the Append methods fail on a store opened this way.
bool MeasurementStore::OpenKept(const std::string& path) {
    Close();
    path_ = path;
    problem_.clear();
    movedAsideTo_.clear();
    // Read-write only so that its write-ahead journal, kept beside it, is read too; writes are
    // refused and the journal is not folded into the file at close.
    const int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    if (code != SQLITE_OK) {
        Fail(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        Close();
        return false;
    }
    // Extended codes are what IsDamage expects.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ExecSql(db_, "PRAGMA query_only = 1");
    return true;
}

// Leaves db_ open whatever the outcome; the caller closes it on anything but Ready.
MeasurementStore::OpenResult MeasurementStore::TryOpen(const std::string& path) {
    int code =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        Fail(db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
        return OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // A writer held up by another connection waits up to two seconds before it is told "busy".
    sqlite3_busy_timeout(db_, 2000);
    // The write-ahead journal synced at every commit: a committed sample survives a power
    // loss, and a commit costs one sync of the journal, not of the whole file.
    code = ExecSql(db_,
                   "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; "
                   "PRAGMA foreign_keys = ON;");
    if (code == SQLITE_OK) {
        // The first row of quick_check reads "ok" only when no problem was found; any other text
        // is treated as corruption, so that the file is moved aside.
        SqliteStatement check(db_, "PRAGMA quick_check");
        code = check.Prepared() ? check.Step() : sqlite3_errcode(db_);
        if (code == SQLITE_ROW && check.Text(0) != "ok") {
            code = SQLITE_CORRUPT;
        }
    }
    // SQLITE_ROW counts as success here, since it is what a quick_check with rows returns.
    if (code != SQLITE_OK && code != SQLITE_ROW) {
        const bool damaged = IsDamage(code);
        Fail(sqlite3_errmsg(db_));
        return damaged ? OpenResult::Damaged : OpenResult::Unusable;
    }
    // A schema error counts as damage only when the connection's last code says so; a newer schema
    // version gives Unusable.
    if (!CreateOrCheckSchema()) {
        return IsDamage(sqlite3_errcode(db_)) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    // Prepared once per open and reused by every Append call, so a run's many rows skip parsing
    // their SQL again.
    insertSample_ =
        SqliteStatement(db_, "INSERT INTO stability_samples VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    insertEvent_ = SqliteStatement(db_, "INSERT INTO stability_events VALUES (?1, ?2, ?3, ?4, ?5)");
    // OR REPLACE: a capture point measured again for the same filter, magnification and row
    // overwrites the old value instead of failing on the key.
    insertPoint_ =
        SqliteStatement(db_, "INSERT OR REPLACE INTO capture_points VALUES (?1, ?2, ?3, ?4, ?5)");
    insertLogRow_ =
        SqliteStatement(db_, "INSERT INTO data_log_rows VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    return OpenResult::Ready;
}

// Reads the version, then brings the file up to kSchemaVersion. A file without a schema_version
// table is new (version 0); a version above the program's own is refused so that columns it does
// not know are not touched.
bool MeasurementStore::CreateOrCheckSchema() {
    SqliteStatement tables(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'schema_version'");
    if (!tables.Prepared() || tables.Step() != SQLITE_ROW) {
        return Fail(sqlite3_errmsg(db_));
    }
    int64_t from = 0;
    if (tables.Int(0) != 0) {
        SqliteStatement version(db_, "SELECT max(version) FROM schema_version");
        if (!version.Prepared() || version.Step() != SQLITE_ROW) {
            return Fail(sqlite3_errmsg(db_));
        }
        from = version.Int(0);
    }
    if (from > kSchemaVersion) {
        return Fail("it was written by a newer version of the program (store version " +
                    std::to_string(from) + ", this program knows up to " +
                    std::to_string(kSchemaVersion) + ")");
    }
    if (from == kSchemaVersion) {
        return true;
    }
    // Creation or migration in one transaction: a file is at one version or the next, never
    // between them.
    std::string steps = "BEGIN; ";
    // With kSchemaVersion at 4, a new file takes the first schema, is marked 1, then takes
    // kMigrations[0] to [2]; a file at version 2 takes only kMigrations[1] and [2].
    if (from == 0) {
        steps += kFirstSchema;
        steps += "INSERT INTO schema_version VALUES (1);";
        from = 1;
    }
    for (int64_t v = from; v < kSchemaVersion; ++v) {
        steps += kMigrations[v - 1];
    }
    steps += "UPDATE schema_version SET version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
    // The script stops at its first failing statement, which leaves the transaction open; the
    // rollback drops every step already taken, and the message is saved first because the rollback
    // replaces it.
    if (ExecSql(db_, steps.c_str()) != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db_);
        ExecSql(db_, "ROLLBACK");
        return Fail(why);
    }
    return true;
}

// Returns the new run's id, assigned by SQLite because NULL is given for it, or nothing with
// problem_ set. The run always starts as 'open', with a fresh UUID.
std::optional<int64_t> MeasurementStore::BeginRun(const RunInfo& info) {
    if (!Usable()) {
        return std::nullopt;
    }
    SqliteStatement insert(db_,
                           "INSERT INTO runs(id, uuid, kind, state, started_at, source_kind, "
                           "source_serial, source_version, meter_serial, meter_version, "
                           "interval_seconds, magnifications, filter_sets, intensity_axis, "
                           "calibration_due, microscope, lamp_hours, wavelength, measured_by) "
                           "VALUES (NULL, ?1, ?2, 'open', ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, "
                           "?12, ?13, ?14, ?15, ?16, ?17)");
    // The three calibration bytes are packed into one integer, the first highest: {1, 2, 3} gives
    // 65536 + 512 + 3 = 66051; ListRuns splits it the same way.
    const auto& due = info.calibrationDue;
    insert.Bind(1, NewUuid())
        .Bind(2, RunKindName(info.kind))
        .Bind(3, info.startedAt)
        .Bind(4, info.sourceKind)
        .Bind(5, info.sourceSerial)
        .Bind(6, info.sourceVersion)
        .Bind(7, info.meterSerial)
        .Bind(8, info.meterVersion)
        .Bind(9, int64_t{info.intervalSeconds})
        .Bind(10, JoinNumbers(info.magnifications))
        .Bind(11, JoinNumbers(info.filterSets))
        .Bind(12, int64_t{info.intensityAxis})
        .Bind(13, int64_t{due[0]} << 16 | int64_t{due[1]} << 8 | due[2])
        .Bind(14, info.microscope)
        .Bind(15, int64_t{info.lampHours})
        .Bind(16, int64_t{info.wavelengthNm})
        .Bind(17, MeasuredByName(info.measuredBy));
    if (insert.Run() != SQLITE_DONE) {
        Fail(sqlite3_errmsg(db_));
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(db_);
}

// The key (run, idx) rejects a second sample with the same index, so a repeated append fails with
// the constraint message instead of doubling a row.
bool MeasurementStore::AppendSample(int64_t run, uint32_t index, const StabilitySample& sample,
                                    int64_t takenAt) {
    return Usable() && (insertSample_.Bind(1, run)
                                .Bind(2, int64_t{index})
                                .Bind(3, int64_t{sample.seconds})
                                .Bind(4, sample.deviation)
                                .Bind(5, takenAt)
                                .Bind(6, int64_t{sample.milliseconds})
                                .Bind(7, sample.milliwatts)
                                .Run() == SQLITE_DONE ||
                        Fail(sqlite3_errmsg(db_)));
}

// The text buffer may be full without a terminator; strnlen bounded by its size keeps the bound
// text inside the buffer.
bool MeasurementStore::AppendEvent(int64_t run, uint32_t index, const StabilityEvent& event) {
    return Usable() &&
           (insertEvent_.Bind(1, run)
                    .Bind(2, int64_t{index})
                    .Bind(3, int64_t{event.seconds})
                    .Bind(4, event.takenAt)
                    .Bind(5, std::string_view(event.text, strnlen(event.text, sizeof event.text)))
                    .Run() == SQLITE_DONE ||
            Fail(sqlite3_errmsg(db_)));
}

bool MeasurementStore::AppendCapturePoint(int64_t run, const CapturePoint& point) {
    return Usable() && (insertPoint_.Bind(1, run)
                                .Bind(2, int64_t{point.filter})
                                .Bind(3, int64_t{point.magnification})
                                .Bind(4, int64_t{point.row})
                                .Bind(5, double{point.watts})
                                .Run() == SQLITE_DONE ||
                        Fail(sqlite3_errmsg(db_)));
}

// Keyed by (run, idx) like the samples; a repeated index fails.
bool MeasurementStore::AppendDataLogRow(int64_t run, uint32_t index, const DataLogRow& row) {
    return Usable() && (insertLogRow_.Bind(1, run)
                                .Bind(2, int64_t{index})
                                .Bind(3, row.timeStamp)
                                .Bind(4, int64_t{row.serial})
                                .Bind(5, double{row.power})
                                .Bind(6, int64_t{row.input})
                                .Run() == SQLITE_DONE ||
                        Fail(sqlite3_errmsg(db_)));
}

bool MeasurementStore::SetState(int64_t run, RunState state) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement update(db_, "UPDATE runs SET state = ?1 WHERE id = ?2");
    return update.Bind(1, kStateNames[static_cast<int>(state)]).Bind(2, run).Run() == SQLITE_DONE ||
           Fail(sqlite3_errmsg(db_));
}

// Same packing as BeginRun, so a later due date replaces the one recorded when the run started.
bool MeasurementStore::SetCalibrationDue(int64_t run, const std::array<uint8_t, 3>& due) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement update(db_, "UPDATE runs SET calibration_due = ?1 WHERE id = ?2");
    const int64_t packed = int64_t{due[0]} << 16 | int64_t{due[1]} << 8 | int64_t{due[2]};
    return update.Bind(1, packed).Bind(2, run).Run() == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

// The foreign keys are switched on at open, so the run's samples, events, points, log rows and
// baseline marks go with it by cascade.
bool MeasurementStore::DeleteRun(int64_t run) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement remove(db_, "DELETE FROM runs WHERE id = ?1");
    return remove.Bind(1, run).Run() == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

// Groups the following appends into one transaction, so they cost one journal sync at Commit
// instead of one each.
bool MeasurementStore::Begin() {
    return Usable() && (ExecSql(db_, "BEGIN") == SQLITE_OK || Fail(sqlite3_errmsg(db_)));
}

// A failed COMMIT is rolled back so the connection is not left inside a transaction; the failure
// message is saved by Fail before the rollback runs.
bool MeasurementStore::Commit() {
    if (!Usable()) {
        return false;
    }
    if (ExecSql(db_, "COMMIT") == SQLITE_OK) {
        return true;
    }
    Fail(sqlite3_errmsg(db_));
    ExecSql(db_, "ROLLBACK");
    return false;
}

// `where` is pasted into the SQL as text, so it must be fixed SQL; callers only pass literals or
// an id formatted from an integer. An empty vector means no match or an unusable store alike.
std::vector<StoredRun> MeasurementStore::ListRuns(const char* where) {
    std::vector<StoredRun> runs;
    if (!Usable()) {
        return runs;
    }
    SqliteStatement select(db_, std::string(kRunColumns) + where);
    while (select.Prepared() && select.Step() == SQLITE_ROW) {
        StoredRun run;
        run.id = select.Int(0);
        run.uuid = select.Text(1);
        run.info.kind = RunKindNamed(select.Text(2));
        run.state = FromName<RunState>(select.Text(3), kStateNames);
        run.info.startedAt = select.Int(4);
        run.info.sourceKind = select.Text(5);
        run.info.sourceSerial = select.Text(6);
        run.info.sourceVersion = select.Text(7);
        run.info.meterSerial = select.Text(8);
        run.info.meterVersion = select.Text(9);
        run.info.intervalSeconds = static_cast<uint32_t>(select.Int(10));
        run.info.magnifications = SplitNumbers(select.Text(11));
        run.info.filterSets = SplitNumbers(select.Text(12));
        run.info.intensityAxis = static_cast<uint16_t>(select.Int(13));
        const int64_t due = select.Int(14);
        run.info.calibrationDue = {static_cast<uint8_t>(due >> 16), static_cast<uint8_t>(due >> 8),
                                   static_cast<uint8_t>(due)};
        // Counts rows of the table for the run's kind: samples, capture points, or log rows for
        // every other kind.
        run.items = select.Int(15);
        run.lastSeconds = static_cast<uint32_t>(select.Int(16));
        run.info.microscope = select.Text(17);
        run.info.lampHours = static_cast<int32_t>(select.Int(18));
        run.info.wavelengthNm = static_cast<uint16_t>(select.Int(19));
        run.pushed = select.Int(20) != 0;
        run.info.measuredBy =
            select.Text(kMeasuredByColumn) == "meter" ? MeasuredBy::Meter : MeasuredBy::Monitor;
        // Figures are filled only once SaveFigures has run; a NULL figure column becomes
        // RunFigures::kNone, which is how a NaN passed to SaveFigures reads back.
        if (select.Int(21) != 0) {
            RunFigures& figures = run.figures.emplace();
            for (std::size_t i = 0; i < std::size(kFigureFields); ++i) {
                const int column = kFirstFigureColumn + static_cast<int>(i);
                figures.*kFigureFields[i] =
                    select.IsNull(column) ? RunFigures::kNone : select.Real(column);
            }
        }
        run.setAside = select.Text(kSetAsideColumn);
        run.interrupted = select.Int(kSetAsideColumn + 1) != 0;
        runs.push_back(std::move(run));
    }
    return runs;
}

// Newest first, with id breaking ties among runs started in the same second; the other lists run
// oldest first.
std::vector<StoredRun> MeasurementStore::UnexportedRuns() {
    return ListRuns("WHERE r.state != 'exported' ORDER BY r.started_at DESC, r.id DESC");
}

std::vector<StoredRun> MeasurementStore::FinishedRuns() {
    return ListRuns("WHERE r.state != 'open' ORDER BY r.started_at, r.id");
}

// Runs waiting for the facility database: finished and not pushed, optionally also those set aside
// after a refusal.
std::vector<StoredRun> MeasurementStore::RunsToPush(bool withSetAside) {
    return ListRuns(withSetAside
                        ? "WHERE r.pushed = 0 AND r.state != 'open' ORDER BY r.started_at, r.id"
                        : "WHERE r.pushed = 0 AND r.state != 'open' AND r.set_aside = '' "
                          "ORDER BY r.started_at, r.id");
}

std::vector<StoredRun> MeasurementStore::SetAsideRuns() {
    return ListRuns(
        "WHERE r.pushed = 0 AND r.state != 'open' AND r.set_aside != '' "
        "ORDER BY r.started_at, r.id");
}

// Counts the same runs that RunsToPush(false) lists; an unusable store or a failed query gives 0.
int64_t MeasurementStore::WaitingCount() {
    if (!Usable()) {
        return 0;
    }
    SqliteStatement count(
        db_, "SELECT count(*) FROM runs WHERE pushed = 0 AND state != 'open' AND set_aside = ''");
    return count.Step() == SQLITE_ROW ? count.Int(0) : 0;
}

// Clearing set_aside means a run once refused leaves SetAsideRuns as soon as it is sent.
bool MeasurementStore::MarkPushed(int64_t run) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement update(db_, "UPDATE runs SET pushed = 1, set_aside = '' WHERE id = ?1");
    return update.Bind(1, run).Run() == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

bool MeasurementStore::SetAside(int64_t run, const std::string& why) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement update(db_, "UPDATE runs SET set_aside = ?1 WHERE id = ?2");
    // Never empty: an empty reason would put the run back in the queue.
    return update.Bind(1, why.empty() ? std::string("refused") : why).Bind(2, run).Run() ==
               SQLITE_DONE ||
           Fail(sqlite3_errmsg(db_));
}

// Acts only on a run still open, so a run already closed or exported is left as it is and the call
// still succeeds.
bool MeasurementStore::CloseInterrupted(int64_t run) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement update(
        db_, "UPDATE runs SET state = 'closed', interrupted = 1 WHERE id = ?1 AND state = 'open'");
    return update.Bind(1, run).Run() == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

bool MeasurementStore::SaveFigures(int64_t run, const RunFigures& figures) {
    if (!Usable()) {
        return false;
    }
    // Parameters 2 to 9 follow kFigureFields, so the loop below binds field i to ?(i + 2).
    SqliteStatement update(db_,
                           "UPDATE runs SET figures_known = 1, stability_percent = ?2, "
                           "variation_percent = ?3, largest_deviation_percent = ?4, "
                           "drift_percent_per_hour = ?5, lowest_r_squared = ?6, monotonic = ?7, "
                           "highest_milliwatts = ?8, mean_milliwatts = ?9 WHERE id = ?1");
    update.Bind(1, run);
    for (std::size_t i = 0; i < std::size(kFigureFields); ++i) {
        // NaN is stored as NULL by SQLite itself.
        update.Bind(static_cast<int>(i) + 2, figures.*kFigureFields[i]);
    }
    return update.Run() == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

// Marks are not unique: marking a run again adds another row, and that run's UUID then appears
// once per mark in BaselineMarks.
bool MeasurementStore::MarkBaseline(int64_t run, int64_t markedAt) {
    if (!Usable()) {
        return false;
    }
    SqliteStatement insert(db_, "INSERT INTO baseline_marks VALUES (?1, ?2)");
    return insert.Bind(1, run).Bind(2, markedAt).Run() == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

std::vector<std::string> MeasurementStore::BaselineMarks() {
    std::vector<std::string> uuids;
    if (!Usable()) {
        return uuids;
    }
    // Marks made in the same second keep their insertion order through the rowid.
    SqliteStatement select(db_,
                           "SELECT r.uuid FROM baseline_marks b JOIN runs r ON r.id = b.run "
                           "ORDER BY b.marked_at, b.rowid");
    while (select.Prepared() && select.Step() == SQLITE_ROW) {
        uuids.push_back(select.Text(0));
    }
    return uuids;
}

// The id is formatted from an integer, so only digits and a sign reach the SQL text.
std::optional<StoredRun> MeasurementStore::Run(int64_t run) {
    std::vector<StoredRun> runs = ListRuns(("WHERE r.id = " + std::to_string(run)).c_str());
    return runs.empty() ? std::nullopt : std::optional<StoredRun>(std::move(runs.front()));
}

bool MeasurementStore::ReadStability(int64_t run, StabilityRecord& record) {
    if (!Usable()) {
        return false;
    }
    // The record is emptied before reading; if the run is not found its head keeps its defaults
    // and the read still goes on with no rows.
    record.Create();
    if (const std::optional<StoredRun> stored = Run(run)) {
        record.head = HeadOf(stored->info);
    }
    SqliteStatement samples(
        db_,
        "SELECT seconds, deviation, taken_at, milliseconds, milliwatts FROM stability_samples "
        "WHERE run = ?1 ORDER BY idx");
    samples.Bind(1, run);
    int code = SQLITE_ROW;
    while ((code = samples.Step()) == SQLITE_ROW) {
        const auto seconds = static_cast<uint32_t>(samples.Int(0));
        StabilitySample sample{seconds, samples.Real(1)};
        // Milliseconds are held to 0..999, so an out-of-range stored value cannot spill into the
        // next second.
        sample.milliseconds = static_cast<uint16_t>(std::clamp<int64_t>(samples.Int(3), 0, 999));
        if (!samples.IsNull(4)) {
            sample.milliwatts = samples.Real(4);
        }
        // A failed append stops the read with the record holding only the rows read so far.
        if (!record.samples.Append(sample)) {
            return Fail("no memory for the record");
        }
        // Each sample's position in the record, its seconds and its calendar time are noted
        // together, linking the sample to the moment it was taken.
        record.sampleTimes.Note(record.samples.Count() - 1, seconds, samples.Int(2));
    }
    if (code != SQLITE_DONE) {
        return Fail(sqlite3_errmsg(db_));
    }
    SqliteStatement events(
        db_, "SELECT seconds, taken_at, text FROM stability_events WHERE run = ?1 ORDER BY idx");
    events.Bind(1, run);
    while ((code = events.Step()) == SQLITE_ROW) {
        StabilityEvent event;
        event.seconds = static_cast<uint32_t>(events.Int(0));
        event.takenAt = events.Int(1);
        const std::string text = events.Text(2);
        std::memcpy(event.text, text.data(), std::min(text.size(), sizeof event.text - 1));
        if (!record.events.Append(event)) {
            return Fail("no memory for the record");
        }
        // The flag becomes true if any event text starts with kWavelengthChangedEvent; rfind from
        // position 0 tests only the prefix.
        record.head.wavelengthChanged =
            record.head.wavelengthChanged || text.rfind(kWavelengthChangedEvent, 0) == 0;
    }
    return code == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

// The table's axes come from the run row and its points from capture_points sorted by filter,
// magnification and row; a run that is not found, or an unusable store, gives false.
bool MeasurementStore::ReadCapture(int64_t run, CaptureTable& table) {
    const std::optional<StoredRun> stored = Run(run);
    if (!stored) {
        return false;
    }
    table = CaptureTable{
        stored->info.magnifications, stored->info.filterSets, stored->info.intensityAxis, {}};
    SqliteStatement points(
        db_,
        "SELECT filter, magnification, row, watts FROM capture_points WHERE run = ?1 "
        "ORDER BY filter, magnification, row");
    points.Bind(1, run);
    int code = SQLITE_ROW;
    while ((code = points.Step()) == SQLITE_ROW) {
        table.points.push_back(
            CapturePoint{static_cast<uint16_t>(points.Int(0)), static_cast<uint16_t>(points.Int(1)),
                         static_cast<uint16_t>(points.Int(2)), static_cast<float>(points.Real(3))});
    }
    return code == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

// Emptied first, so a caller never sees rows of an earlier read after a failure.
bool MeasurementStore::ReadDataLog(int64_t run, std::vector<DataLogRow>& rows) {
    rows.clear();
    if (!Usable()) {
        return false;
    }
    SqliteStatement select(
        db_,
        "SELECT time_stamp, serial, power, input FROM data_log_rows WHERE run = ?1 "
        "ORDER BY idx");
    select.Bind(1, run);
    int code = SQLITE_ROW;
    while ((code = select.Step()) == SQLITE_ROW) {
        rows.push_back(DataLogRow{select.Text(0), static_cast<uint16_t>(select.Int(1)),
                                  static_cast<float>(select.Real(2)),
                                  static_cast<uint16_t>(select.Int(3))});
    }
    return code == SQLITE_DONE || Fail(sqlite3_errmsg(db_));
}

}  // namespace varden
