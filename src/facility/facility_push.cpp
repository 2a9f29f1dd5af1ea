/*
 * Sends the runs waiting in the local measurement store to the facility PostgreSQL database.
 * PushWaitingRuns groups runs into transactions; for each run, SendRun reads its figures, inserts
 * its row in `runs` through InsertRun, then sends its detail rows through a RowSender that fills
 * ColumnArrays and ships each full batch as one unnest insert. Every insert uses ON CONFLICT DO
 * NOTHING, so a run sent again adds nothing. A run the store cannot read or the database refuses
 * is set aside, and its transaction is rolled back and retried without it; any other failure stops
 * the push and leaves the rest waiting.
 */
#include "facility/facility_push.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "facility/run_figures.h"
#include "store/run_text.h"

namespace varden {

namespace {

using Params = std::vector<std::optional<std::string>>;

// The shortest text that reads back as the same double, with a full stop whatever the C
// locale says (the server refuses "0,5").
std::string Exact(double value) {
    // to_chars writes the shortest round-trip form, and the returned ptr marks its end, so the
    // string holds exactly the written characters.
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::optional<std::string> Figure(double value) {
    // NaN marks a figure without a value; it becomes an empty parameter rather than the text
    // "nan".
    return std::isnan(value) ? std::nullopt : std::optional<std::string>(Exact(value));
}

// The columns of a batch as PostgreSQL array literals, one per column, sent as parameters and
// spread into rows by unnest: one statement per batch rather than one per row.
class ColumnArrays {
  public:
    // Each array starts as "{", and Take closes it with "}", so Add can tell an empty array by its
    // size of 1.
    explicit ColumnArrays(std::size_t columns) : arrays_(columns, "{") {}

    void Number(std::size_t column, std::string_view text) { Add(column, text); }
    void Text(std::size_t column, std::string_view text) {
        // Backslash-escapes quotes and backslashes, then wraps the text in quotes, so commas or
        // braces inside it stay within one array element.
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                quoted += '\\';
            }
            quoted += c;
        }
        Add(column, quoted + '"');
    }
    // Ends a row; true when the batch is full.
    bool EndRow() { return ++rows_ >= kPushBatchRows; }
    int Rows() const { return rows_; }
    // The arrays closed, after `first` (the run's UUID); ready for the next batch.
    Params Take(const std::string& first) {
        // The UUID becomes $1 and the closed arrays $2 onward, in column order, matching the
        // placeholders of each insert.
        Params params{first};
        for (std::string& array : arrays_) {
            params.push_back(array + "}");
            array = "{";
        }
        rows_ = 0;
        return params;
    }

  private:
    void Add(std::size_t column, std::string_view text) {
        // Commas go only between elements: a size above 1 means an element already follows the
        // opening brace.
        if (arrays_[column].size() > 1) {
            arrays_[column] += ',';
        }
        arrays_[column] += text;
    }

    std::vector<std::string> arrays_;
    int rows_ = 0;
};

// Sends the rows of one kind of a run in batches through `insert`.
class RowSender {
  public:
    RowSender(PgConnection& db, std::string uuid, std::string insert, std::size_t columns,
              const std::function<void()>& afterBatch)
        : db_(db),
          uuid_(std::move(uuid)),
          insert_(std::move(insert)),
          arrays_(columns),
          afterBatch_(afterBatch) {}

    ColumnArrays& Row() { return arrays_; }
    // After each row: sends a full batch.
    bool EndRow() { return !arrays_.EndRow() || Send(); }
    // Sends the partial batch left at the end; with no pending rows there is nothing to send.
    bool Finish() { return arrays_.Rows() == 0 || Send(); }

  private:
    bool Send() {
        // Take empties the arrays whether or not the insert succeeds; a failure ends the run
        // anyway.
        if (!db_.Exec(insert_, arrays_.Take(uuid_)).Ok()) {
            return false;
        }
        // Called only after a batch the database accepted.
        if (afterBatch_) {
            afterBatch_();
        }
        return true;
    }

