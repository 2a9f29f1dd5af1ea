/*
 * Drives the main window's controls for the unattended record, capture and data-log download,
 * polled once per tick. AfterTick checks the output folders once, then calls the mode's Step,
 * which returns nothing while the work goes on and an exit status when it ends; Interrupt ends a
 * run on a signal and still saves what was gathered. Jobs act by clicking buttons and triggering
 * actions as a user would, read the panel through the panel queries, and learn of ended-short runs
 * from messages the shell sends. MakeUnattendedJob picks the job for the mode.
 */
#include "gui/cli/unattended_jobs.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

#include "core/app/panel_parts.h"
#include "core/controls/command_ids.h"
#include "gui/cli/exit_status.h"
#include "gui/cli/panel_queries.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/main_window.h"
#include "gui/store/panel_store.h"

namespace varden {

// The wait timeout counts from this moment. The shell's onMessage is replaced to print instead of
// show; it keeps a lambda holding this job, so the job must stay alive as long as the shell may
// call it. Only a message that is not a question sets messageSeen_.
UnattendedJob::UnattendedJob(UnattendedContext context, UnattendedRequest request)
    : context_(context), request_(std::move(request)), startedAt_(context.clock.Now()) {
    context_.shell.onMessage = [this](const std::string& text, bool question) {
        Say(text);
        messageSeen_ = messageSeen_ || !question;
    };
}

std::optional<int> UnattendedJob::AfterTick() {
    // Checked once, on the first tick, before any step: a missing or read-only folder ends the run
    // with status 5 before any instrument is touched.
    if (!outputChecked_) {
        outputChecked_ = true;
        if (const std::optional<std::string> problem = OutputFolderProblem()) {
            Say("Cannot write there: " + *problem);
            return kExitNotWritten;
        }
    }
    return Step();
}

std::optional<std::string> UnattendedJob::OutputFolderProblem() const {
    // Looks at the folder of both the export and the report; an empty report path means none is
    // asked for, and a relative path is taken from the current folder.
    for (const QString& output : {request_.output, request_.report}) {
        if (output.isEmpty()) {
            continue;
        }
        const QFileInfo folder(QFileInfo(output).absolutePath());
        if (!folder.isDir()) {
            return "the folder " + folder.filePath().toStdString() + " does not exist.";
        }
        if (!folder.isWritable()) {
            return "the folder " + folder.filePath().toStdString() + " is not writable.";
        }
    }
    return std::nullopt;
}

void UnattendedJob::GiveCommand(int commandId) {
    // agreeing is true only for the span of this one command and is cleared right after it.
    context_.shell.agreeing = true;
    // A command without a menu entry (the download's cancel is the progress strip's button)
    // goes to the controller as the window would send it.
    if (QAction* action = context_.window.CommandAction(commandId)) {
        action->trigger();
    } else {
        context_.window.SendCommand(commandId);
    }
    context_.shell.agreeing = false;
}

void UnattendedJob::Say(const std::string& text) {
    // Closes the progress line first, so the message starts on its own line rather than at the end
    // of the percentage.
    context_.progress.Finish();
    std::fprintf(context_.out, "%s\n", text.c_str());
    std::fflush(context_.out);
}

bool UnattendedJob::WaitedTooLong() const {
    // Counts from construction, not from the first tick: started at 100 with waitSeconds 60, it
    // gives up from 160 on.
    return context_.clock.Now() - startedAt_ >= request_.waitSeconds;
}

bool UnattendedJob::TakeMessageSeen() {
    // Reads and clears in one step, so each message counts once; jobs also call it just to drop a
    // message they expect.
    return std::exchange(messageSeen_, false);
}

template <typename Write>
int UnattendedJob::Save(Write write, const std::string& summary, int status) {
    const std::string path = request_.output.toStdString();
    std::string error;
    if (!write(context_.parts, path, error)) {
        Say("Could not write " + path + ": " + error);
        return kExitNotWritten;
    }
    Say(summary + " into " + path + ".");
    if (!request_.report.isEmpty()) {
        const std::string reportPath = request_.report.toStdString();
        if (!WriteQualityReport(context_.parts, context_.clock, context_.window.TabPanel(),
                                reportPath, error)) {
            Say("Could not write the quality report " + reportPath + ": " + error);
            return kExitNotWritten;
        }
        Say("The quality report is in " + reportPath + ".");
    }
    return status;
}

namespace {

// The recording: waits for what it measures by (a lamp under closed-loop feedback for the
// monitor, an answering power meter for the meter) and a light source, chooses it on the page,
// presses Start with the interval in the field, and Stop once the record covers the duration.
class RecordJob : public UnattendedJob {
  public:
    using UnattendedJob::UnattendedJob;

