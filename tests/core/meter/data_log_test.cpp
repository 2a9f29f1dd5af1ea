#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/controls/command_ids.h"
#include "support/controller_fixture.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

constexpr const char* kObtaining =
    "shell.ShowMessage(Obtaining Data Log, this may take a few minutes.|Obtaining Data Log)";

// The reading of the worked example: 14 March 2013, 15:17:56.
constexpr FakeStoredReading kExample{0x1A6E, 0x7A3C, 0.0125f, 1, 1234};

// A power meter at unit 0 whose data-log requests are the only calls logged.
class DataLogTest : public ControllerFixture {
  protected:
    void SetUp() override {
        InstallDrivers();
        fake.meter.Attach(0);
        fake.quiet = {"lamp.UpdateData", "meter.UpdateData", "lamp.GetNumDevicesConnected",
                      "meter.GetNumDevicesConnected", "led.GetNumDevicesConnected"};
        SetBothSources(panel, &SourceStatus::powerFactor, 10000);
        panel.Parts().Snapshot().SetAxesPending(false);
    }
    FakeMeter& Meter() { return fake.meter[0]; }
    // Starts a download and runs it to its end as the event loop would.
    void Download() {
        panel.Parts().DataLogMenu().Download();
        RunSingleShotTimer();
    }
    // The log without the retry pauses and the commands a download holds greyed meanwhile.
    Strings Requests() const {
        return log.Without({"clock.", "shell.Answer", "shell.EnableMenuCommand", "tab.EnablePage"});
    }
};

TEST_F(DataLogTest, DownloadsEveryReadingIntoTheTable) {
    Meter().stored = {kExample, {0x1A6E, 0x7A3D, 0.5f, 2, 7}, {0x1A6F, 0x0000, 0.0f, 0, 0}};
    Download();
    EXPECT_EQ(
        Requests(),
        (Strings{
            kObtaining, "meter.RequestNumStoredReadings(0)", "meter.RequestReadingNumber(0)",
            "meter.RequestStoredReading(0)", "tab.AddDataLogRow(0,2013-03-14 15:17:56,12.5,1,1234)",
            "meter.RequestNextStoredReading(0)", "meter.RequestStoredReading(0)",
            "tab.AddDataLogRow(1,2013-03-14 15:17:58,500,2,7)", "meter.RequestNextStoredReading(0)",
            "meter.RequestStoredReading(0)", "tab.AddDataLogRow(2,2013-03-15 00:00:00,0,0,0)",
            "meter.RequestNextStoredReading(0)"}));
}

TEST_F(DataLogTest, PowerIsScaledByTheLampsPowerFactor) {
    const std::pair<uint16_t, float> cases[] = {{1000, 50.0f}, {10000, 500.0f}, {0, 500.0f}};
    for (auto [factor, expected] : cases) {
        tab.dataLog.clear();
        Meter().stored = {{0x1A6E, 0, 0.5f, 0, 0}};
        SetBothSources(panel, &SourceStatus::powerFactor, factor);
        Download();
        ASSERT_EQ(tab.dataLog.size(), 1u);
        EXPECT_FLOAT_EQ(tab.dataLog[0].power, expected) << factor;
    }
}

TEST_F(DataLogTest, EndsEarlyWhenTheMeterHasNothingToGive) {
    Download();  // no readings: it ends without a word, never with "0 of 0"
    EXPECT_EQ(Requests(), (Strings{kObtaining, "meter.RequestNumStoredReadings(0)",
                                   "meter.RequestReadingNumber(0)"}));
    log.Clear();
    Meter().storedCount = 0xFFFF;  // the log cannot be read
    Download();
    EXPECT_EQ(Requests(), (Strings{kObtaining, "meter.RequestNumStoredReadings(0)"}));
    EXPECT_TRUE(tab.dataLog.empty());
}