    PgConnection& db_;
    std::string uuid_;
    std::string insert_;
    ColumnArrays arrays_;
    // Held by reference, so the function passed in must outlive the sender.
    const std::function<void()>& afterBatch_;
};

bool SendStability(PgConnection& db, MeasurementStore& store, const StoredRun& run,
                   const std::function<void()>& afterBatch, bool& read) {
    StabilityRecord record;
    // read = false tells SendRun the failure came from the store, not from the database.
    if (!store.ReadStability(run.id, record)) {
        read = false;
        return false;
    }
    RowSender samples(db, run.uuid,
                      "INSERT INTO stability_samples SELECT $1::uuid, * FROM unnest($2::integer[], "
                      "$3::bigint[], $4::double precision[], $5::bigint[], "
                      "$6::double precision[]) ON CONFLICT DO NOTHING",
                      5, afterBatch);
    for (uint32_t i = 0; i < record.samples.Count(); ++i) {
        const StabilitySample& sample = record.samples[i];
        ColumnArrays& row = samples.Row();
        // The sample's index is its row number, the first column after the UUID.
        row.Number(0, std::to_string(i));
        row.Number(1, std::to_string(sample.seconds));
        row.Number(2, Exact(sample.deviation));
        // The calendar time the record's sample times give for this sample at its recorded
        // seconds.
        row.Number(3, std::to_string(record.sampleTimes.TakenAt(i, sample.seconds)));
        // A sample without power gets the unquoted NULL element of the array literal, a null in
        // the table.
        row.Number(4, sample.HasPower() ? Exact(sample.milliwatts) : "NULL");
        if (!samples.EndRow()) {
            return false;
        }
    }
    RowSender events(db, run.uuid,
                     "INSERT INTO stability_events SELECT $1::uuid, * FROM unnest($2::integer[], "
                     "$3::bigint[], $4::bigint[], $5::text[]) ON CONFLICT DO NOTHING",
                     4, afterBatch);
    for (uint32_t i = 0; i < record.events.Count(); ++i) {
        const StabilityEvent& event = record.events[i];
        ColumnArrays& row = events.Row();
        row.Number(0, std::to_string(i));
        row.Number(1, std::to_string(event.seconds));
        row.Number(2, std::to_string(event.takenAt));
        // The event text is a fixed char array that may fill its size with no terminator; strnlen
        // keeps the length inside it.
        row.Text(3, std::string_view(event.text, strnlen(event.text, sizeof event.text)));
        if (!events.EndRow()) {
            return false;
        }
    }
    // Partial batches go only here, samples before events; if the samples' last batch fails, the
    // events' last batch is never sent.
    return samples.Finish() && events.Finish();
}

bool SendCapture(PgConnection& db, MeasurementStore& store, const StoredRun& run,
                 const std::function<void()>& afterBatch, bool& read) {
    CaptureTable table;
    if (!store.ReadCapture(run.id, table)) {
        read = false;
        return false;
    }
    RowSender points(db, run.uuid,
                     "INSERT INTO capture_points SELECT $1::uuid, * FROM unnest($2::integer[], "
                     "$3::integer[], $4::integer[], $5::double precision[]) ON CONFLICT DO NOTHING",
                     4, afterBatch);
    // Capture points have no row index of their own; filter, magnification and row fill the first
    // three columns.
    for (const CapturePoint& point : table.points) {
        ColumnArrays& row = points.Row();
        row.Number(0, std::to_string(point.filter));
        row.Number(1, std::to_string(point.magnification));
        row.Number(2, std::to_string(point.row));
        row.Number(3, Exact(point.watts));
        if (!points.EndRow()) {
            return false;
        }
    }
    return points.Finish();
}

bool SendDataLog(PgConnection& db, MeasurementStore& store, const StoredRun& run,
                 const std::function<void()>& afterBatch, bool& read) {
    std::vector<DataLogRow> rows;
    if (!store.ReadDataLog(run.id, rows)) {
        read = false;
        return false;
    }
    RowSender sender(db, run.uuid,
                     "INSERT INTO data_log_rows SELECT $1::uuid, * FROM unnest($2::integer[], "
                     "$3::text[], $4::integer[], $5::double precision[], $6::integer[]) "
                     "ON CONFLICT DO NOTHING",
                     5, afterBatch);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ColumnArrays& row = sender.Row();
        // As with samples, the row's position in the log is sent as its index.
        row.Number(0, std::to_string(i));
        row.Text(1, rows[i].timeStamp);
        row.Number(2, std::to_string(rows[i].serial));
        row.Number(3, Exact(rows[i].power));
        row.Number(4, std::to_string(rows[i].input));
        if (!sender.EndRow()) {
            return false;
        }
    }
    return sender.Finish();
}

