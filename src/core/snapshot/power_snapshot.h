#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/record/measurement_journal.h"
#include "core/snapshot/snapshot_axes.h"

namespace varden {

// Where a running capture stands at one level: the source is set, then left to settle, then
// the meter's reading is recorded.
enum class CaptureStage : uint8_t { SetLevel = 0, Settle = 1, Record = 2 };

// The power snapshot's own state: the intensity axis and its labels, the automatic capture's
// sequence, and what the snapshot table holds. The controller drives the instruments and the
// panel; this part decides nothing about them, it keeps what the snapshot is at.
class PowerSnapshot {
  public:
    using Labels = std::array<std::string, kMaxIntensityLabels>;

    // ---- Intensity axis ----
    // The axis word: an increment of 1 to 100, or a label count above kLabelModeBase.
    uint16_t IntensityAxis() const { return intensityAxis_; }
    void SetIntensityAxis(uint16_t word) { intensityAxis_ = word; }
    const Labels& IntensityLabels() const { return intensityLabels_; }
    const std::string& IntensityLabel(int index) const {
        return intensityLabels_[static_cast<std::size_t>(index)];
    }
    void SetIntensityLabel(int index, std::string label) {
        intensityLabels_[static_cast<std::size_t>(index)] = std::move(label);
    }
    void SetIntensityLabels(Labels labels) { intensityLabels_ = std::move(labels); }
    // The axes are restored from the profile at the first tick after start-up.
    bool AxesPending() const { return axesPending_; }
    void SetAxesPending(bool pending) { axesPending_ = pending; }

    // ---- Automatic capture ----
    bool Running() const { return running_; }
    // A capture starts at level 0 on the column the operator chose, driving `source` (a
    // LightSource value); `lit` says whether that source shows light already.
    void Begin(uint16_t magnification, uint16_t wavelength, uint8_t source, bool lit) {
        running_ = true;
        stage_ = CaptureStage::SetLevel;
        level_ = 0;
        magnification_ = magnification;
        wavelength_ = wavelength;
        source_ = source;
        sawLight_ = lit;
    }
    void End() { running_ = false; }
    // The table column the capture fills, by its positions in the two lists, and the lists
    // as the capture's selection showed them (kept for the record of the table).
    void SetColumn(uint16_t filterIndex, uint16_t magnificationIndex,
                   std::vector<uint16_t> filterSets, std::vector<uint16_t> magnifications) {
        filterIndex_ = filterIndex;
        magnificationIndex_ = magnificationIndex;
        filterSets_ = std::move(filterSets);
        magnifications_ = std::move(magnifications);
    }
    const std::vector<uint16_t>& FilterSets() const { return filterSets_; }
    const std::vector<uint16_t>& Magnifications() const { return magnifications_; }
    uint16_t FilterIndex() const { return filterIndex_; }
    uint16_t MagnificationIndex() const { return magnificationIndex_; }
    CaptureStage Stage() const { return stage_; }
    uint8_t Level() const { return level_; }
    uint8_t SettleCountdown() const { return settleCountdown_; }
    // The source was set: the level settles for `ticks` ticks.
    void Settle(uint8_t ticks) {
        settleCountdown_ = ticks;
        stage_ = CaptureStage::Settle;
    }
    // One tick of settling; the tick after the countdown ran out turns to recording.
    void SettleTick() {
        if (settleCountdown_ > 0) {
            --settleCountdown_;
        } else {
            stage_ = CaptureStage::Record;
        }
    }
    // The level was recorded: the next one is set.
    void MoveToLevel(uint8_t level) {
        level_ = level;
        stage_ = CaptureStage::SetLevel;
    }
    uint16_t Magnification() const { return magnification_; }
    uint16_t Wavelength() const { return wavelength_; }
    uint8_t Source() const { return source_; }
    // Whether the driven source has been seen lit since the capture started: a source that
    // goes dark after that ends the capture.
    bool SawLight() const { return sawLight_; }
    void SourceLit() { sawLight_ = true; }
    // From the start of an automatic capture (selection dialog included) until it ends: the
    // capture-locked commands stay greyed meanwhile, whatever the meter group does.
    bool Locked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }

    // ---- The snapshot table ----
    // The table holds captured readings, and some of them are not yet in a file.
    bool Held() const { return held_; }
    bool Unsaved() const { return unsaved_; }
    void ReadingCaptured() { held_ = unsaved_ = true; }
    void Saved() { unsaved_ = false; }
    // The table was emptied: nothing is left to save, and its run is let go.
    void Cleared() {
        held_ = unsaved_ = false;
        DropRun();
    }

    // ---- The table's run in the journal ----
    // The table's points are reported to `journal` as a run of their own.
    void SetJournal(MeasurementJournal& journal) { journal_ = &journal; }
    // Reports a point put into the table (a row of the level `level`); the table's first
    // point starts its run, identified by `identity`.
    void JournalPoint(uint16_t filterIndex, uint16_t magnificationIndex, int level, float watts,
                      const std::function<RunInfo()>& identity);
    // The table is let go without a file: its run is closed.
    void DropRun() { run_.Drop(*journal_); }
    // A table taken back from the journal's `run` goes on in that run.
    void TakeBackRun(int64_t run) {
        run_.Drop(*journal_);
        run_.Adopt(journal_->ResumeRun(run));
    }
    // The table is in a file whose meter was due for calibration on `due`.
    void RunExported(const std::array<uint8_t, 3>& due) {
        if (run_.Active()) {
            journal_->CalibrationDue(run_.Handle(), due);
            run_.Set(*journal_, RunState::Exported);
        }
    }

  private:
    uint16_t intensityAxis_ = 10;
    Labels intensityLabels_{};
    bool axesPending_ = true;

    bool running_ = false;
    CaptureStage stage_ = CaptureStage::SetLevel;
    uint8_t level_ = 0;
    uint8_t settleCountdown_ = 0;
    uint16_t magnification_ = 0;
    uint16_t wavelength_ = 0;
    uint8_t source_ = 0;
    bool sawLight_ = false;
    uint16_t filterIndex_ = 0;
    uint16_t magnificationIndex_ = 0;
    std::vector<uint16_t> filterSets_;
    std::vector<uint16_t> magnifications_;
    bool locked_ = false;

    bool held_ = false;
    bool unsaved_ = false;
    MeasurementJournal* journal_ = &NoJournal();
    JournalledRun run_;
};

}  // namespace varden