    std::optional<int> Step() override {
        if (!started_) {
            return WaitAndStart();
        }
        // The panel ended the recording on its own; what was recorded is still written, with
        // status 4.
        if (!RecordingRuns(context_.parts)) {
            // The panel ended it: the source left or went silent, or the record is full.
            Say("The recording stopped early: " + StateText());
            return SaveRecord(kExitInstrumentAbsent);
        }
        const uint32_t seconds = RecordedSeconds(context_.parts);
        // 900 recorded seconds of a 3600-second run shows "25 %".
        context_.progress.Show(
            static_cast<double>(seconds) / request_.durationSeconds,
            "recording, " +
                CountText(static_cast<int64_t>(RecordedSamples(context_.parts)), "sample") + ", " +
                RunDurationText(seconds) + " of " + RunDurationText(request_.durationSeconds));
        // Stops only once the last sample's time reaches the duration, so the file covers at least
        // the whole of it.
        if (seconds < request_.durationSeconds) {
            return std::nullopt;
        }
        Page().StopButton()->click();
        return SaveRecord(kExitSuccess);
    }

    int Interrupt() override {
        if (!started_) {
            Say("Stopped before the recording started: nothing was recorded.");
            return kExitFailure;
        }
        // Stop is clicked only if the recording still runs, then whatever was recorded is saved.
        if (RecordingRuns(context_.parts)) {
            Page().StopButton()->click();
        }
        Say("Stopped by a signal.");
        return SaveRecord(kExitFailure);
    }

  private:
    // What the recording measures by: as asked, else as the instruments now suggest.
    MeasuredBy MeasuredByNow() const {
        // Worked out again on each waiting tick, so the recorder's suggestion follows the
        // instruments as they appear.
        return request_.measuredBy.value_or(context_.parts.Recorder().NextMeasuredBy());
    }

    // By the meter, any answering source with an answering meter will do; by the monitor, the
    // source must be a lamp with closed-loop feedback on.
    bool CanStart(MeasuredBy measuredBy) {
        if (!LightSourceActive(context_.parts)) {
            return false;
        }
        if (measuredBy == MeasuredBy::Meter) {
            return MeterActive(context_.parts);
        }
        return LampSourceActive(context_.parts) && RecordedSourceFeedbackOn(context_.parts);
    }

    std::optional<int> WaitAndStart() {
        const MeasuredBy measuredBy = MeasuredByNow();
        if (CanStart(measuredBy)) {
            // Triggered only when not already checked, so the chosen way is set rather than
            // toggled.
            QAction* choice =
                measuredBy == MeasuredBy::Meter ? Page().ByMeter() : Page().ByMonitor();
            if (!choice->isChecked()) {
                choice->trigger();
            }
            // The spin box keeps its own bounds, so the value is read back; when it differs from
            // what was asked, the operator is told what the box holds.
            Page().Interval()->setValue(static_cast<int>(request_.intervalSeconds));
            if (Page().Interval()->value() != request_.intervalSeconds) {
                Say("The light source monitor samples every " +
                    std::to_string(Page().Interval()->value()) + " s at least.");
            }
            Page().StartButton()->click();
            // Started only when the recorder reports recording; otherwise the next tick tries
            // again until the wait runs out.
            if (RecordingRuns(context_.parts)) {
                started_ = true;
                return std::nullopt;
            }
        }
        if (!WaitedTooLong()) {
            return std::nullopt;
        }
        // Names the first unmet condition, in the order CanStart checks them.
        if (!LightSourceActive(context_.parts)) {
            Say("No light source is connected.");
        } else if (measuredBy == MeasuredBy::Meter && !MeterActive(context_.parts)) {
            Say("No power meter is connected to measure by: nothing was recorded.");
        } else if (measuredBy == MeasuredBy::Monitor && !LampSourceActive(context_.parts)) {
            Say("No lamp source is connected: only a lamp has a monitor to measure by, so "
                "nothing was recorded (--measured-by meter measures an LED source).");
        } else if (measuredBy == MeasuredBy::Monitor && !RecordedSourceFeedbackOn(context_.parts)) {
            Say("Closed-loop feedback is off on the light source: nothing was recorded.");
        } else {
            Say("The recording did not start: " + StateText());
        }
        return kExitInstrumentAbsent;
    }

