/*
 * Groups runs into histories by microscope, source and wavelength, picks each group's baseline
 * capture and adds warnings. BuildHistory orders the runs by start, buckets them in a map keyed by
 * HistoryKey, so groups come out in key order, and chooses each baseline from the marks. It then
 * calls WarnOfPower and WarnOfStability, which read the group's runs and baseline and append to
 * its warnings.
 */
#include "facility/history.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <tuple>

namespace varden {

namespace {

// One decimal, so 12.345 gives "12.3 %".
std::string Percent(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", value);
    return text;
}

void WarnOfPower(HistoryGroup& group, const HistoryThresholds& thresholds) {
    if (group.baseline < 0) {
        return;
    }
    // The baseline is itself a capture, so this search always finds one; when the latest capture
    // is the baseline there is nothing to compare.
    auto latest = std::find_if(group.runs.rbegin(), group.runs.rend(),
                               [](const HistoryRun& r) { return r.kind == RunKind::Capture; });
    const HistoryRun& base = group.runs[group.baseline];
    if (&*latest == &base) {
        return;
    }
    // Each setting of the latest capture is matched with the same filter set, magnification and
    // level in the baseline. Baseline powers not above zero, NaN included, are skipped so the
    // division below stays defined. Example: 2.0 mW then and 1.7 mW now is a 15 % drop, over the
    // default 10 %, so it warns.
    for (const SettingPower& now : latest->powers) {
        for (const SettingPower& then : base.powers) {
            if (std::tie(now.filterSet, now.magnification, now.level) !=
                    std::tie(then.filterSet, then.magnification, then.level) ||
                !(then.milliwatts > 0.0)) {
                continue;
            }
            const double drop = 100.0 * (then.milliwatts - now.milliwatts) / then.milliwatts;
            if (drop > thresholds.powerDropPercent) {
                char text[200];
                // The baseline's date is the first ten characters of UtcText, the year-month-day
                // part.
                std::snprintf(text, sizeof text,
                              "Power at filter set %u, magnification %u, setting %d fell %s "
                              "below the baseline of %s (%.4g mW, now %.4g mW).",
                              unsigned{now.filterSet}, unsigned{now.magnification}, now.level,
                              Percent(drop).c_str(), UtcText(base.startedAt).substr(0, 10).c_str(),
                              then.milliwatts, now.milliwatts);
                group.warnings.push_back(text);
            }
        }
    }
}

void WarnOfStability(HistoryGroup& group, const HistoryThresholds& thresholds) {
    auto latest = std::find_if(group.runs.rbegin(), group.runs.rend(),
                               [](const HistoryRun& r) { return r.kind == RunKind::Stability; });
    // Only the latest stability run is judged; a NaN stability factor fails the comparison and
    // warns of nothing.
    if (latest != group.runs.rend() &&
        latest->figures.stabilityPercent < thresholds.lowestStabilityPercent) {
        group.warnings.push_back("Stability factor " + Percent(latest->figures.stabilityPercent) +
                                 " on " + UtcText(latest->startedAt).substr(0, 10) + ", below " +
                                 Percent(thresholds.lowestStabilityPercent) + ".");
    }
}

}  // namespace

std::string HistoryKey::Title() const {
    std::string title = microscope + ", " + sourceKind + " " + sourceSerial;
    // A wavelength of 0 is the unknown value and is left out of the title.
    if (wavelengthNm > 0) {
        title += ", " + std::to_string(wavelengthNm) + " nm";
    }
    return title;
}

std::string UtcText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &t);
#else
    gmtime_r(&t, &utc);
#endif
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

std::vector<HistoryGroup> BuildHistory(std::vector<HistoryRun> runs,
                                       const std::vector<std::string>& baselineMarks,
                                       const HistoryThresholds& thresholds) {
    // The database gives them in order already: a merge sort would still move every run.
    const auto earlier = [](const HistoryRun& a, const HistoryRun& b) {
        return a.startedAt < b.startedAt;
    };
    // The check is one linear pass; the stable sort keeps runs with equal starts in the order they
    // came.
    if (!std::is_sorted(runs.begin(), runs.end(), earlier)) {
        std::stable_sort(runs.begin(), runs.end(), earlier);
    }
    std::map<HistoryKey, HistoryGroup> groups;
    for (HistoryRun& run : runs) {
        if (run.kind == RunKind::DataLog) {
            continue;
        }
        HistoryKey key{run.microscope, run.sourceKind, run.sourceSerial, run.wavelengthNm};
        auto group = groups.find(key);
        if (group == groups.end()) {
            group = groups.emplace(key, HistoryGroup{}).first;
            group->second.key = std::move(key);
        }
        group->second.runs.push_back(std::move(run));
    }
    std::vector<HistoryGroup> history;
    for (auto& [key, group] : groups) {
        // Reverse iterators: a smaller one is nearer the end of the marks, so marked later. An
        // unmarked capture finds rend, never less than the current one, so it never displaces the
        // baseline, while any marked capture displaces an unmarked first one. With marks A, B, A,
        // run A wins over B.
        for (int i = 0; i < static_cast<int>(group.runs.size()); ++i) {
            const HistoryRun& run = group.runs[i];
            if (run.kind != RunKind::Capture) {
                continue;
            }
            const auto mark = std::find(baselineMarks.rbegin(), baselineMarks.rend(), run.uuid);
            const auto best = group.baseline < 0
                                  ? baselineMarks.rend()
                                  : std::find(baselineMarks.rbegin(), baselineMarks.rend(),
                                              group.runs[group.baseline].uuid);
            // The first capture, or a capture marked later than the current baseline was.
            if (group.baseline < 0 || mark < best) {
                group.baseline = i;
            }
        }
        // Warnings need the baseline chosen above, so they come after the loop.
        WarnOfPower(group, thresholds);
        WarnOfStability(group, thresholds);
        history.push_back(std::move(group));
    }
    return history;
}

}  // namespace varden
