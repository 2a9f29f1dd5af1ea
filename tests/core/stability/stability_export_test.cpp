/*
 * Checks how a stability record becomes a CSV file and when the panel asks to save one. Records
 * are either built directly through the recorder or recorded under the fixture's fixed clock, then
 * saved through the menu command using the shell's queued file paths and message answers. The
 * tests compare the bytes written after two fixed head lines, the unsaved flag and the messages
 * logged. Save questions on a new start, on closing the window and on a termination signal are
 * checked the same way, and a symlink to /dev/full gives a target whose writes fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/controls/command_ids.h"
#include "support/controller_fixture.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Every export begins with these two CRLF-ended lines: the calibration due date set in SetUp, then
// the column titles.
constexpr const char* kHead =
    "Irvel Calibration Due Date: 03/14/14\r\n"
    "Time (min),Real Time,% Deviation from SetPoint,Event Description\r\n";

// The clock stands at 14:00:00 on 14 March 2013 (local time is UTC in the tests).
class StabilityExportTest : public ControllerFixture {
  protected:
    void SetUp() override {
        InstallDrivers();
        panel.Parts().Meter().SetCalibrationDueForTesting({3, 14, 14});
        path = temp / "run.csv";
    }

    // A path whose writes fail as on a full disk.
    std::string FullDiskPath() {
        // /dev/full opens but fails every write with "No space left on device". create_symlink
        // throws if the link already exists, so a second call needs the old link removed first.
        const fs::path link = folder / "full.csv";
        fs::create_symlink("/dev/full", link);
        return link.string();
    }

    // Builds a record without a lamp: samples go straight into the array, events go through
    // AppendEvent, and the record counts as unsaved only when it holds samples.
    void Record(const std::vector<std::pair<uint32_t, double>>& samples,
                const std::vector<std::pair<uint32_t, std::string>>& events) {
        panel.Parts().Recorder().RecordForTesting().Create();
        for (auto [seconds, deviation] : samples) {
            panel.Parts().Recorder().RecordForTesting().samples.Append(
                StabilitySample{seconds, deviation});
        }
        for (const auto& [seconds, text] : events) {
            panel.Parts().Recorder().AppendEvent(text, seconds);
        }
        panel.Parts().Recorder().SetUnsavedForTesting(!samples.empty());
    }
    // Exports to `path` and gives the file's body (what follows the two head lines).
    std::string ExportBody() {
        // The old file is removed first so a failed export cannot pass on the previous file's
        // bytes.
        fs::remove(path);
        shell.savePaths = {path};
        panel.Parts().RecordFile().SaveFromMenu();
        const std::string text = ReadFileBytes(path);
        EXPECT_EQ(text.substr(0, std::strlen(kHead)), kHead);
        // A file shorter than the head is returned whole, so the failed head check above shows
        // what was written.
        return text.size() < std::strlen(kHead) ? text : text.substr(std::strlen(kHead));
    }

    TempFolder temp;
    const fs::path& folder = temp.Path();
    std::string path;
};

TEST_F(StabilityExportTest, WritesTheWorkedExampleByteForByte) {
    panel.Parts().Recorder().SetSampleInterval(10);
    Record({{10, 0.0}, {20, 0.5}, {30, -0.25}}, {{20, "Shutter Closed"}, {25, "check"}});
    // The chosen name Run is written as run.csv in the same folder.
    shell.savePaths = {folder.string() + "/Run"};
    panel.Parts().RecordFile().SaveFromMenu();

    // Minutes are seconds over 60 at two decimals (25 s gives 0.42). The expected times put the
    // last sample, 30 s, at the clock's 14:00:00 and every other row earlier by the difference in
    // seconds. The event at 20 s shares its sample's row, while the one at 25 s gets its own row
    // carrying -0.25 from the next sample.
    EXPECT_EQ(ReadFileBytes(folder / "run.csv"),
              std::string(kHead) +
                  "0.17,03/14/2013 13:59:40,0.00\r\n"
                  "0.33,03/14/2013 13:59:50,0.50,Shutter Closed\r\n"
                  "0.42,03/14/2013 13:59:55,-0.25,check\r\n"
                  "0.50,03/14/2013 14:00:00,-0.25\r\n");
    EXPECT_FALSE(panel.Parts().Recorder().Unsaved());
    EXPECT_FALSE(log.Contains("shell.ShowMessage"));
}

TEST_F(StabilityExportTest, MergesEventsIntoTheSampleRowsByTime) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, double>> samples;
        std::vector<std::pair<uint32_t, std::string>> events;
        std::string body;
    };
    // An event at a sample's seconds shares that sample's row once. Any other event gets its own
    // row with the deviation of the next sample, or of the last sample when none follows. -0.004
    // prints as -0.00.
    const Case cases[] = {
        {"events before the first and after the last sample",
         {{60, 1.0}, {120, 2.0}},
         {{30, "early"}, {150, "late"}, {180, "later"}},
         "0.50,03/14/2013 13:58:30,1.00,early\r\n"
         "1.00,03/14/2013 13:59:00,1.00\r\n"
         "2.00,03/14/2013 14:00:00,2.00\r\n"
         "2.50,03/14/2013 14:00:30,2.00,late\r\n"
         "3.00,03/14/2013 14:01:00,2.00,later\r\n"},
        {"two events with a sample's seconds",
         {{60, 1.0}, {120, 2.0}},
         {{60, "first"}, {60, "second"}},
         "1.00,03/14/2013 13:59:00,1.00,first\r\n"
         "1.00,03/14/2013 13:59:00,2.00,second\r\n"
         "2.00,03/14/2013 14:00:00,2.00\r\n"},
        {"rows at 0 seconds are left out",
         {{0, 0.0}, {60, 1.0}},
         {{0, "Shutter Opened"}, {30, "kept"}},
         "0.50,03/14/2013 13:59:30,1.00,kept\r\n"
         "1.00,03/14/2013 14:00:00,1.00\r\n"},
        {"texts that would break the columns are quoted",
         {{60, -0.004}},
         {{60, "check, \"twice\""}, {61, "two\nlines"}},
         "1.00,03/14/2013 14:00:00,-0.00,\"check, \"\"twice\"\"\"\r\n"
         "1.02,03/14/2013 14:00:01,-0.00,\"two\nlines\"\r\n"},
    };
    for (const Case& c : cases) {
        // Each call creates the record anew, so no case sees another case's rows.
        Record(c.samples, c.events);
        EXPECT_EQ(ExportBody(), c.body) << c.name;
    }
}

TEST_F(StabilityExportTest, WritesNothingWhenCancelledOrWithoutSamples) {
    // An event alone does not make the record saveable; it needs samples.
    Record({}, {{10, "event only"}});
    shell.savePaths = {path};
    panel.Parts().RecordFile().SaveFromMenu();  // nothing to save: the operator is told
    EXPECT_FALSE(fs::exists(path));

    Record({{10, 0.0}}, {});
    log.Clear();
    shell.savePaths.clear();
    panel.Parts().RecordFile().SaveFromMenu();  // the dialog is cancelled
    EXPECT_FALSE(fs::exists(path));
    // Cancelling the file dialog leaves the record unsaved and shows no message.
    EXPECT_TRUE(panel.Parts().Recorder().Unsaved());
    EXPECT_FALSE(log.Contains("shell.ShowMessage"));
}

TEST_F(StabilityExportTest, ExportWhileRecordingIncludesSamplesTakenDuringTheDialog) {
    fake.lamp.Attach(0).adReading = 1000;
    SetBothSources(panel, &SourceStatus::feedbackOn, 1);
    panel.Parts().Recording().OnStabilityCommand(0);
    clock.Advance(10);
    // The sample at 10 s comes before the save. The one taken during the dialog, 12 s later, is
    // stored at 20 s but carries its real time, 14:00:22.
    panel.Parts().Recorder().Step();
    // The command is chosen at 14:00:10; the operator takes 12 s to choose the file, and the
    // sample taken meanwhile carries the time it was taken.
    shell.duringPrompt = [this](const std::string&) {
        fake.lamp[0].adReading = 1010;
        clock.Advance(12);
        panel.Parts().Recorder().Step();
    };
    EXPECT_EQ(ExportBody(),
              "0.17,03/14/2013 14:00:10,0.00\r\n"
              "0.33,03/14/2013 14:00:22,1.00\r\n");
    // Exporting leaves the recording running.
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
}

// Each row's real time is when its sample or event was taken: a pause, or minutes between
// Stop and Save, shift nothing, and the same record saved twice gives the same file.
TEST_F(StabilityExportTest, RowsKeepTheTimeTheyWereTakenAt) {
    fake.lamp.Attach(0).adReading = 1000;
    SetBothSources(panel, &SourceStatus::feedbackOn, 1);
    panel.Parts().Recording().OnStabilityCommand(0);  // 14:00:00
    clock.Advance(10);
    panel.Parts().Recorder().Step();                  // sample at 14:00:10
    panel.Parts().Recording().OnStabilityCommand(1);  // pause
    clock.Advance(100);
    panel.Parts().Recording().OnStabilityCommand(1);  // resume at 14:01:50
    clock.Advance(4);
    SetBothSources(panel, &SourceStatus::shutterOpen, 1);  // an event at 14:01:54
    panel.Parts().Recorder().Step();
    clock.Advance(6);
    panel.Parts().Recorder().Step();                  // sample at 14:02:00
    panel.Parts().Recording().OnStabilityCommand(2);  // stop
    clock.Advance(60);

    // The event comes 14 s into the recording (114 s on the clock, less the 100 s paused), so it
    // sits at 0.23 min and carries the deviation of the sample after it.
    const std::string expected =
        "0.17,03/14/2013 14:00:10,0.00\r\n"
        "0.23,03/14/2013 14:01:54,0.00,Shutter Opened\r\n"
        "0.33,03/14/2013 14:02:00,0.00\r\n";
    EXPECT_EQ(ExportBody(), expected);
    clock.Advance(30);
    EXPECT_EQ(ExportBody(), expected);
}

TEST_F(StabilityExportTest, AFileThatCannotBeWrittenIsReportedAndTheRecordStaysUnsaved) {
    const std::pair<std::string, std::string> cases[] = {
        {folder.string() + "/missing/run.csv", "No such file or directory"},
        {FullDiskPath(), "No space left on device"},
    };
    for (const auto& [target, reason] : cases) {
        Record({{10, 0.0}, {20, 1.0}}, {{15, "check"}});
        log.Clear();
        shell.savePaths = {target};
        shell.messageAnswers = {MessageAnswer::Yes};  // the full disk's device node exists
        panel.Parts().RecordFile().SaveFromMenu();
        // The failure message names the target path and the system's reason, shown once per
        // attempt.
        const Strings messages = log.Matching({"shell.ShowMessage(The file"});
        ASSERT_EQ(messages.size(), 1u) << target;
        EXPECT_NE(messages[0].find(target), std::string::npos) << messages[0];
        EXPECT_NE(messages[0].find(reason), std::string::npos) << messages[0];
        // A failed write leaves the record whole and still unsaved.
        EXPECT_TRUE(panel.Parts().Recorder().Unsaved()) << target;
        EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 2u);
    }
}

// Starting over a record that holds unexported samples asks first.
class SaveQuestionTest : public StabilityExportTest {
  protected:
    void SetUp() override {
        StabilityExportTest::SetUp();
        // An attached unit 0 with feedback on lets command 0 get as far as the save question.
        fake.lamp.Attach(0);
        SetBothSources(panel, &SourceStatus::feedbackOn, 1);
        // One unsaved sample is enough to make Start ask.
        Record({{10, 0.5}}, {});
        log.Clear();
    }
    const char* Question() const {
        return "shell.ShowMessage(Do you want to save the previous log file?|Orvane ovata)";
    }
};

TEST_F(SaveQuestionTest, CancelKeepsEverything) {
    shell.messageAnswers = {MessageAnswer::Cancel};
    panel.Parts().Recording().OnStabilityCommand(0);
    // Cancel ends the start at the question: no chart clearing, no recording.
    EXPECT_EQ(log.Entries(), (Strings{Question(), "shell.Answer(Cancel)"}));
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_TRUE(panel.Parts().Recorder().Unsaved());
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 1u);
}

TEST_F(SaveQuestionTest, NoStartsWithoutExporting) {
    shell.messageAnswers = {MessageAnswer::No};
    panel.Parts().Recording().OnStabilityCommand(0);
    // No clears the chart and starts a new, empty record.
    EXPECT_EQ(log.Matching({"shell.", "chart.ClearData"}),
              (Strings{Question(), "shell.Answer(No)", "chart.ClearData()"}));
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 0u);
}

TEST_F(SaveQuestionTest, YesExportsThenStartsAndACancelledFileDialogCancelsTheStart) {
    shell.messageAnswers = {MessageAnswer::Yes};
    shell.savePaths = {path};
    panel.Parts().Recording().OnStabilityCommand(0);
    // The single sample, being the last, is written at the clock's time, and only then does the
    // recording start.
    EXPECT_EQ(ReadFileBytes(path), std::string(kHead) + "0.17,03/14/2013 14:00:00,0.50\r\n");
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
    EXPECT_FALSE(panel.Parts().Recorder().Unsaved());

    // Recording is cleared by hand so the second start is not ignored as already running.
    panel.Parts().Recorder().SetRecordingForTesting(false);
    Record({{10, 0.25}, {20, 0.5}}, {});
    // Yes is answered, but no save path is queued, so the file dialog is cancelled.
    shell.messageAnswers = {MessageAnswer::Yes};
    panel.Parts().Recording().OnStabilityCommand(
        0);  // the file dialog is cancelled: the record stays, nothing starts
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_TRUE(panel.Parts().Recorder().Unsaved());
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 2u);
}

TEST_F(StabilityExportTest, AnEmptyRecordSaysThereIsNothingToSave) {
    panel.Parts().Recorder().RecordForTesting().Create();
    shell.savePaths = {path};
    panel.Parts().RecordFile().SaveFromMenu();
    EXPECT_EQ(log.Matching({"shell."}),
              (Strings{"shell.ShowMessage(The stability record holds no samples: there is nothing "
                       "to save.|Orvane ovata)",
                       "shell.Answer(Ok)"}));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(SaveQuestionTest, YesWithAFailedExportKeepsTheRecord) {
    shell.messageAnswers = {MessageAnswer::Yes, MessageAnswer::Yes};  // save it, replace it
    // The second Yes agrees to replace the existing /dev/full target, whose write then fails.
    shell.savePaths = {FullDiskPath()};
    panel.Parts().Recording().OnStabilityCommand(0);
    EXPECT_EQ(log.Matching({"shell.ShowMessage(The file"}).size(), 1u) << log.Dump();
    // A failed save does not start the recording.
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_TRUE(panel.Parts().Recorder().Unsaved());
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 1u);
}

// Closing the window with a record not yet saved asks first, whatever asks for the close.
class ClosingQuestionTest : public StabilityExportTest {
  protected:
    void SetUp() override {
        StabilityExportTest::SetUp();
        Record({{10, 0.5}}, {});
        log.Clear();
    }
    static constexpr const char* kQuestion =
        "shell.ShowMessage(The stability record has not been saved. Do you want to save it before "
        "closing?|Orvane ovata)";
};

TEST_F(ClosingQuestionTest, TheWindowClosesOnlyWhenTheRecordIsSavedOrLetGo) {
    enum class Target { Writable, FullDisk, Cancelled };
    struct Case {
        const char* name;
        MessageAnswer answer;
        Target target;
        bool closes;
        bool stillUnsaved;
    };
    // Only Cancel and a failed or cancelled save keep the window open; No closes it but leaves the
    // record unsaved.
    const Case cases[] = {
        {"Cancel", MessageAnswer::Cancel, Target::Cancelled, false, true},
        {"No", MessageAnswer::No, Target::Cancelled, true, true},
        {"Yes saved", MessageAnswer::Yes, Target::Writable, true, false},
        {"Yes but the file cannot be written", MessageAnswer::Yes, Target::FullDisk, false, true},
        {"Yes but the file dialog cancelled", MessageAnswer::Yes, Target::Cancelled, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.Parts().Recorder().SetUnsavedForTesting(true);
        // Removing the file lets exists(path) report only this case's save.
        fs::remove(path);
        shell.messageAnswers = {c.answer};
        shell.savePaths.clear();
        if (c.target == Target::Writable) {
            shell.savePaths = {path};
        } else if (c.target == Target::FullDisk) {
            // The link from an earlier case is removed first, since create_symlink fails on an
            // existing one.
            fs::remove(folder / "full.csv");
            shell.savePaths = {FullDiskPath()};
        }
        log.Clear();
        EXPECT_EQ(panel.OnCloseRequested(), c.closes);
        // Each case sets unsaved again at its top, so each begins with the question.
        EXPECT_EQ(log.Entries().front(), kQuestion);
        EXPECT_EQ(static_cast<bool>(panel.Parts().Recorder().Unsaved()), c.stillUnsaved);
        EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 1u);
        EXPECT_EQ(fs::exists(path), c.target == Target::Writable);
    }
}

TEST_F(ClosingQuestionTest, ASavedRecordClosesWithoutAQuestion) {
    // Saving to `path` clears the unsaved flag.
    ExportBody();
    log.Clear();
    EXPECT_TRUE(panel.OnCloseRequested());
    EXPECT_FALSE(log.Contains("shell.ShowMessage"));
}

TEST_F(ClosingQuestionTest, ASignalSavesBesideTheProfileAndClosesWithoutAsking) {
    // The record is written into the given folder under a name built from the clock's date and
    // time, and the report gives the full path.
    const std::string report = panel.SaveUnsavedOnTermination(folder.string());
    const fs::path saved = folder / "stability-record-2013-03-14-140000.csv";
    EXPECT_EQ(report, "The unsaved stability record was saved to " + saved.string());
    EXPECT_EQ(ReadFileBytes(saved), std::string(kHead) + "0.17,03/14/2013 14:00:00,0.50\r\n");
    // The termination save cleared the unsaved flag, so closing asks nothing.
    EXPECT_TRUE(panel.OnCloseRequested());
    EXPECT_FALSE(log.Contains("shell.ShowMessage")) << log.Dump();
}

TEST_F(ClosingQuestionTest, ASignalWhoseSaveFailsSaysSoAndStillCloses) {
    // The folder "gone" does not exist, so the write fails.
    const std::string report = panel.SaveUnsavedOnTermination((folder / "gone").string());
    EXPECT_EQ(report.rfind("The unsaved stability record could not be saved to ", 0), 0u) << report;
    EXPECT_TRUE(panel.Parts().Recorder().Unsaved());
    // The window still closes although the record stays unsaved.
    EXPECT_TRUE(panel.OnCloseRequested());
}

// The save command follows the light source, except that an unsaved record keeps it.
TEST_F(ClosingQuestionTest, AnUnsavedRecordKeepsItsSaveCommandAfterTheSourceLeaves) {
    // With the light-source group disabled, the save command stays enabled because the record is
    // unsaved.
    panel.Parts().Commands().EnableGroup(CommandGroup::LightSource, false);
    EXPECT_EQ(log.Entries(),
              (Strings{Call("shell.EnableMenuCommand", kCmdSaveStabilityGraphDataAs, true)}));
    log.Clear();
    ExportBody();
    // Once the record is saved, the command follows the group and is disabled.
    EXPECT_TRUE(log.Contains(Call("shell.EnableMenuCommand", kCmdSaveStabilityGraphDataAs, false)))
        << log.Dump();
}

}  // namespace
}  // namespace varden::testing