bool InsertRun(PgConnection& db, const StoredRun& run, const std::string& microscope);

// How sending one run went.
enum class RunSent { Sent, Unreadable, Refused, Outage };

// A refusal that is about the run itself (a value the database will not take, a key it breaks),
// not about the connection, the role's rights or the server's state: sending the run again
// would fail again, while the runs after it may well go in.
bool RefusesTheRun(const std::string& state) {
    // Prefix tests on the SQLSTATE: class 22 is a data exception and class 23 an integrity
    // constraint violation.
    return state.rfind("22", 0) == 0 || state.rfind("23", 0) == 0;
}

// The run with all its rows, inside the caller's transaction.
RunSent SendRun(PgConnection& db, MeasurementStore& store, StoredRun& run,
                const std::string& microscope, const std::function<void()>& afterBatch) {
    // Read in full before anything goes out: a run the store cannot give whole is never sent.
    if (!FiguresOfRun(store, run)) {
        // Nothing has been sent yet, so no rollback of this run's rows is needed.
        return RunSent::Unreadable;
    }
    // Only the store reads in the senders clear this, so a failure with read still true came from
    // the database.
    bool read = true;
    // The run's row goes first; its detail rows are sent only once that insert succeeded.
    bool sent = InsertRun(db, run, microscope);
    if (sent) {
        switch (run.info.kind) {
            case RunKind::Stability: sent = SendStability(db, store, run, afterBatch, read); break;
            case RunKind::Capture: sent = SendCapture(db, store, run, afterBatch, read); break;
            case RunKind::DataLog: sent = SendDataLog(db, store, run, afterBatch, read); break;
        }
    }
    if (sent) {
        return RunSent::Sent;
    }
    if (!read) {
        return RunSent::Unreadable;
    }
    // A database failure that is not about the run's own data counts as an outage and ends the
    // push.
    return RefusesTheRun(db.ProblemState()) ? RunSent::Refused : RunSent::Outage;
}

bool InsertRun(PgConnection& db, const StoredRun& run, const std::string& microscope) {
    const RunInfo& info = run.info;
    // A run without figures gets default RunFigures, so each figure comes from those defaults.
    const RunFigures figures = run.figures.value_or(RunFigures{});
    // Parameters follow the column list: $1 uuid through $27 mean_milliwatts. Only stability runs
    // carry a duration; negative lamp hours or a wavelength of 0 or less go empty like NaN
    // figures, and monotonic and interrupted are sent as "t" or "f".
    const Params params{
        run.uuid,
        info.microscope.empty() ? microscope : info.microscope,
        RunKindName(info.kind),
        std::to_string(info.startedAt),
        std::to_string(info.kind == RunKind::Stability ? run.lastSeconds : 0),
        std::to_string(run.items),
        info.sourceKind,
        info.sourceSerial,
        info.sourceVersion,
        info.meterSerial,
        info.meterVersion,
        std::to_string(info.intervalSeconds),
        JoinNumbers(info.magnifications),
        JoinNumbers(info.filterSets),
        std::to_string(info.intensityAxis),
        Figure(figures.stabilityPercent),
        Figure(figures.variationPercent),
        Figure(figures.largestDeviationPercent),
        Figure(figures.driftPercentPerHour),
        Figure(figures.lowestRSquared),
        std::isnan(figures.monotonic)
            ? std::nullopt
            : std::optional<std::string>(figures.monotonic != 0.0 ? "t" : "f"),
        Figure(figures.highestMilliwatts),
        info.lampHours >= 0 ? std::optional<std::string>(std::to_string(info.lampHours))
                            : std::nullopt,
        info.wavelengthNm > 0 ? std::optional<std::string>(std::to_string(info.wavelengthNm))
                              : std::nullopt,
        run.interrupted ? "t" : "f",
        info.measuredBy == MeasuredBy::Meter ? "meter" : "monitor",
        Figure(figures.meanMilliwatts),
    };
    // A run already in the table is left as it is, and the insert still succeeds, so resending is
    // harmless.
    return db
        .Exec(
            "INSERT INTO runs(uuid, microscope, kind, started_at, duration_seconds, items, "
            "source_kind, source_serial, source_version, meter_serial, meter_version, "
            "interval_seconds, magnifications, filter_sets, intensity_axis, stability_percent, "
            "variation_percent, largest_deviation_percent, drift_percent_per_hour, "
            "lowest_r_squared, monotonic, highest_milliwatts, lamp_hours, wavelength_nm, "
            "interrupted, measured_by, mean_milliwatts) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, "
            "$17, $18, $19, $20, $21, $22, $23, $24, $25, $26, $27) ON CONFLICT DO NOTHING",
            params)
        .Ok();
}

}  // namespace

