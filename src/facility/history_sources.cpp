/*
 * Loads history runs from the local store or the facility database and joins the two. Each loader
 * appends to `out`, stops at the first failure with false, and leaves any runs read before it in
 * `out`. MergeHistory then adds to the facility's runs the local ones whose UUID it lacks.
 */
#include "facility/history_sources.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "store/run_text.h"

namespace varden {

bool LoadLocalHistory(MeasurementStore& store, const std::string& microscope, HistoryRuns& out) {
    if (!store.Usable()) {
        return false;
    }
    for (StoredRun& stored : store.FinishedRuns()) {
        HistoryRun run;
        // This must succeed before `stored.figures` is read below.
        if (!FiguresOfRun(store, stored)) {
            return false;
        }
        if (stored.info.kind == RunKind::Capture) {
            CaptureTable table;
            if (!store.ReadCapture(stored.id, table)) {
                return false;
            }
            run.powers = SettingPowers(table);
        }
        run.uuid = stored.uuid;
        // A run whose store did not name its microscope takes the name passed in.
        run.microscope = stored.info.microscope.empty() ? microscope : stored.info.microscope;
        run.kind = stored.info.kind;
        run.sourceKind = stored.info.sourceKind;
        run.sourceSerial = stored.info.sourceSerial;
        run.startedAt = stored.info.startedAt;
        // Only stability runs get a duration, from their last sample's seconds; other kinds get 0.
        run.durationSeconds = stored.info.kind == RunKind::Stability ? stored.lastSeconds : 0;
        run.items = stored.items;
        run.lampHours = stored.info.lampHours;
        run.wavelengthNm = stored.info.wavelengthNm;
        run.measuredBy = stored.info.measuredBy;
        run.interrupted = stored.interrupted;
        run.figures = *stored.figures;
        out.runs.push_back(std::move(run));
    }
    out.baselineMarks = store.BaselineMarks();
    return true;
}

bool LoadFacilityHistory(PgConnection& db, const std::string& microscope, HistoryRuns& out,
                         std::string& why) {
    // An empty name reads the whole facility; a given name is bound as $1, not pasted into the
    // query.
    const std::string where = microscope.empty() ? "" : " WHERE r.microscope = $1";
    const std::vector<std::optional<std::string>> params =
        microscope.empty() ? std::vector<std::optional<std::string>>{}
                           : std::vector<std::optional<std::string>>{microscope};
    // One snapshot for the three queries: a run sent meanwhile shows whole or not at all.
    if (!db.Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) {
        why = db.Problem();
        return false;
    }
    // Columns are read below by position, so their order here must match. The ORDER BY gives
    // BuildHistory runs already sorted, and the coalesces turn a missing lamp hours or wavelength
    // into -1 and 0, the unknown values HistoryRun uses.
    PgResult runs = db.Exec(
        "SELECT r.uuid, r.microscope, r.kind, r.source_kind, r.source_serial, r.started_at, "
        "r.duration_seconds, r.items, coalesce(r.lamp_hours, -1), coalesce(r.wavelength_nm, 0), "
        "r.stability_percent, r.variation_percent, r.largest_deviation_percent, "
        "r.drift_percent_per_hour, r.lowest_r_squared, r.monotonic::int, r.highest_milliwatts, "
        "r.magnifications, r.filter_sets, r.intensity_axis, r.measured_by, r.mean_milliwatts, "
        "r.interrupted "
        "FROM runs r" +
            where + " ORDER BY r.started_at, r.uuid",
        params);
    // Points of the captures in one query, joined to their runs by UUID.
    // The whole facility needs no join: every point and mark belongs to a run read.
    const std::string ofRuns = microscope.empty() ? "" : " JOIN runs r ON r.uuid = p.run" + where;
    PgResult points = db.Exec(
        "SELECT p.run, p.filter, p.magnification, p.\"row\", p.watts FROM capture_points p" +
            ofRuns,
        params);
    const std::string marksOfRuns =
        microscope.empty() ? "" : " JOIN runs r ON r.uuid = b.run" + where;
    // Marks come in the order they were made, as BuildHistory expects.
    PgResult marks = db.Exec(
        "SELECT b.run FROM baseline_marks b" + marksOfRuns + " ORDER BY b.marked_at", params);
    if (!runs.Ok() || !points.Ok() || !marks.Ok()) {
        why = db.Problem();
        // Ends the read-only transaction so the connection can run the next one.
        db.Run("ROLLBACK");
        return false;
    }
    db.Run("COMMIT");
    // The captures' tables by UUID, with where their run is in `out.runs`. The keys are the
    // texts of `runs`, which outlives the map: no copy of a UUID per run or per point.
    std::unordered_map<std::string_view, std::pair<CaptureTable, std::size_t>> tables;
    out.runs.reserve(out.runs.size() + static_cast<std::size_t>(runs.Rows()));
    for (int i = 0; i < runs.Rows(); ++i) {
        HistoryRun run;
        run.uuid = runs.Text(i, 0);
        run.microscope = runs.Text(i, 1);
        run.kind = RunKindNamed(runs.Text(i, 2));
        run.sourceKind = runs.Text(i, 3);
        run.sourceSerial = runs.Text(i, 4);
        run.startedAt = runs.Int(i, 5);
        run.durationSeconds = runs.Int(i, 6);
        run.items = runs.Int(i, 7);
        run.lampHours = static_cast<int32_t>(runs.Int(i, 8));
        run.wavelengthNm = static_cast<uint16_t>(runs.Int(i, 9));
        RunFigures& f = run.figures;
        f.stabilityPercent = runs.Real(i, 10);
        f.variationPercent = runs.Real(i, 11);
        f.largestDeviationPercent = runs.Real(i, 12);
        f.driftPercentPerHour = runs.Real(i, 13);
        f.lowestRSquared = runs.Real(i, 14);
        f.monotonic = runs.Real(i, 15);
        f.highestMilliwatts = runs.Real(i, 16);
        run.measuredBy = runs.View(i, 20) == "meter" ? MeasuredBy::Meter : MeasuredBy::Monitor;
        f.meanMilliwatts = runs.Real(i, 21);
        run.interrupted = runs.View(i, 22) == "t";
        if (run.kind == RunKind::Capture) {
            // A capture's table starts from its run's magnifications, filter sets and intensity
            // axis, with no points yet. The index is out.runs' size before the push_back below,
            // which is where this run lands.
            tables[runs.View(i, 0)] = {CaptureTable{SplitNumbers(runs.Text(i, 17)),
                                                    SplitNumbers(runs.Text(i, 18)),
                                                    static_cast<uint16_t>(runs.Int(i, 19)),
                                                    {}},
                                       out.runs.size()};
        }
        out.runs.push_back(std::move(run));
    }
    for (int i = 0; i < points.Rows(); ++i) {
        // Points of runs not read as captures find no table and are skipped.
        auto table = tables.find(points.View(i, 0));
        if (table != tables.end()) {
            table->second.first.points.push_back(CapturePoint{
                static_cast<uint16_t>(points.Int(i, 1)), static_cast<uint16_t>(points.Int(i, 2)),
                static_cast<uint16_t>(points.Int(i, 3)), static_cast<float>(points.Real(i, 4))});
        }
    }
    // Powers are worked out only once every point has joined its table.
    for (auto& [uuid, table] : tables) {
        out.runs[table.second].powers = SettingPowers(table.first);
    }
    for (int i = 0; i < marks.Rows(); ++i) {
        out.baselineMarks.push_back(marks.Text(i, 0));
    }
    return true;
}

HistoryRuns MergeHistory(HistoryRuns facility, HistoryRuns local) {
    std::unordered_set<std::string> held;
    // The facility's copy of a run wins. A local run is added only if its UUID is new, which also
    // drops repeats within the local runs.
    for (const HistoryRun& run : facility.runs) {
        held.insert(run.uuid);
    }
    for (HistoryRun& run : local.runs) {
        if (held.insert(run.uuid).second) {
            facility.runs.push_back(std::move(run));
        }
    }
    // Marks made here and not yet in the facility database count after those that are.
    facility.baselineMarks.insert(facility.baselineMarks.end(), local.baselineMarks.begin(),
                                  local.baselineMarks.end());
    return facility;
}

}  // namespace varden
