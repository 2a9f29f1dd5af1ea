// Unattended runs in process, on fake instruments and a fake clock: each job against what an
// operator does in the window, and the exit status of each way a run can fail.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/app/control_panel.h"
#include "core/app/quality_report_gathering.h"
#include "gui/cli/exit_status.h"
#include "gui/cli/unattended_jobs.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/main_window.h"
#include "gui/qt_shell.h"
#include "support/call_log.h"
#include "support/csv_module_reader.h"
#include "support/fake_clock.h"
#include "support/fake_instruments.h"
#include "support/fake_library_loader.h"
#include "support/memory_profile_store.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

// The hidden window, its controller and the unattended shell on fake instruments, with what
// the run prints kept in memory. One at a time: the fake instruments are process-wide.
struct UnattendedPanel {
    // Members are initialized in declaration order, so the log exists before every fake that
    // records into it, and everything the ControlPanel below takes a reference to is built before
    // it.
    CallLog log;
    FakeInstruments fake{log};
    MainWindow window;
    QtShell windowShell{window};
    UnattendedShell shell{windowShell};
    MemoryProfileStore profile{log};
    FakeClock clock{log};
    FakeLibraryLoader loader{log, fake};
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, window.TabPanel(),
                                               window.ButtonPanel(), window.StripChart()}};
    // Declared before out so their initializers have run before open_memstream is given their
    // addresses; the stream updates both on each flush and on close.
    char* printedBuffer = nullptr;
    std::size_t printedSize = 0;
    std::FILE* out = open_memstream(&printedBuffer, &printedSize);
    ProgressLine progress{out, false};

    // Lamp unit 0 gets feedback on or off through its first extended status byte, and meter unit 0
    // is plugged in, all before the controller is attached; tests that need other units change
    // them afterwards.
    explicit UnattendedPanel(bool feedback = true) {
        FakeSource& lamp = fake.lamp.Attach(0);
        lamp.statusExt[0] = feedback ? 1 : 0;
        lamp.adReading = 1000;
        FakeMeter& meter = fake.meter.Attach(0);
        meter.power = 0.0125f;
        window.AttachController(&panel);
    }
    // The panel, declared after the window, is destroyed first, so the window is detached here;
    // fclose finishes the memory stream before its buffer is freed.
    ~UnattendedPanel() {
        window.DetachController();
        std::fclose(out);
        std::free(printedBuffer);
    }

    // Advances the fake clock by 100 ms and carries whole seconds into now: from 900 ms a tick
    // reaches 1000, so now gains 1 and milliseconds returns to 0. Ten ticks make one simulated
    // second.
    void Tick() {
        clock.milliseconds += 100;
        clock.now += clock.milliseconds / 1000;
        clock.milliseconds %= 1000;
        panel.Parts().Poll().Tick();
        QCoreApplication::processEvents();
    }

    // Starts the panel, then ticks until the job ends; -1 when it had not after `ticks`.
    // `during` runs before each tick with the tick's number.
    template <typename During>
    int Run(const UnattendedRequest& request, int ticks, During during) {
        // The job is made before panel.Start(); a Start that leaves a close request on the shell
        // ends the run with kExitNotBound before any tick.
        job = MakeUnattendedJob(
            UnattendedContext{panel.Parts(), window, shell, clock, progress, out}, request);
        panel.Start();
        if (shell.CloseRequested()) {
            return kExitNotBound;
        }
        // With the window's timer stopped only Tick drives polling, so a tick count maps straight
        // to simulated time.
        window.PollTimer().stop();
        for (int tick = 0; tick < ticks; ++tick) {
            during(tick);
            Tick();
            // AfterTick stays empty while the job runs and gives its exit status once it ends.
            if (const std::optional<int> status = job->AfterTick()) {
                return *status;
            }
        }
        // A job still running stays in `job`, so a test can end it itself, as the signal test does
        // with Interrupt.
        return -1;
    }
    int Run(const UnattendedRequest& request, int ticks) {
        return Run(request, ticks, [](int) {});
    }

    // The flush makes the memory stream publish its current buffer and size before they are
    // copied.
    std::string Printed() {
        std::fflush(out);
        return std::string(printedBuffer, printedSize);
    }
    // Only lamp, meter and LED entries count, so profile and clock calls stay out of driver-call
    // comparisons.
    std::vector<std::string> DriverCalls() const {
        return log.Matching({"lamp.", "meter.", "led."});
    }

    // Declared last, so it is destroyed before every member it was made from.
    std::unique_ptr<UnattendedJob> job;
};

