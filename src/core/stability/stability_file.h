#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/export/csv_export.h"
#include "core/platform/clock.h"
#include "core/platform/shell.h"
#include "core/stability/stability_recorder.h"

namespace varden {

// "Save Stability Graph Data As...": the stability record in its comma-separated file, and the
// question whether to save the previous record before a new recording replaces it.
class StabilityFile {
  public:
    // `saved` runs once the record is written whole.
    StabilityFile(Shell& shell, Clock& clock, StabilityRecorder& recorder,
                  CalibrationDueSource calibrationDue, std::function<void()> saved)
        : shell_(shell),
          clock_(clock),
          recorder_(recorder),
          calibrationDue_(std::move(calibrationDue)),
          saved_(std::move(saved)) {}

    // The menu command: a record without samples is told of rather than asked a file for.
    void SaveFromMenu();
    // Writes the record to a file the operator names; true once it is written.
    bool Save();
    // Before a new recording replaces an unsaved record: true when it may start, that is when
    // the operator let the record go or it was written.
    bool AskSavePrevious();
    // Writes the record to `path`, its last sample placed at `now` when the record holds no
    // times of its own; false with the reason when the file could not be written whole.
    bool WriteFile(const std::string& path, int64_t now, std::string& error);
    // The same, placed now.
    bool WriteFile(const std::string& path, std::string& error) {
        return WriteFile(path, clock_.Now(), error);
    }

  private:
    enum class Outcome { Written, NothingToWrite, Failed };
    Outcome Write(const std::string& path, int64_t now, std::string& error);
    Outcome AskAndWrite();

    Shell& shell_;
    Clock& clock_;
    StabilityRecorder& recorder_;
    CalibrationDueSource calibrationDue_;
    std::function<void()> saved_;
};

}  // namespace varden
