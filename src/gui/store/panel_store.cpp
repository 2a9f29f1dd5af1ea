/*
 * Opens the panel's measurement store and, whether or not it opens, settles the journal the
 * controller gets and the notices the operator sees. Also formats run durations and start times
 * for the store's dialogs.
 */
#include "gui/store/panel_store.h"

#include <cstdio>
#include <utility>

#include "gui/store_location.h"

namespace varden {

PanelStore::PanelStore(Clock& clock, std::string path) : path_(std::move(path)) {
    // An empty path means the default location, which is itself empty where the platform names no
    // data folder.
    if (path_.empty()) {
        path_ = MeasurementStorePath().toStdString();
    }
    auto store = std::make_unique<MeasurementStore>();
    if (path_.empty()) {
        problem_ =
            "The measurement store cannot be used: this system names no folder for "
            "the user's data.";
    } else if (!store->Open(path_, clock)) {
        problem_ = store->Problem();
    } else {
        if (!store->MovedAsideTo().empty()) {
            // Nothing is refused, but the operator learns where the old measurements went.
            notice_ = DamagedStoreNotice(store->MovedAsideTo());
            statusNotice_ = "Damaged measurement store kept aside; a new one was started";
        }
        journal_ = std::make_unique<StoreJournal>(std::move(store));
        // Returns early, so the in-memory notice below is set only when no journal was made.
        return;
    }
    notice_ = problem_ + " Measurements are kept in memory only until they are saved to a file.";
    statusNotice_ = "Not kept on disk: recording in memory only";
}

MeasurementJournal& PanelStore::Journal() {
    // NoJournal() is returned while the store is unusable, so callers always get a journal to
    // report to.
    return journal_ ? static_cast<MeasurementJournal&>(*journal_) : NoJournal();
}

std::string DamagedStoreNotice(const std::string& keptAs) {
    return "The measurement store was damaged. It was kept as " + keptAs +
           " and a new one was started.";
}

std::string RunDurationText(int64_t seconds) {
    // 40,810 s gives 11 h, 680 % 60 = 20 min and 10 s. Seconds are dropped once hours show, so it
    // reads "11 h 20 min".
    const int64_t hours = seconds / 3600;
    const int64_t minutes = seconds / 60 % 60;
    const int64_t rest = seconds % 60;
    if (hours > 0) {
        return std::to_string(hours) + " h " + std::to_string(minutes) + " min";
    }
    if (minutes > 0) {
        return std::to_string(minutes) + " min " + std::to_string(rest) + " s";
    }
    return std::to_string(rest) + " s";
}

std::string RunStartText(Clock& clock, int64_t startedAt) {
    const LocalTime t = clock.ToLocalTime(startedAt);
    char text[40];
    // Fields print in month, day, year order, and snprintf cuts the text to fit the 40-byte
    // buffer.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", t.month, t.day, t.year, t.hour,
                  t.minute);
    return text;
}

}  // namespace varden