// A one-second interval makes the sample count equal the duration: 120 s gives the 120 samples the
// operator run stops at.
UnattendedRequest RecordRequest(const std::string& output, int64_t seconds) {
    UnattendedRequest request;
    request.mode = UnattendedMode::Record;
    request.output = QString::fromStdString(output);
    request.durationSeconds = seconds;
    request.intervalSeconds = 1;
    request.waitSeconds = 3;
    return request;
}

// The operator's run: Start once the lamp shows feedback, Stop once the record covers the
// time, then the save.
TEST(UnattendedRunTest, RecordWritesTheWindowsFileWithTheWindowsDriverCalls) {
    // The operator's panel lives in its own scope so it is gone before the unattended one is
    // built.
    TempFolder folder;
    std::vector<std::string> operatorCalls;
    {
        UnattendedPanel p;
        p.panel.Start();
        p.window.PollTimer().stop();
        StabilityPage& page = p.window.TabPanel().Stability();
        bool started = false;
        for (int tick = 0; tick < 2000; ++tick) {
            p.Tick();
            if (!started && p.panel.Parts().Lamp().Connected() &&
                p.panel.Parts().Lamp().Status().feedbackOn) {
                page.Interval()->setValue(1);
                page.StartButton()->click();
                started = true;
            } else if (started && p.panel.Parts().Recorder().Record().samples.Count() >= 120) {
                page.StopButton()->click();
                break;
            }
        }
        std::string error;
        ASSERT_TRUE(
            p.panel.Parts().RecordFile().WriteFile(folder / "window.csv", p.clock.Now(), error));
        operatorCalls = p.DriverCalls();
    }

    UnattendedPanel p;
    // With fresh fakes the job must write an identical file and make the same driver calls in the
    // same order.
    ASSERT_EQ(p.Run(RecordRequest(folder / "job.csv", 120), 2000), kExitSuccess) << p.Printed();
    EXPECT_EQ(ReadFileBytes(folder.Path() / "job.csv"),
              ReadFileBytes(folder.Path() / "window.csv"));
    EXPECT_EQ(p.DriverCalls(), operatorCalls);
    EXPECT_NE(p.Printed().find("Recorded 120 samples over 2 min 0 s into"), std::string::npos)
        << p.Printed();
}

TEST(UnattendedRunTest, RecordWritesTheQualityReportWhenAsked) {
    TempFolder folder;
    UnattendedRequest request = RecordRequest(folder / "run.csv", 30);
    request.report = QString::fromStdString(folder / "run.pdf");
    {
        UnattendedPanel p;
        // 1000 ticks give 100 simulated seconds for a 30 s recording; the report is checked only
        // by the header every PDF begins with.
        ASSERT_EQ(p.Run(request, 1000), kExitSuccess) << p.Printed();
        EXPECT_EQ(ReadFileBytes(folder.Path() / "run.pdf").substr(0, 5), "%PDF-");
    }

    // A report that cannot be written is found before the run, not after it.
    UnattendedPanel nowhere;
    // The folder gone is never created, so the run stops with kExitNotWritten.
    request.report = QString::fromStdString(folder / "gone/run.pdf");
    EXPECT_EQ(nowhere.Run(request, 1000), kExitNotWritten);
    EXPECT_NE(nowhere.Printed().find("gone does not exist"), std::string::npos)
        << nowhere.Printed();
}

TEST(UnattendedRunTest, ATwoHourRecordingRunsOnTheFakeClock) {
    TempFolder folder;
    UnattendedPanel p;
    UnattendedRequest request = RecordRequest(folder / "long.csv", 2 * 3600);
    request.intervalSeconds = 10;
    // At 100 ms a tick, 36000 ticks make an hour; 72100 ticks cover two hours plus 10 s, and 7200
    // s at 10 s per sample give 720 samples.
    ASSERT_EQ(p.Run(request, 2 * 36000 + 100), kExitSuccess) << p.Printed();
    EXPECT_EQ(p.panel.Parts().Recorder().Record().samples.Count(), 720u);
    // One progress line per tenth in a log.
    EXPECT_NE(p.Printed().find("50 % recording"), std::string::npos) << p.Printed();
}