PushOutcome PushWaitingRuns(PgConnection& db, MeasurementStore& store,
                            const std::string& microscope, const std::function<void()>& afterBatch,
                            bool withSetAside) {
    PushOutcome outcome;
    std::vector<StoredRun> runs = store.RunsToPush(withSetAside);
    std::size_t next = 0;
    bool stopped = false;
    // Each pass of this loop is one transaction, ending in a commit, a rollback-and-retry, or a
    // stop.
    while (next < runs.size() && !stopped) {
        if (!db.Run("BEGIN")) {
            outcome.problem = db.Problem();
            break;
        }
        // Small runs share a transaction (a commit costs a disk flush on both sides); a run is
        // never split across two.
        const std::size_t first = next;
        std::vector<int64_t> sent;
        int64_t rows = 0;
        std::optional<std::size_t> setAside;
        // The first run always joins, however large; later runs join only while the rows so far
        // stay under kPushBatchRows and the runs under kRunsPerTransaction.
        while (next < runs.size() &&
               (sent.empty() || (rows < kPushBatchRows && sent.size() < kRunsPerTransaction))) {
            StoredRun& run = runs[next];
            const RunSent result = SendRun(db, store, run, microscope, afterBatch);
            // Runs already sent in this transaction are rolled back below and stay waiting for a
            // later push.
            if (result == RunSent::Outage) {
                outcome.problem = db.Problem();
                stopped = true;
                break;
            }
            if (result != RunSent::Sent) {
                const std::string why = result == RunSent::Unreadable
                                            ? "it could not be read: " + store.Problem()
                                            : "the facility database refused it: " + db.Problem();
                // Recorded in the store at once, outside the facility transaction, so the rollback
                // below does not undo it.
                store.SetAside(run.id, why);
                outcome.setAside.push_back(SetAsideRun{run.uuid, why});
                setAside = next;
                break;
            }
            // A run counts its items plus one for its runs row: runs of 300 and 500 items make 802
            // rows.
            rows += run.items + 1;
            sent.push_back(run.id);
            ++next;
        }
        if (stopped || setAside) {
            // The runs sent with it in this transaction go again in the next one, without it.
            db.Run("ROLLBACK");
            if (setAside) {
                // With the set-aside run removed, restarting at `first` resends the runs before it
                // in a new transaction.
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(*setAside));
                next = first;
            }
            continue;
        }
        // After a failed commit none of these runs is marked, so they all stay waiting.
        if (!db.Run("COMMIT")) {
            outcome.problem = db.Problem();
            db.Run("ROLLBACK");
            break;
        }
        // Should a mark fail, its run is sent again later and adds nothing.
        store.Begin();
        for (int64_t id : sent) {
            store.MarkPushed(id);
        }
        store.Commit();
        // Counts only committed runs; runs of rolled-back transactions that went in again later
        // are counted once, when committed.
        outcome.pushed += static_cast<int64_t>(sent.size());
    }
    // Read from the store after the marks, so it includes runs this push never reached.
    outcome.waiting = store.WaitingCount();
    return outcome;
}

}  // namespace varden