    // With no sample the run fails as status 4 in place of success, while an interrupt keeps its
    // 1.
    int SaveRecord(int status) {
        const std::size_t samples = RecordedSamples(context_.parts);
        // A record without a sample has nothing to write: that is the run's failure, not the
        // output's.
        if (samples == 0) {
            Say("Nothing was recorded, so no file was written.");
            return status == kExitSuccess ? kExitInstrumentAbsent : status;
        }
        return Save(WriteStabilityExport,
                    "Recorded " + CountText(static_cast<int64_t>(samples), "sample") + " over " +
                        RunDurationText(RecordedSeconds(context_.parts)),
                    status);
    }

    StabilityPage& Page() { return context_.window.TabPanel().Stability(); }
    std::string StateText() { return Page().State()->text().toStdString(); }

    bool started_ = false;
};

// The automatic capture of each chosen column, one after the other, then the snapshot export.
class CaptureJob : public UnattendedJob {
  public:
    // The shell reports progress within the current column; columnDone_ holds it as a fraction,
    // and 0 when the total is 0.
    CaptureJob(UnattendedContext context, const UnattendedRequest& request)
        : UnattendedJob(context, request) {
        context_.shell.onProgress = [this](const JobProgress& progress) {
            columnDone_ =
                progress.total > 0 ? static_cast<double>(progress.done) / progress.total : 0.0;
            ShowProgress();
        };
    }

    std::optional<int> Step() override {
        // columns_ stays empty until the instruments answer and the columns are worked out.
        if (!columns_) {
            return WaitAndPlan();
        }
        if (CaptureRuns(context_.parts)) {
            return std::nullopt;
        }
        // The column's capture has ended; a message seen during it means it ended short, so the
        // snapshot is saved with status 4.
        if (TakeMessageSeen()) {
            // A capture that stops with a message did not measure its column whole.
            return SaveSnapshot(kExitInstrumentAbsent);
        }
        // next_ counts the columns started, so it equals the size once the last one has ended.
        if (next_ == columns_->size()) {
            return SaveSnapshot(kExitSuccess);
        }
        StartColumn();
        return std::nullopt;
    }

    int Interrupt() override {
        if (!columns_) {
            Say("Stopped before the capture started: nothing was measured.");
            return kExitFailure;
        }
        if (CaptureRuns(context_.parts)) {
            StopCaptureNow(context_.parts);
        }
        Say("Stopped by a signal.");
        return SaveSnapshot(kExitFailure);
    }

  private:
    // Needs both a source and a meter. The asked columns are matched against the profile's axes; a
    // label not in them is a usage error (status 2). The increment is handed to the shell before
    // its command is given.
    std::optional<int> WaitAndPlan() {
        if (!LightSourceActive(context_.parts) || !MeterActive(context_.parts)) {
            if (!WaitedTooLong()) {
                return std::nullopt;
            }
            Say(LightSourceActive(context_.parts) ? "No power meter is connected."
                                                  : "No light source is connected.");
            return kExitInstrumentAbsent;
        }
        std::vector<uint16_t> magnifications;
        std::vector<uint16_t> filterSets;
        SnapshotColumns(context_.parts, magnifications, filterSets);
        ResolvedColumns resolved = ResolveColumns(request_, magnifications, filterSets);
        if (!resolved.error.empty()) {
            Say(resolved.error);
            return kExitUsage;
        }
        if (request_.increment) {
            context_.shell.increment = request_.increment;
            GiveCommand(kCmdModifyIntensityIncrement);
        }
        columns_ = std::move(resolved.columns);
        // Drops any message from before the capture, so only the capture's own messages count.
        TakeMessageSeen();
        StartColumn();
        return std::nullopt;
    }