TEST(UnattendedRunTest, EachFailureEndsWithItsStatusAndSavesWhatWasMeasured) {
    TempFolder folder;
    const struct Case {
        const char* name;
        int status;
        const char* says;
        bool fileWritten;
    } cases[] = {
        {"no source", kExitInstrumentAbsent, "No light source is connected.", false},
        {"feedback off", kExitInstrumentAbsent, "Closed-loop feedback is off", false},
        {"source unplugged", kExitInstrumentAbsent, "The recording stopped early", true},
        {"folder missing", kExitNotWritten, "does not exist", false},
        {"library missing", kExitNotBound, "DLL Module not Found!", false},
        // An LED source has no monitor: without a meter nothing can measure its light.
        {"LED without a meter", kExitInstrumentAbsent, "No power meter is connected", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets fresh fakes and its own output file; only the feedback-off case builds
        // its lamp without feedback.
        UnattendedPanel p(std::string(c.name) != "feedback off");
        std::string output = folder / (std::string(c.name) + ".csv");
        if (std::string(c.name) == "no source") {
            p.fake.lamp.Detach(0);
        } else if (std::string(c.name) == "folder missing") {
            output = folder / "gone/run.csv";
        } else if (std::string(c.name) == "library missing") {
            p.loader.files["Orvane ovata.dll"].loadError = 126;
        } else if (std::string(c.name) == "LED without a meter") {
            p.fake.lamp.Detach(0);
            p.fake.meter.Detach(0);
            p.fake.led.Attach(0).statusExt[0] = 1;  // under feedback
        }
        // 5000 ticks are 500 simulated seconds of a 3600 s request, so each case must end early
        // with its status; the unplug case detaches the lamp at tick 200, 20 s in.
        const int status = p.Run(RecordRequest(output, 3600), 5000, [&](int tick) {
            if (std::string(c.name) == "source unplugged" && tick == 200) {
                p.fake.lamp.Detach(0);
            }
        });
        EXPECT_EQ(status, c.status) << p.Printed();
        EXPECT_NE(p.Printed().find(c.says), std::string::npos) << p.Printed();
        // Only the unplug case had started recording, so only it leaves a file.
        EXPECT_EQ(!ReadFileBytes(output).empty(), c.fileWritten);
    }
}

// The power meter measures an LED alone by default, and a lamp when asked: each sample of the
// file is one of the meter's readings with its deviation from the first, as a spreadsheet reads
// it, and the report's stability factor is the one of the powers in the file.
TEST(UnattendedRunTest, TheMeterMeasuresAnLedAloneAndALampWhenAsked) {
    TempFolder folder;
    const float series[] = {0.0100f, 0.0102f, 0.0099f, 0.0101f, 0.0098f, 0.0103f};
    const struct Case {
        const char* name;
        bool lamp;
        std::optional<MeasuredBy> asked;
    } cases[] = {
        {"LED alone", false, std::nullopt},
        {"LED alone, asked", false, MeasuredBy::Meter},
        {"lamp by the meter", true, MeasuredBy::Meter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnattendedPanel p;
        if (!c.lamp) {
            p.fake.lamp.Detach(0);
            p.fake.led.Attach(0);  // no feedback: the meter does not need it
        }
        p.fake.meter.units[0].wavelength = 560;
        std::size_t next = 0;
        // Readings cycle through the six-value series, wrapping with next % 6, and the call
        // reports success by returning 1.
        p.fake.Override(&MeterApi::GetOutputPower, [&](unsigned short, float* watts) {
            *watts = series[next++ % std::size(series)];
            return 1;
        });
        const std::string output = folder / (std::string(c.name) + ".csv");
        UnattendedRequest request = RecordRequest(output, 5);
        request.measuredBy = c.asked;
        ASSERT_EQ(p.Run(request, 200), kExitSuccess) << p.Printed();

        const auto rows = ReadWithCsvModule(output);
        // Two lines precede the samples, the column headings at index 1, so at least five sample
        // rows are required.
        ASSERT_GE(rows.size(), 7u);
        EXPECT_EQ(rows[1],
                  (std::vector<std::string>{"Time (min)", "Real Time", "% Deviation from SetPoint",
                                            "Event Description", "Power (mW)"}));
        std::vector<double> powers;
        for (std::size_t r = 2; r < rows.size(); ++r) {
            ASSERT_EQ(rows[r].size(), 5u);
            // Powers are in milliwatts: a series value of 0.0102 W must appear as 10.2 within
            // 0.0005.
            const double power = std::stod(rows[r][4]);
            const bool oneOfTheSeries =
                std::any_of(std::begin(series), std::end(series),
                            [&](float w) { return std::fabs(w * 1000.0 - power) < 0.0005; });
            EXPECT_TRUE(oneOfTheSeries) << rows[r][4];
            if (!powers.empty()) {
                // Deviation is taken against the first power in the file: after 10.0 mW, a 10.2 mW
                // row must read 2.0 %.
                EXPECT_NEAR(std::stod(rows[r][2]), (power / powers.front() - 1.0) * 100.0, 0.0051);
            }
            powers.push_back(power);
        }
        const auto [low, high] = std::minmax_element(powers.begin(), powers.end());
        // With all six values present, 9.8 and 10.3 mW give 100 × (1 − 0.5/20.1) ≈ 97.51 %.
        const double stability = 100.0 * (1.0 - (*high - *low) / (*high + *low));
        const QualityReport report =
            GatherQualityReport(p.panel.Parts(), p.clock, p.window.TabPanel());
        EXPECT_NEAR(report.stability.whole.stabilityPercent, stability, 1e-9);
        EXPECT_EQ(report.facts.measurement, "Measured by the power meter at 560 nm");
    }
}

TEST(UnattendedRunTest, ASignalStopsTheRecordingAndSavesIt) {
    TempFolder folder;
    UnattendedPanel p;
    // 300 ticks are 30 s of a one-hour recording, so Run returns -1 with the job still recording.
    EXPECT_EQ(p.Run(RecordRequest(folder / "cut.csv", 3600), 300), -1);
    // Interrupt stops the recording, saves the file and returns kExitFailure.
    EXPECT_EQ(p.job->Interrupt(), kExitFailure);
    EXPECT_FALSE(p.panel.Parts().Recorder().Recording());
    EXPECT_FALSE(ReadFileBytes(folder.Path() / "cut.csv").empty());
    EXPECT_NE(p.Printed().find("Stopped by a signal."), std::string::npos) << p.Printed();
}

TEST(UnattendedRunTest, CaptureMeasuresTheChosenColumnsAndExportsThem) {
    TempFolder folder;
    UnattendedRequest request;
    request.mode = UnattendedMode::Capture;
    request.output = QString::fromStdString(folder / "snap.csv");
    request.increment = 50;
    request.magnifications = QStringList{QStringLiteral("1")};
    // One magnification and two filter sets make the two columns the summary counts.
    request.filterSets = QStringList{QStringLiteral("1"), QStringLiteral("2")};
    {
        UnattendedPanel p;
        ASSERT_EQ(p.Run(request, 2000), kExitSuccess) << p.Printed();
        const std::string file = ReadFileBytes(folder.Path() / "snap.csv");
        EXPECT_NE(file.find("50%,12.500,0.0,"), std::string::npos) << file;
        EXPECT_NE(p.Printed().find("Captured 2 of 2 columns"), std::string::npos) << p.Printed();
    }

    // A meter that goes away mid-capture: what was measured is saved, and the status says so.
    UnattendedPanel lost;
    request.output = QString::fromStdString(folder / "lost.csv");
    // The meter is detached at tick 80, 8 s in.
    const int status = lost.Run(request, 2000, [&](int tick) {
        if (tick == 80) {
            lost.fake.meter.Detach(0);
        }
    });
    EXPECT_EQ(status, kExitInstrumentAbsent) << lost.Printed();
    EXPECT_FALSE(ReadFileBytes(folder.Path() / "lost.csv").empty());
}

TEST(UnattendedRunTest, ACaptureColumnNotInTheListsIsAUsageError) {
    TempFolder folder;
    UnattendedPanel p;
    UnattendedRequest request;
    request.mode = UnattendedMode::Capture;
    request.output = QString::fromStdString(folder / "snap.csv");
    // 13X is not among the listed magnifications, so the request fails as a usage error.
    request.magnifications = QStringList{QStringLiteral("13X")};
    request.filterSets = QStringList{QStringLiteral("1")};
    EXPECT_EQ(p.Run(request, 200), kExitUsage);
    EXPECT_NE(p.Printed().find("No magnification '13X' in the list ("), std::string::npos)
        << p.Printed();
}

TEST(UnattendedRunTest, DownloadLogReadsEveryStoredReading) {
    TempFolder folder;
    UnattendedPanel p;
    for (uint16_t i = 0; i < 5; ++i) {
        p.fake.meter[0].stored.push_back(
            FakeStoredReading{0x2D6C, uint16_t(0x0800 + i), 0.001f, 1, 77});
    }
    UnattendedRequest request;
    request.mode = UnattendedMode::DownloadLog;
    request.output = QString::fromStdString(folder / "log.csv");
    ASSERT_EQ(p.Run(request, 500), kExitSuccess) << p.Printed();
    EXPECT_NE(p.Printed().find("Downloaded 5 readings"), std::string::npos) << p.Printed();
    const std::string file = ReadFileBytes(folder.Path() / "log.csv");
    // Two lines besides the readings, then one per stored reading: 2 + 5.
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 2 + 5) << file;
}

}  // namespace
}  // namespace varden::testing