TEST_F(DataLogTest, ALateMeterIsWaitedForWithPausesAndPollTicks) {
    Meter().stored = {kExample};
    Meter().notReadyAnswers = 3;
    Download();
    EXPECT_EQ(tab.dataLog.size(), 1u);
    // Four requests, each answered at the fourth try after three pauses and ticks.
    EXPECT_EQ(log.Count("clock.SleepMs(50)"), 12);
    EXPECT_EQ(log.Count("meter.RequestStoredReading(0)"), 4);
    // Each pause is followed by a poll tick, which keeps the drivers serviced.
    fake.quiet.clear();
    log.Clear();
    Download();
    const Strings& entries = log.Entries();
    const auto pause = std::find(entries.begin(), entries.end(), "clock.SleepMs(50)");
    ASSERT_NE(pause, entries.end());
    EXPECT_EQ(*(pause - 1), "meter.RequestNumStoredReadings(0)");
    EXPECT_EQ(*(pause + 1), "lamp.UpdateData()");
    EXPECT_FALSE(log.Contains("shell.ShowMessage(The power meter did not answer"));
}

// The meter sees the same exchange as from a download made in one go: each request, and before
// each repetition of one the meter left unanswered, a 50 ms pause and one poll tick.
TEST_F(DataLogTest, ALateMeterSeesEveryRequestPauseAndTickInOrder) {
    Meter().stored = {kExample, kExample, kExample};
    Meter().notReadyAnswers = 1;
    fake.quiet.clear();
    Ticks(1);  // connects the meter
    log.Clear();
    Download();
    const Strings pauseAndTick{"clock.SleepMs(50)",
                               "lamp.UpdateData()",
                               "meter.UpdateData()",
                               "lamp.GetNumDevicesConnected()",
                               "meter.GetNumDevicesConnected()",
                               "led.GetNumDevicesConnected()",
                               "lamp.DeviceActive(0)",
                               "led.DeviceActive(0)",
                               "meter.DeviceActive(0)"};
    // A request answered at its second try.
    auto late = [&](const std::string& request) {
        Strings calls{request};
        calls.insert(calls.end(), pauseAndTick.begin(), pauseAndTick.end());
        calls.push_back(request);
        return calls;
    };
    Strings expected{kObtaining, "shell.Answer(Ok)"};
    auto append = [&](const Strings& calls) {
        expected.insert(expected.end(), calls.begin(), calls.end());
    };
    append(late("meter.RequestNumStoredReadings(0)"));
    append(late("meter.RequestReadingNumber(0)"));
    for (int i = 0; i < 3; ++i) {
        append(late("meter.RequestStoredReading(0)"));
        expected.push_back("tab.AddDataLogRow(" + std::to_string(i) +
                           ",2013-03-14 15:17:56,12.5,1,1234)");
        append(late("meter.RequestNextStoredReading(0)"));
    }
    EXPECT_EQ(log.Without({"shell.EnableMenuCommand", "tab.EnablePage"}), expected);
}

TEST_F(DataLogTest, AMeterThatStopsAnsweringEndsTheDownloadWithTheRowsReceived) {
    Meter().stored = {kExample, kExample, kExample};
    int answered = 0;
    fake.Override(&MeterApi::RequestStoredReading,
                  [&](unsigned short, unsigned short* date, unsigned short* time, float* power,
                      unsigned char*, unsigned char* input, unsigned short* serial) {
                      if (answered == 2) {
                          return 0;  // the third reading never comes
                      }
                      ++answered;
                      *date = kExample.date, *time = kExample.time, *power = kExample.power;
                      *input = kExample.input, *serial = kExample.serial;
                      return 1;
                  });
    Download();
    EXPECT_EQ(tab.dataLog.size(), 2u);
    EXPECT_EQ(log.Count("meter.RequestStoredReading(0)"), 2 + 26);
    EXPECT_EQ(log.Count("clock.SleepMs(50)"), 25);
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}).back(),
              "shell.ShowMessage(The power meter did not answer. 2 of 3 stored readings were "
              "downloaded.|Obtaining Data Log)");
}

