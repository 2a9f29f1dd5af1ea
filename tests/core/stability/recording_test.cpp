/*
 * Drives the stability recording of a controller panel through a shared fixture. Command 0 on the
 * recording part starts a recording, 1 pauses or resumes it, and 2 stops it; the recorder's Step
 * takes at most one sample per interval, and remarks arrive through a queued event-entry dialog.
 * Each test checks the calls logged by the fake chart, tab, lamp and shell, and reads the record
 * back as sample (seconds, % deviation) and event (seconds, text) pairs. The fixture's clock moves
 * only when a test advances it, so every sample and stamp follows from the advances shown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/stability/event_remark_entry.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

using Strings = std::vector<std::string>;

// A lamp source under closed-loop feedback at unit 0, and the page's interval at 10 s.
class RecordingTest : public ControllerFixture {
  protected:
    void SetUp() override {
        InstallDrivers();
        // 1000 is the first reading of a recording unless a test changes it first, and so the
        // reference its deviations are measured against.
        fake.lamp.Attach(0).adReading = 1000;
        SetBothSources(panel, &SourceStatus::feedbackOn, 1);
        tab.sampleInterval = 10;
        // The event detection's check for a lost connection.
        fake.quiet = {"lamp.GetNumDevicesConnected", "led.GetNumDevicesConnected"};
    }
    // Start reads the tab's interval at the moment it runs, so tests set tab.sampleInterval before
    // calling it.
    void Start() { panel.Parts().Recording().OnStabilityCommand(0); }
    // One recording step after `seconds` more on the clock.
    void StepAfter(int seconds) {
        clock.Advance(seconds);
        panel.Parts().Recorder().Step();
    }
    // A remark entered through the event-entry dialog.
    void Remark(const std::string& text) {
        // The dialog is queued before the request so the shell answers it at once; returning Ok is
        // what lets the description be stored, as the Cancel case below shows.
        shell.QueueDialog<EventRemarkEntry>([text](EventRemarkEntry& d) {
            d.TakeDescription(text);
            return DialogResult::Ok;
        });
        panel.Parts().Recording().OnAnnotationRequested();
    }
    // Gives the stored samples in order, so a test can compare them with one exact vector.
    std::vector<std::pair<uint32_t, double>> Samples() const {
        std::vector<std::pair<uint32_t, double>> list;
        panel.Parts().Recorder().Record().samples.ForEach([&](const StabilitySample& s) {
            // Rounded to a millionth of a percent, far below the two decimals written.
            list.emplace_back(s.seconds, std::round(s.deviation * 1e6) / 1e6);
        });
        return list;
    }
    std::vector<std::pair<uint32_t, std::string>> Events() const {
        std::vector<std::pair<uint32_t, std::string>> list;
        panel.Parts().Recorder().Record().events.ForEach(
            [&](const StabilityEvent& e) { list.emplace_back(e.seconds, e.text); });
        return list;
    }
};

TEST_F(RecordingTest, StartPreparesChartPanelAndAnEmptyRecord) {
    tab.sampleInterval = 5;
    SetBothSources(panel, &SourceStatus::shutterOpen, 1);
    SetBothSources(panel, &SourceStatus::percentLevel, 40);
    Start();

    // The chart is cleared before the tab is asked for the interval; start is then disabled while
    // stop and pause are enabled.
    EXPECT_EQ(log.Entries(), (Strings{"chart.ClearData()", "tab.GetSampleIntervalSeconds()",
                                      "tab.EnableStabilityStart(0)", "tab.EnableStabilityStop(1)",
                                      "tab.EnableStabilityPause(1)", "tab.ShowStabilityFigures()",
                                      "tab.ShowStabilityState(Recording)"}));
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
    EXPECT_FALSE(panel.Parts().Recorder().Unsaved());
    EXPECT_EQ(panel.Parts().Recorder().SampleInterval(), 5);
    EXPECT_EQ(panel.Parts().Recorder().LastSampleTime(), clock.now);
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 0u);
    // A new record has room for 100 samples and 10 events; ArraysGrowWhenFull covers filling them.
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Capacity(), 100u);
    EXPECT_EQ(panel.Parts().Recorder().Record().events.Capacity(), 10u);
    // The state at the start is the baseline for the events.
    EXPECT_EQ(panel.Parts().Lamp().Baseline().shutterOpen, 1);
    EXPECT_EQ(panel.Parts().Lamp().Baseline().percentLevel, 40);
    EXPECT_EQ(panel.Parts().Lamp().Baseline().feedbackOn, 1);
}

TEST_F(RecordingTest, StartIsIgnoredWithoutFeedbackOrWhileRecording) {
    SetBothSources(panel, &SourceStatus::feedbackOn, 0);
    Start();
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    // With feedback off no record is created at all, not even an empty one.
    EXPECT_FALSE(panel.Parts().Recorder().Record().Exists());
    EXPECT_EQ(log.Matching({"tab."}),
              (Strings{"tab.ShowStabilityState(Not started: closed-loop feedback is off)"}));

    SetBothSources(panel, &SourceStatus::feedbackOn, 1);
    Start();
    StepAfter(10);
    log.Clear();
    Start();  // a second start changes nothing, and asks nothing
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
    // The sample from 10 s is still the only one, so the second start cleared nothing.
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 1u);
}

TEST_F(RecordingTest, SamplesAreDeviationsFromTheFirstReadingOnceEachInterval) {
    Start();
    log.Clear();
    StepAfter(9);  // not yet an interval: no reading
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();

    StepAfter(1);
    // 650 monitor readings are asked for, 65 for each of the 10 s. The axis spans the first
    // minute, the sample sits at 10/60 min with deviation 0, and with one sample the figures show
    // a dash instead of values.
    EXPECT_EQ(log.Entries(), (Strings{"lamp.DeviceActive(0)", "lamp.ReturnADReading(0,650)",
                                      "chart.SetXAxisRange(0,1)", "chart.AddXValue(0.166667)",
                                      "chart.SetYValue(0,-1,0)",
                                      "tab.ShowStabilityFigures(Record 1 in 0:00:00  \u2014\n"
                                      "1 min 1 in 0:00:00  \u2014)"}));
    fake.lamp[0].adReading = 1050;
    StepAfter(10);
    fake.lamp[0].adReading = 990;
    StepAfter(12);  // late: the next interval counts from here
    // 9 s after the late step at 32 s is still short of an interval, so the next sample comes with
    // the step at 42 s.
    StepAfter(9);
    StepAfter(1);

    // Stored seconds advance by one interval per sample, so the samples taken at 32 s and 42 s
    // read 30 and 40. A deviation is the reading over the reference, less one, in percent: 1050
    // gives 5 and 990 gives -1.
    EXPECT_EQ(Samples(), (std::vector<std::pair<uint32_t, double>>{
                             {10, 0.0}, {20, 5.0}, {30, -1.0}, {40, -1.0}}));
    EXPECT_EQ(panel.Parts().Recorder().ReferenceReading(), 1000);
    // Any stored sample marks the record unsaved.
    EXPECT_TRUE(panel.Parts().Recorder().Unsaved());
}

TEST_F(RecordingTest, EachSampleShowsTheFiguresOfTheRecordSoFarAndANewStartClearsThem) {
    Start();
    StepAfter(10);
    fake.lamp[0].adReading = 1050;
    StepAfter(10);
    fake.lamp[0].adReading = 990;
    log.Clear();
    StepAfter(10);
    // Readings 100, 105, 99 % of the first at 10, 20, 30 s, which the export writes as 0.17,
    // 0.33 and 0.50 min.
    const std::string figures = "S 97.06%  CV 3.172%  \u0394max 5.00%  drift -201.958%/h";
    // These values match: S as 100 % less range over sum, 6/204 (97.06); CV as sample standard
    // deviation over mean, 3.215/101.33; Δmax as the largest absolute deviation, 5; and drift as
    // the least-squares slope of percent against the rounded minutes, -3.366 %/min, or -201.958
    // %/h. Both lines span the 20 s from the sample at 10 s to the one at 30 s.
    EXPECT_EQ(log.Matching({"tab.ShowStabilityFigures"}),
              (Strings{"tab.ShowStabilityFigures(Record 3 in 0:00:20  " + figures +
                       "\n1 min 3 in 0:00:20  " + figures + ")"}));

    // Command 2 stops; clearing the unsaved flag keeps the next start from asking whether to save
    // the previous record.
    panel.Parts().Recording().OnStabilityCommand(2);
    panel.Parts().Recorder().SetUnsavedForTesting(false);
    log.Clear();
    Start();
    StepAfter(10);
    // The new start clears the figures, and its first sample shows a dash again rather than the
    // old record's values.
    EXPECT_EQ(log.Matching({"tab.ShowStabilityFigures"}),
              (Strings{"tab.ShowStabilityFigures()",
                       "tab.ShowStabilityFigures(Record 1 in 0:00:00  \u2014\n"
                       "1 min 1 in 0:00:00  \u2014)"}));
}

TEST_F(RecordingTest, IntervalChangesTakeEffectAtTheNextSampleAndZeroSamplesEveryStep) {
    Start();
    StepAfter(10);
    // The new 70 s interval governs the next sample: 60 s after the sample at 10 s nothing is
    // taken, while 70 s after it, at 80 s, a sample is.
    panel.OnTabPanelEvent(kSampleIntervalChanged, 70);
    StepAfter(60);
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 1u);
    log.Clear();
    StepAfter(10);
    // 65 readings a second for 70 s give 4550.
    EXPECT_TRUE(log.Contains("lamp.ReturnADReading(0,4550)"));
    EXPECT_TRUE(log.Contains("chart.SetXAxisRange(0,2)"));  // 80 s: the axis ends at 2 minutes

    // Interval 0: every step is a first sample at elapsed time 0.
    panel.Parts().Recorder().SetRecordingForTesting(false);
    // Clearing recording and unsaved by hand lets Start run again without the save question.
    panel.Parts().Recorder().SetUnsavedForTesting(false);
    tab.sampleInterval = 0;
    Start();
    fake.lamp[0].adReading = 700;
    panel.Parts().Recorder().Step();
    fake.lamp[0].adReading = 900;
    panel.Parts().Recorder().Step();
    // With interval 0 each step takes a sample at 0 s and makes its own reading the reference, so
    // 700 and then 900 both deviate by 0, and 900 is left as the reference.
    EXPECT_EQ(Samples(), (std::vector<std::pair<uint32_t, double>>{{0, 0.0}, {0, 0.0}}));
    EXPECT_EQ(panel.Parts().Recorder().ReferenceReading(), 900);
}

// The count of monitor readings is a 16-bit word: 65 a second up to 1008 s, then as many as
// the word holds, never a wrapped count (1009 s would otherwise ask for 49, 3025 s for 17).
TEST_F(RecordingTest, TheMonitorReadingCountSaturatesAtSixteenBits) {
    // 65 × 1008 = 65520 still fits in the word; 1009 s would need 65585 and is held at 65535.
    const std::pair<uint16_t, int> cases[] = {
        {1008, 65520}, {1009, 65535}, {3025, 65535}, {65535, 65535}};
    for (auto [interval, count] : cases) {
        SCOPED_TRACE(interval);
        panel.Parts().Recorder().SetRecordingForTesting(false);
        panel.Parts().Recorder().SetUnsavedForTesting(false);
        tab.sampleInterval = interval;
        // Each case starts a fresh recording, so its first step comes one full interval after
        // Start.
        Start();
        log.Clear();
        StepAfter(interval);
        EXPECT_EQ(log.Matching({"lamp.ReturnADReading"}),
                  (Strings{Call("lamp.ReturnADReading", 0, count)}));
    }
}

TEST_F(RecordingTest, PausedTimeIsNotCounted) {
    Start();
    StepAfter(10);
    panel.Parts().Recording().OnStabilityCommand(1);  // pause
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    clock.Advance(60);
    panel.Parts().Recording().OnStabilityCommand(1);  // resume
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
    // Pause and resume each show their state, and a paused recorder reports that it is not
    // recording.
    EXPECT_EQ(log.Matching({"tab.ShowStabilityState"}),
              (Strings{"tab.ShowStabilityState(Recording)", "tab.ShowStabilityState(Paused)",
                       "tab.ShowStabilityState(Recording)"}));
    StepAfter(4);
    Remark("after resume");
    StepAfter(6);

    EXPECT_EQ(Samples(), (std::vector<std::pair<uint32_t, double>>{{10, 0.0}, {20, 0.0}}));
    // The 60 s spent paused are left out of elapsed time, so the remark 4 s after resume is
    // stamped 14 rather than 74, and the sample 6 s later is at 20.
    EXPECT_EQ(Events(), (std::vector<std::pair<uint32_t, std::string>>{{14, "after resume"}}));
}

TEST_F(RecordingTest, ArraysGrowWhenFullWithoutLosingEntries) {
    tab.sampleInterval = 1;
    Start();
    for (int i = 1; i <= 200; ++i) {
        // Reading i is 999 + i, so the first, 1000, is the reference, and sample i deviates by (i
        // - 1) / 10 percent: 19.9 for the 200th.
        fake.lamp[0].adReading = static_cast<uint16_t>(999 + i);
        StepAfter(1);
        if (i == 99) {
            EXPECT_EQ(panel.Parts().Recorder().Record().samples.Capacity(), 100u);
        }
        // Capacity grows by 100 as the 100th sample is stored, not on the 101st, and again at the
        // 200th, leaving 300 at the end.
        if (i == 100) {
            EXPECT_EQ(panel.Parts().Recorder().Record().samples.Capacity(), 200u);
        }
    }
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Capacity(), 300u);
    EXPECT_EQ(panel.Parts().Recorder().Record().samples[199].seconds, 200u);
    EXPECT_NEAR(panel.Parts().Recorder().Record().samples[199].deviation, 19.9, 1e-9);

    for (int i = 0; i < 10; ++i) {
        // Storing the tenth event grows the event capacity from 10 to 20; all ten texts remain
        // readable.
        panel.Parts().Recorder().AppendEvent("e" + std::to_string(i), static_cast<uint32_t>(i));
    }
    EXPECT_EQ(panel.Parts().Recorder().Record().events.Count(), 10u);
    EXPECT_EQ(panel.Parts().Recorder().Record().events.Capacity(), 20u);
    EXPECT_STREQ(panel.Parts().Recorder().Record().events[9].text, "e9");
}

TEST_F(RecordingTest, StopTakesAFinalStepAndKeepsTheRecord) {
    const std::string kSteady = "S 100.00%  CV 0.000%  \u0394max 0.00%  drift 0.000%/h";
    Start();
    StepAfter(10);
    clock.Advance(10);
    log.Clear();
    // Stop at 20 s is 10 s after the last sample, so its final step reads 650 and stores a second
    // sample before the buttons are reset.
    panel.Parts().Recording().OnStabilityCommand(2);
    // Two equal readings give steady figures: S 100 %, no spread and no drift.
    EXPECT_EQ(log.Matching({"tab.", "lamp.ReturnADReading"}),
              (Strings{"lamp.ReturnADReading(0,650)",
                       "tab.ShowStabilityFigures(Record 2 in 0:00:10  " + kSteady +
                           "\n1 min 2 in 0:00:10  " + kSteady + ")",
                       "tab.EnableStabilityStart(1)", "tab.EnableStabilityPause(0)",
                       "tab.EnableStabilityStop(0)", "tab.ShowStabilityState(Stopped)"}));
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 2u);

    log.Clear();
    // Stopping a stopped recorder and an unknown command number both leave the log empty.
    panel.Parts().Recording().OnStabilityCommand(2);  // nothing runs
    panel.Parts().Recording().OnStabilityCommand(7);  // not a command
    EXPECT_TRUE(log.Entries().empty()) << log.Dump();
}

TEST_F(RecordingTest, AStepWithoutAnActiveLampStoresNoSampleButItsEvents) {
    SetBothSources(panel, &SourceStatus::shutterOpen, 1);
    Start();
    StepAfter(10);
    fake.lamp[0].active = 0;
    SetBothSources(panel, &SourceStatus::shutterOpen, 0);
    clock.Advance(10);
    log.Clear();
    // Stop's final step finds unit 0 inactive and skips the reading, yet still records the shutter
    // change against the baseline taken at Start, stamped 20.
    panel.Parts().Recorder().Stop();
    EXPECT_FALSE(log.Contains("lamp.ReturnADReading(0,650)"));
    EXPECT_EQ(Samples(), (std::vector<std::pair<uint32_t, double>>{{10, 0.0}}));
    EXPECT_EQ(chart.points.size(), 1u);
    EXPECT_EQ(Events(), (std::vector<std::pair<uint32_t, std::string>>{{20, "Shutter Closed"}}));
}

// Through the poll cycle: a recording under feedback, stopped when the source reports feedback off.
TEST_F(RecordingTest, ThePollCycleSamplesAndStopsWhenFeedbackGoesOff) {
    FakeSource& lamp = fake.lamp[0];
    lamp.statusExt[0] = 1;  // closed-loop feedback on
    lamp.status[3] = 1;     // shutter open
    panel.Parts().Snapshot().SetAxesPending(false);
    Ticks(1);
    Start();
    Ticks(60);
    // Closing the shutter after the 60 ticks yields the event stamped 6 s below.
    lamp.status[3] = 0;
    Ticks(138);  // to 19.9 s: the sample at 10 s is taken on the way
    lamp.adReading = 1020;
    lamp.statusExt[0] = 0;
    log.Clear();
    Ticks(1);  // at 20 s the final step takes its sample

    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(log.Matching({"tab.EnableStability"}),
              (Strings{"tab.EnableStabilityStart(1)", "tab.EnableStabilityPause(0)",
                       "tab.EnableStabilityStop(0)"}));
    // 1020 against the reference 1000 gives the 2 % of the final sample.
    EXPECT_EQ(Samples(), (std::vector<std::pair<uint32_t, double>>{{10, 0.0}, {20, 2.0}}));
    // Feedback going off is logged as an event as well as ending the recording.
    EXPECT_EQ(Events(), (std::vector<std::pair<uint32_t, std::string>>{
                            {6, "Shutter Closed"}, {20, "Closed Loop Feedback Off"}}));
    // The panel ended the recording, and the page says why and when (clock time is UTC here).
    EXPECT_EQ(log.Matching({"tab.ShowStabilityState"}),
              (Strings{"tab.ShowStabilityState(Stopped: closed-loop feedback went off at "
                       "14:00:20)"}));
}

TEST_F(RecordingTest, ARecordWhoseFirstReadingIsZeroIsHeldAndNeverDividesByIt) {
    fake.lamp[0].adReading = 0;
    Start();
    log.Clear();
    StepAfter(10);
    // A first reading of 0 leaves no reference, so the step that took it stores the sample with
    // deviation 0 and stops the recording.
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    // The buttons stay as during the recording; the page says why it ended.
    EXPECT_EQ(log.Matching({"tab."}),
              (Strings{"tab.ShowStabilityState(Stopped: the first reading was 0)",
                       "tab.ShowStabilityFigures(Record 1 in 0:00:00  \u2014\n"
                       "1 min 1 in 0:00:00  \u2014)"}));
    log.Clear();
    EXPECT_EQ(Samples(), (std::vector<std::pair<uint32_t, double>>{{10, 0.0}}));

    // Resume is refused; the page offers a new start instead.
    fake.lamp[0].adReading = 1000;
    // Command 1 on a record with no reference does not resume; it resets the buttons as Stop
    // would.
    panel.Parts().Recording().OnStabilityCommand(1);
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(log.Matching({"tab."}),
              (Strings{"tab.EnableStabilityStart(1)", "tab.EnableStabilityPause(0)",
                       "tab.EnableStabilityStop(0)",
                       "tab.ShowStabilityState(Cannot resume: the first reading was 0)"}));
    StepAfter(10);  // even a step that should not run finds no reference to divide by
    for (const auto& point : chart.points) {
        EXPECT_TRUE(std::isfinite(point.y));
    }
    EXPECT_EQ(panel.Parts().Recorder().Record().samples.Count(), 1u);

    // A new recording measures against its own first reading.
    shell.messageAnswers = {MessageAnswer::No};
    // The held record is unsaved, so Start asks whether to save it first; No starts over without
    // exporting.
    Start();
    StepAfter(10);
    EXPECT_TRUE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(panel.Parts().Recorder().ReferenceReading(), 1000);
}

TEST_F(RecordingTest, SelectingPagesShowsTheChartOnlyWithTheStabilityPage) {
    // Only page 5 shows the strip chart, and pages 0 and 4 hide it. Page 6 touches no window,
    // though it is still stored as the selected page.
    const std::pair<uint8_t, const char*> cases[] = {
        {0, "shell.ShowChild(StripChart,0)"},
        {4, "shell.ShowChild(StripChart,0)"},
        {5, "shell.ShowChild(StripChart,1)"},
        {6, nullptr},
    };
    for (auto [page, expected] : cases) {
        log.Clear();
        panel.OnTabPanelEvent(kPageSelected, page);
        EXPECT_EQ(log.Entries(), expected ? Strings{expected} : Strings{}) << int(page);
        EXPECT_EQ(panel.Parts().Meter().SelectedPage(), page);
    }
}

TEST_F(RecordingTest, RemarksAreStampedWhenEnteredAndKeptWhenTheRecordingStopsMeanwhile) {
    panel.Parts().Recording().OnAnnotationRequested();  // no recording: no dialog
    EXPECT_FALSE(log.Contains("shell.RunModal(EventRemarkEntry)"));

    Start();
    StepAfter(10);
    clock.Advance(3);
    // A cancelled dialog stores nothing.
    shell.QueueDialog<EventRemarkEntry>([](EventRemarkEntry&) { return DialogResult::Cancel; });
    panel.Parts().Recording().OnAnnotationRequested();
    EXPECT_EQ(panel.Parts().Recorder().Record().events.Count(), 0u);

    // The operator takes 11 s to type; a sample is taken and the recording stops meanwhile.
    shell.duringPrompt = [this](const std::string&) {
        clock.Advance(11);
        panel.Parts().Recorder().Stop();
    };
    // 150 typed bytes are cut to 99, and the remark is kept although the recording stopped while
    // the dialog was open; its expected stamp, 20, matches the sample that Stop took at 24 s.
    Remark(std::string(150, 'x'));
    EXPECT_FALSE(panel.Parts().Recorder().Recording());
    EXPECT_EQ(Events(),
              (std::vector<std::pair<uint32_t, std::string>>{{20, std::string(99, 'x')}}));

    shell.duringPrompt = nullptr;
    log.Clear();
    panel.OnStripChartEvent(kAnnotationRequested);  // stopped: no dialog, the page says why
    EXPECT_EQ(log.Entries(),
              (Strings{"tab.ShowStabilityState(Remarks are taken only while recording)"}));
}

TEST_F(RecordingTest, RemarksWithNothingToReadAreNotStored) {
    Start();
    StepAfter(10);
    // Empty and whitespace-only remarks are dropped.
    for (const char* blank : {"", "\n", " \t\r\n "}) {
        Remark(blank);
    }
    Remark(" lens cleaned\n");
    // A remark with readable text is kept byte for byte, its leading space and trailing newline
    // included.
    EXPECT_EQ(Events(), (std::vector<std::pair<uint32_t, std::string>>{{10, " lens cleaned\n"}}));
}

TEST(EventRemarkEntryTest, KeepsAtMost99BytesWithoutSplittingACharacter) {
    EventRemarkEntry dialog;
    EXPECT_TRUE(dialog.description.empty());
    const std::string a98(98, 'a');
    // At most 99 bytes are kept. A two-byte UTF-8 character that would cross the limit is dropped
    // whole rather than cut in half.
    const std::pair<std::string, std::string> cases[] = {
        {"check", "check"},
        {std::string(99, 'y'), std::string(99, 'y')},
        {std::string(100, 'y'), std::string(99, 'y')},
        {a98 + "\xC3\xA9"
               "b",
         a98},  // UTF-8 é across the limit
        {a98 + "\xB5"
               "ab",
         a98 + "\xB5"},  // a Latin-1 byte is one character
    };
    // The same dialog is reused, so each case also shows that TakeDescription replaces the earlier
    // text rather than adding to it.
    for (const auto& [typed, kept] : cases) {
        dialog.TakeDescription(typed);
        EXPECT_EQ(dialog.description, kept) << typed;
    }
}

}  // namespace
}  // namespace varden::testing