    void StartColumn() {
        // next_ moves on as the column starts, so while the k-th column runs next_ is k.
        const auto [magnification, filterSet] = (*columns_)[next_++];
        context_.shell.magnificationPosition = magnification;
        context_.shell.filterSetPosition = filterSet;
        columnDone_ = 0.0;
        GiveCommand(kCmdAutoCapture);
    }

    void ShowProgress() {
        const double columns = static_cast<double>(columns_ ? columns_->size() : 1);
        // With 4 columns, the second running and half done: (1 + 0.5) / 4 = 0.375, shown as "37
        // %".
        context_.progress.Show(
            (static_cast<double>(next_ > 0 ? next_ - 1 : 0) + columnDone_) / columns,
            "capturing column " + std::to_string(next_) + " of " +
                std::to_string(columns_ ? columns_->size() : 1));
    }

    int SaveSnapshot(int status) {
        // On success every started column is whole; otherwise the one in progress is not, so
        // stopping during the third of five says "Captured 2 of 5 columns".
        const std::size_t finished = status == kExitSuccess ? next_ : (next_ > 0 ? next_ - 1 : 0);
        return Save(WriteSnapshotExport,
                    "Captured " + std::to_string(finished) + " of " +
                        CountText(static_cast<int64_t>(columns_ ? columns_->size() : 0), "column"),
                    status);
    }

    std::optional<std::vector<std::pair<uint16_t, uint16_t>>> columns_;
    std::size_t next_ = 0;
    double columnDone_ = 0.0;
};

// The power meter's stored data log, then its export.
class DownloadLogJob : public UnattendedJob {
  public:
    DownloadLogJob(UnattendedContext context, const UnattendedRequest& request)
        : UnattendedJob(context, request) {
        // Progress comes straight from the shell's counts and text.
        context_.shell.onProgress = [this](const JobProgress& progress) {
            context_.progress.Show(
                progress.total > 0 ? static_cast<double>(progress.done) / progress.total : 0.0,
                progress.text);
        };
    }

    std::optional<int> Step() override {
        if (!started_) {
            if (!MeterActive(context_.parts)) {
                if (!WaitedTooLong()) {
                    return std::nullopt;
                }
                Say("No power meter is connected.");
                return kExitInstrumentAbsent;
            }
            // Started as soon as the command is given; the message that the download begins is
            // then dropped.
            GiveCommand(kCmdDownloadDataLog);
            started_ = true;
            TakeMessageSeen();  // the notice that the download begins
            return std::nullopt;
        }
        if (DownloadRuns(context_.parts)) {
            return std::nullopt;
        }
        // A download that ends with a message ended short.
        return SaveLog(TakeMessageSeen() ? kExitInstrumentAbsent : kExitSuccess);
    }

    int Interrupt() override {
        if (!started_) {
            Say("Stopped before the download started: nothing was read.");
            return kExitFailure;
        }
        if (DownloadRuns(context_.parts)) {
            // The cancel goes through GiveCommand like any command, then the readings received so
            // far are saved.
            GiveCommand(kCmdCancelDataLogDownload);
        }
        Say("Stopped by a signal.");
        return SaveLog(kExitFailure);
    }

  private:
    int SaveLog(int status) {
        return Save(WriteDataLogExport,
                    "Downloaded " +
                        CountText(static_cast<int64_t>(DownloadedRows(context_.parts)), "reading"),
                    status);
    }