// The reading number is asked for and used for nothing: a meter that never answers it still
// gives its readings, and with none stored the operator hears that, not "0 of 0".
TEST_F(DataLogTest, AnUnansweredReadingNumberLosesNothing) {
    fake.Override(&MeterApi::RequestReadingNumber,
                  [](unsigned short, unsigned short*) { return 0; });
    Meter().stored = {kExample, kExample, kExample};
    Download();
    EXPECT_EQ(log.Count("meter.RequestReadingNumber(0)"), 26);
    EXPECT_EQ(tab.dataLog.size(), 3u);
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}), (Strings{kObtaining}));

    tab.dataLog.clear();
    log.Clear();
    Meter().stored.clear();
    Download();
    EXPECT_TRUE(tab.dataLog.empty());
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}), (Strings{kObtaining}));
}

// Moving past the last reading may go unanswered once every reading has arrived; that is no
// failure. An unanswered move before the last reading still ends the download with a message.
TEST_F(DataLogTest, AnUnansweredMovePastTheLastReadingIsNoFailure) {
    Meter().stored = {kExample, kExample, kExample};
    int moves = 0;
    int answeredMoves = 2;
    fake.Override(&MeterApi::RequestNextStoredReading, [&](unsigned short) {
        ++moves;
        if (answeredMoves == 0) {
            return 0;
        }
        --answeredMoves;
        ++Meter().readPosition;
        return 1;
    });
    Download();
    EXPECT_EQ(tab.dataLog.size(), 3u);
    EXPECT_EQ(moves, 2 + 26);
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}), (Strings{kObtaining}));

    tab.dataLog.clear();
    log.Clear();
    moves = 0;
    answeredMoves = 1;
    Download();
    EXPECT_EQ(tab.dataLog.size(), 2u);
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}).back(),
              "shell.ShowMessage(The power meter did not answer. 2 of 3 stored readings were "
              "downloaded.|Obtaining Data Log)");
}

TEST_F(DataLogTest, AMeterThatNeverAnswersAddsNoRows) {
    Meter().stored = {kExample};
    Meter().notReadyAnswers = 1000;
    Download();
    EXPECT_TRUE(tab.dataLog.empty());
    EXPECT_EQ(log.Count("meter.RequestNumStoredReadings(0)"), 26);
    EXPECT_FALSE(log.Contains("meter.RequestReadingNumber(0)"));
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}).back(),
              "shell.ShowMessage(The power meter did not answer. No stored readings were "
              "downloaded.|Obtaining Data Log)");
}

// While a download runs, the commands that would interfere are greyed and refused, the meter's
// settings page is greyed, the poll timer leaves the ticks to the download, and the
// light-source and capture-abort commands stay. All of it comes back once the download ends.
TEST_F(DataLogTest, ARunningDownloadHoldsTheCommandsThatWouldInterfere) {
    fake.lamp.Attach(0);
    Ticks(1);  // connects the meter and the lamp
    log.Clear();
    Meter().stored = {kExample, kExample};
    Meter().notReadyAnswers = 1;
    const int held[] = {kCmdDownloadDataLog,   kCmdClearDataLog,
                        kCmdSaveDataLogAs,     kCmdShutdownPowerMeter,
                        kCmdSuspendPowerMeter, kCmdWakeupPowerMeter,
                        kCmdSetRtcToPcClock,   kCmdClearFavouriteWavelengths,
                        kCmdAutoCapture};
    const int kept[] = {kCmdAbortCapture, kCmdClearCaptures, kCmdSavePowerSnapshotAs,
                        kCmdModifyWavelengths};
    panel.Parts().DataLogMenu().Download();
    RunSingleShotTimer(3);
    ASSERT_TRUE(panel.Parts().DataLog().Downloading());
    for (int id : held) {
        EXPECT_FALSE(shell.menuEnabled[id]) << id;
    }
    for (int id : kept) {
        EXPECT_TRUE(shell.menuEnabled[id]) << id;
    }
    EXPECT_EQ(log.Matching({"tab.EnablePage(1,"}), (Strings{"tab.EnablePage(1,0)"}));

    log.Clear();
    panel.OnMenuCommand(kCmdClearDataLog);
    panel.OnMenuCommand(kCmdShutdownPowerMeter);
    panel.OnMenuCommand(kCmdDownloadDataLog);
    panel.OnTabPanelEvent(kWavelengthChanged, 633);
    panel.OnTabPanelEvent(kContrastChanged, 3);
    panel.OnTimer(kPollTimerId);
    EXPECT_EQ(log.Entries(), Strings{});
    panel.OnButtonPanelEvent(kShutterSwitchRequested, 0);  // the light source is no meter's
    EXPECT_TRUE(log.Contains("lamp.CloseShutter(0)")) << log.Dump();

    RunSingleShotTimer();
    EXPECT_FALSE(panel.Parts().DataLog().Downloading());
    EXPECT_EQ(tab.dataLog.size(), 2u);
    for (int id : held) {
        EXPECT_TRUE(shell.menuEnabled[id]) << id;
    }
    EXPECT_EQ(log.Matching({"tab.EnablePage(1,"}).back(), "tab.EnablePage(1,1)");
    EXPECT_TRUE(shell.progress.empty());
}

// Cancel stops before the next request: the rows read stay and the operator hears how many.
TEST_F(DataLogTest, CancelKeepsTheRowsReadAndSaysHowMany) {
    panel.Parts().Commands().EnableGroup(CommandGroup::PowerMeter, true);
    Meter().stored = {kExample, kExample, kExample};
    Meter().notReadyAnswers = 2;
    panel.Parts().DataLogMenu().Download();
    while (tab.dataLog.size() < 2) {
        ASSERT_EQ(RunSingleShotTimer(1), 1);
    }
    ASSERT_EQ(shell.progress.at(ProgressJob::DataLogDownload).stopCommand,
              kCmdCancelDataLogDownload);
    log.Clear();
    panel.OnMenuCommand(kCmdCancelDataLogDownload);
    RunSingleShotTimer();         // an expiry still pending finds nothing to do
    panel.OnTimer(kPollTimerId);  // and the poll timer ticks again

    EXPECT_EQ(tab.dataLog.size(), 2u);
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}),
              (Strings{"shell.ShowMessage(The download was stopped. 2 of 3 stored readings were "
                       "downloaded.|Obtaining Data Log)"}));
    EXPECT_FALSE(log.Contains("meter.Request"));
    EXPECT_TRUE(log.Contains("meter.DeviceActive(0)"));
    EXPECT_TRUE(shell.menuEnabled[kCmdDownloadDataLog]);
    EXPECT_TRUE(shell.progress.empty());
}

// The progress line counts the readings and estimates the time left from those already read.
TEST_F(DataLogTest, ProgressCountsTheReadingsAndEstimatesTheTimeLeft) {
    Meter().stored = {kExample, kExample, kExample, kExample};
    Meter().notReadyAnswers = 9;  // every request costs nine pauses: 0.45 s
    Download();
    EXPECT_EQ(shell.progressTexts,
              (Strings{"Asking the power meter for its stored readings",
                       "Reading 1 of 4, estimating the time left", "Reading 2 of 4, about 3 s left",
                       "Reading 3 of 4, about 2 s left", "Reading 4 of 4, about 1 s left",
                       "Reading 4 of 4, about 0 s left"}));
}