    bool started_ = false;
};

// A column given on the command line: a label with its unit ("10X", "405nm") or a 1-based
// position ("2"); the position in the list from 0, or nothing.
std::optional<uint16_t> FindColumn(const QString& given, const std::vector<uint16_t>& list,
                                   const QString& unit) {
    // A number is taken as a position first: "2" gives index 1, and "0" or a position past the
    // list gives nothing. Otherwise the unit must end the text, in any case: "10x" and "10 X" both
    // match an entry 10 for unit "X", the first equal entry winning.
    QString text = given.trimmed();
    bool number = false;
    const int position = text.toInt(&number);
    if (number) {
        if (position >= 1 && static_cast<std::size_t>(position) <= list.size()) {
            return static_cast<uint16_t>(position - 1);
        }
        return std::nullopt;
    }
    if (!text.endsWith(unit, Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    text.chop(unit.size());
    const int value = text.trimmed().toInt(&number);
    for (std::size_t i = 0; number && i < list.size(); ++i) {
        if (list[i] == value) {
            return static_cast<uint16_t>(i);
        }
    }
    return std::nullopt;
}

// Used in error messages: {10, 40} with "X" gives "10X, 40X", an empty list gives "none".
std::string ListText(const std::vector<uint16_t>& list, const char* unit) {
    std::string text;
    for (uint16_t entry : list) {
        text += (text.empty() ? "" : ", ") + std::to_string(entry) + unit;
    }
    return text.empty() ? "none" : text;
}

}  // namespace

// With allColumns every index of both lists is taken, and the given labels are added after them.
// The first label not found returns at once with its error and no columns.
ResolvedColumns ResolveColumns(const UnattendedRequest& request,
                               const std::vector<uint16_t>& magnifications,
                               const std::vector<uint16_t>& filterSets) {
    ResolvedColumns resolved;
    std::vector<uint16_t> chosenMagnifications;
    std::vector<uint16_t> chosenFilterSets;
    if (request.allColumns) {
        for (std::size_t i = 0; i < magnifications.size(); ++i) {
            chosenMagnifications.push_back(static_cast<uint16_t>(i));
        }
        for (std::size_t i = 0; i < filterSets.size(); ++i) {
            chosenFilterSets.push_back(static_cast<uint16_t>(i));
        }
    }
    for (const QString& given : request.magnifications) {
        const std::optional<uint16_t> found =
            FindColumn(given, magnifications, QStringLiteral("X"));
        if (!found) {
            resolved.error = "No magnification '" + given.toStdString() + "' in the list (" +
                             ListText(magnifications, "X") + ").";
            return resolved;
        }
        chosenMagnifications.push_back(*found);
    }
    for (const QString& given : request.filterSets) {
        const std::optional<uint16_t> found = FindColumn(given, filterSets, QStringLiteral("nm"));
        if (!found) {
            resolved.error = "No filter set '" + given.toStdString() + "' in the list (" +
                             ListText(filterSets, "nm") + ").";
            return resolved;
        }
        chosenFilterSets.push_back(*found);
    }
    // Filter set by filter set, as the export lists them.
    for (uint16_t filterSet : chosenFilterSets) {
        for (uint16_t magnification : chosenMagnifications) {
            resolved.columns.emplace_back(magnification, filterSet);
        }
    }
    if (resolved.columns.empty()) {
        resolved.error = "There is nothing to capture: the lists are empty.";
    }
    return resolved;
}

std::unique_ptr<UnattendedJob> MakeUnattendedJob(UnattendedContext context,
                                                 const UnattendedRequest& request) {
    // Recover gives nullptr: it reads the store without the panel, so the caller runs it by other
    // means.
    switch (request.mode) {
        case UnattendedMode::Record: return std::make_unique<RecordJob>(context, request);
        case UnattendedMode::Capture: return std::make_unique<CaptureJob>(context, request);
        case UnattendedMode::DownloadLog: return std::make_unique<DownloadLogJob>(context, request);
        case UnattendedMode::Recover: break;  // reads the store alone, without the panel
    }
    return nullptr;
}

}  // namespace varden