// Closing asks first while a download runs: No keeps the window and the download, Yes stops
// the download without a message and lets the window close.
TEST_F(DataLogTest, ClosingAsksWhetherToStopTheDownload) {
    Meter().stored = {kExample, kExample};
    Meter().notReadyAnswers = 1;
    panel.Parts().DataLogMenu().Download();
    RunSingleShotTimer(4);
    const std::string question =
        "shell.ShowMessage(The data log is still being downloaded. Stop the download and close "
        "the panel?|Obtaining Data Log)";
    shell.messageAnswers = {MessageAnswer::No};
    EXPECT_FALSE(panel.OnCloseRequested());
    EXPECT_TRUE(panel.Parts().DataLog().Downloading());
    shell.messageAnswers = {MessageAnswer::Yes};
    log.Clear();
    EXPECT_TRUE(panel.OnCloseRequested());
    EXPECT_FALSE(panel.Parts().DataLog().Downloading());
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}), (Strings{question}));
    EXPECT_EQ(RunSingleShotTimer(), 1);
    EXPECT_FALSE(log.Contains("meter.Request"));
}

TEST_F(DataLogTest, ClearingAsksFirst) {
    tab.dataLog = {{0, "2013-03-14 15:17:56", 12.5f, 1, 1234}};
    const std::pair<MessageAnswer, std::size_t> cases[] = {{MessageAnswer::No, 1},
                                                           {MessageAnswer::Yes, 0}};
    for (auto [answer, rowsLeft] : cases) {
        shell.messageAnswers = {answer};
        panel.Parts().DataLogMenu().Clear();
        EXPECT_EQ(tab.dataLog.size(), rowsLeft);
    }
    EXPECT_EQ(log.Count("shell.ShowMessage(Are you sure you want to clear the data from the Data "
                        "Log Table?|Clear Data Log Confirmation)"),
              2);
    EXPECT_FALSE(log.Contains("meter.")) << log.Dump();
}

class DataLogExportTest : public DataLogTest {
  protected:
    void SetUp() override {
        DataLogTest::SetUp();
        panel.Parts().Meter().SetCalibrationDueForTesting({3, 14, 14});
    }
    TempFolder temp;
    const fs::path& folder = temp.Path();
};

TEST_F(DataLogExportTest, WritesTheWorkedExampleByteForByte) {
    Meter().stored = {kExample};
    Download();
    tab.dataLog.push_back({1, "stamp, with comma", 0.0005f, 2, 9});
    std::ofstream(folder / "log.csv") << "an older file of that name";
    shell.savePaths = {(folder / "Log").string()};
    shell.messageAnswers = {MessageAnswer::Yes};  // replace it
    panel.Parts().DataLogMenu().SaveAs();
    EXPECT_EQ(ReadFileBytes(folder / "log.csv"),
              "Irvel Calibration Due Date: 03/14/14\r\n"
              "Real Time,Serial Number,Power (mW), Input\r\n"
              "2013-03-14 15:17:56,1234,12.500,1\r\n"
              "\"stamp, with comma\",9,0.001,2\r\n");
}

TEST_F(DataLogExportTest, AnEmptyTableGivesTheTwoFirstLinesAndCancelWritesNothing) {
    panel.Parts().DataLogMenu().SaveAs();  // cancelled
    EXPECT_TRUE(fs::is_empty(folder));
    shell.savePaths = {(folder / "empty.csv").string()};
    panel.Parts().DataLogMenu().SaveAs();
    EXPECT_EQ(ReadFileBytes(folder / "empty.csv"),
              "Irvel Calibration Due Date: 03/14/14\r\n"
              "Real Time,Serial Number,Power (mW), Input\r\n");
}

TEST_F(DataLogExportTest, AFileThatCannotBeCreatedIsReported) {
    tab.dataLog = {{0, "2013-03-14 15:17:56", 12.5f, 1, 1234}};
    const std::string target = (folder / "missing" / "log.csv").string();
    shell.savePaths = {target};
    panel.Parts().DataLogMenu().SaveAs();
    EXPECT_EQ(log.Matching({"shell.ShowMessage"}),
              (Strings{"shell.ShowMessage(The file \"" + target +
                       "\" could not be written: No such file or directory.\r\nNothing was lost; "
                       "choose another file name or folder and save again.|Save Failed)"}));
    EXPECT_EQ(tab.dataLog.size(), 1u);
}

}  // namespace
}  // namespace varden::testing
