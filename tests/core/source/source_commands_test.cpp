/*
 * Drives button-panel events through the fixture's panel against fake lamp and LED drivers and
 * compares the exact driver and shell calls that end up in the log. Table-driven cases choose
 * which sources are attached, the feedback flag and any queued answer to a question. The
 * iris-setting tests queue a dialog handler that records what the dialog was filled with and
 * returns edited values. A duringPrompt hook changes feedback and calibration, or removes a
 * source, while a prompt is open. Before each case the fake units are cleared and the chosen
 * sources attached again, so no case inherits another's state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/source/iris_setting_dialog.h"
#include "support/controller_fixture.h"

namespace varden::testing {
namespace {

using Calls = std::vector<std::string>;

// Which sources answer DeviceActive. The lamp is unit 2 and the LED unit 3, so a command sent
// to the wrong source or with the wrong device number shows in the log.
enum class Attached { None, Lamp, Led, Both };

class SourceCommandsTest : public ControllerFixture {
  protected:
    // Only the requested fakes are attached, but both units are always bound to 2 and 3, so a
    // source that is not attached is still asked DeviceActive under its own number and shows in
    // kAskBoth.
    void Attach(Attached attached) {
        if (attached == Attached::Lamp || attached == Attached::Both) {
            fake.lamp.Attach(2);
        }
        if (attached == Attached::Led || attached == Attached::Both) {
            fake.led.Attach(3);
        }
        panel.Parts().Lamp().UseUnitForTesting(2);
        panel.Parts().Led().UseUnitForTesting(3);
        // The drivers are installed again after each binding.
        InstallDrivers();
    }
};

// argument is the byte passed with the event, feedbackOn is set on both sources, answer is queued
// only for cases that ask a question, and expected is the whole log.
struct ButtonCase {
    const char* name;
    Attached attached;
    int event;
    uint8_t argument;
    bool feedbackOn;
    std::optional<MessageAnswer> answer;
    Calls expected;
};

// A lamp that answers is the only source asked; a silent lamp is followed by the LED question,
// lamp first.
const Calls kAskLamp{"lamp.DeviceActive(2)"};
const Calls kAskBoth{"lamp.DeviceActive(2)", "led.DeviceActive(3)"};

// calls is taken by value, so appending never changes the shared constants passed in.
Calls Then(Calls calls, const Calls& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
}

const std::string kLampOffQuestion =
    "shell.ShowMessage(Do you want to turn off the lamp?|Lamp Off Confirmation)";

// Reading the table: after a Yes the lamp is asked DeviceActive again before TurnLampOff. Iris
// steps under feedback log nothing at all, not even a DeviceActive question. The shutter opens for
// any nonzero argument, 7 included. Alarm clear goes to the lamp library on unit 2 without a
// DeviceActive question, even when only the LED is attached. The lamp-switch event sends nothing
// to an LED-only setup. The four ignored event numbers log nothing.
const ButtonCase kButtonCases[] = {
    // Lamp switch: lamp source only, switching off asks first.
    {"LampOn",
     Attached::Lamp,
     kLampSwitchRequested,
     1,
     false,
     {},
     Then(kAskLamp, {"lamp.TurnLampOn(2)"})},
    {"LampOffYes", Attached::Lamp, kLampSwitchRequested, 0, false, MessageAnswer::Yes,
     Then(kAskLamp,
          {kLampOffQuestion, "shell.Answer(Yes)", "lamp.DeviceActive(2)", "lamp.TurnLampOff(2)"})},
    {"LampOffNo", Attached::Lamp, kLampSwitchRequested, 0, false, MessageAnswer::No,
     Then(kAskLamp, {kLampOffQuestion, "shell.Answer(No)"})},
    {"LampOffOnLed", Attached::Led, kLampSwitchRequested, 0, false, {}, kAskBoth},
    {"LampOnOnLed", Attached::Led, kLampSwitchRequested, 1, false, {}, kAskBoth},
    // Iris steps: blocked by feedback before any question.
    {"StepUpLamp",
     Attached::Lamp,
     kIrisStepUpRequested,
     0,
     false,
     {},
     Then(kAskLamp, {"lamp.IncrementIrisSetting(2)"})},
    {"StepUpLed",
     Attached::Led,
     kIrisStepUpRequested,
     0,
     false,
     {},
     Then(kAskBoth, {"led.IncrementIrisSetting(3)"})},
    {"StepUpNone", Attached::None, kIrisStepUpRequested, 0, false, {}, kAskBoth},
    {"StepUpFeedback", Attached::Lamp, kIrisStepUpRequested, 0, true, {}, {}},
    {"StepDownLamp",
     Attached::Lamp,
     kIrisStepDownRequested,
     0,
     false,
     {},
     Then(kAskLamp, {"lamp.DecrementIrisSetting(2)"})},
    {"StepDownLed",
     Attached::Led,
     kIrisStepDownRequested,
     0,
     false,
     {},
     Then(kAskBoth, {"led.DecrementIrisSetting(3)"})},
    {"StepDownFeedback", Attached::Led, kIrisStepDownRequested, 0, true, {}, {}},
    // Shutter.
    {"ShutterOpenLamp",
     Attached::Lamp,
     kShutterSwitchRequested,
     7,
     false,
     {},
     Then(kAskLamp, {"lamp.OpenShutter(2)"})},
    {"ShutterCloseLed",
     Attached::Led,
     kShutterSwitchRequested,
     0,
     false,
     {},
     Then(kAskBoth, {"led.CloseShutter(3)"})},
    {"ShutterNone", Attached::None, kShutterSwitchRequested, 1, false, {}, kAskBoth},
    // Feedback: to the active source; with none, nothing is sent.
    {"FeedbackOnLamp",
     Attached::Lamp,
     kFeedbackSwitchRequested,
     1,
     false,
     {},
     Then(kAskLamp, {"lamp.TurnCLFOn(2)"})},
    {"FeedbackOffLed",
     Attached::Led,
     kFeedbackSwitchRequested,
     0,
     true,
     {},
     Then(kAskBoth, {"led.TurnCLFOff(3)"})},
    {"FeedbackOnNone", Attached::None, kFeedbackSwitchRequested, 1, false, {}, kAskBoth},
    // The switch sends the opposite of the source's own flag, whatever the panel showed: an LED
    // source under feedback is switched off even when the panel asked for "on".
    {"FeedbackOffLedWhateverThePanelShowed",
     Attached::Led,
     kFeedbackSwitchRequested,
     1,
     true,
     {},
     Then(kAskBoth, {"led.TurnCLFOff(3)"})},
    {"FeedbackOnLampWhateverThePanelShowed",
     Attached::Lamp,
     kFeedbackSwitchRequested,
     0,
     false,
     {},
     Then(kAskLamp, {"lamp.TurnCLFOn(2)"})},
    // Front-panel lock sequences.
    {"LockLamp",
     Attached::Lamp,
     kPanelLockRequested,
     1,
     false,
     {},
     Then(kAskLamp,
          {"lamp.SendConnect(2)", "lamp.EnablePCShutterControl(2)", "lamp.LockFrontPanel(2)"})},
    {"UnlockLamp",
     Attached::Lamp,
     kPanelLockRequested,
     0,
     false,
     {},
     Then(kAskLamp,
          {"lamp.UnlockFrontPanel(2)", "lamp.DisableShutterControl(2)", "lamp.SendDisConnect(2)"})},
    {"LockLed",
     Attached::Led,
     kPanelLockRequested,
     1,
     false,
     {},
     Then(kAskBoth,
          {"led.SendConnect(3)", "led.EnablePCShutterControl(3)", "led.LockFrontPanel(3)"})},
    {"UnlockLedKeepsConnection",
     Attached::Led,
     kPanelLockRequested,
     0,
     false,
     {},
     Then(kAskBoth, {"led.UnlockFrontPanel(3)", "led.DisableShutterControl(3)"})},
    {"LockNone", Attached::None, kPanelLockRequested, 1, false, {}, kAskBoth},
    // Alarm clear: always the lamp library, unasked.
    {"AlarmLamp", Attached::Lamp, kAlarmClearRequested, 0, false, {}, {"lamp.ClearAlarm(2)"}},
    {"AlarmLedOnly", Attached::Led, kAlarmClearRequested, 0, false, {}, {"lamp.ClearAlarm(2)"}},
    // Both sources active: the lamp source takes every command.
    {"BothStepUp",
     Attached::Both,
     kIrisStepUpRequested,
     0,
     false,
     {},
     Then(kAskLamp, {"lamp.IncrementIrisSetting(2)"})},
    {"BothShutter",
     Attached::Both,
     kShutterSwitchRequested,
     0,
     false,
     {},
     Then(kAskLamp, {"lamp.CloseShutter(2)"})},
    {"BothUnlock",
     Attached::Both,
     kPanelLockRequested,
     0,
     false,
     {},
     Then(kAskLamp,
          {"lamp.UnlockFrontPanel(2)", "lamp.DisableShutterControl(2)", "lamp.SendDisConnect(2)"})},
    // Unused event numbers.
    {"Event106", Attached::Both, kIgnoredButtonEvent106, 1, false, {}, {}},
    {"Event109", Attached::Both, kIgnoredButtonEvent109, 1, false, {}, {}},
    {"Event110", Attached::Both, kIgnoredButtonEvent110, 1, false, {}, {}},
    {"Event111", Attached::Both, kIgnoredButtonEvent111, 1, false, {}, {}},
};

// With both sources the switch goes to the lamp and follows the lamp's own flag, whatever the
// LED source reports.
TEST_F(SourceCommandsTest, FeedbackSwitchFollowsTheFlagOfTheSourceItAddresses) {
    // The lamp flag 1 gives TurnCLFOff although the argument is 1, and the flag 0 gives TurnCLFOn
    // although the argument is 0. The argument and the LED's flag have no effect.
    Attach(Attached::Both);
    panel.Parts().Lamp().StatusForTesting().feedbackOn = 1;
    panel.Parts().Led().StatusForTesting().feedbackOn = 0;
    panel.OnButtonPanelEvent(kFeedbackSwitchRequested, 1);
    EXPECT_EQ(log.Entries(), Then(kAskLamp, {"lamp.TurnCLFOff(2)"}));
    log.Clear();
    panel.Parts().Lamp().StatusForTesting().feedbackOn = 0;
    panel.Parts().Led().StatusForTesting().feedbackOn = 1;
    panel.OnButtonPanelEvent(kFeedbackSwitchRequested, 0);
    EXPECT_EQ(log.Entries(), Then(kAskLamp, {"lamp.TurnCLFOn(2)"}));
}

TEST_F(SourceCommandsTest, ButtonEventsReachTheActiveSource) {
    for (const ButtonCase& c : kButtonCases) {
        SCOPED_TRACE(c.name);
        // Clearing the fake units drops whatever the previous case attached before Attach builds
        // this case's set.
        fake.lamp.units.clear();
        fake.led.units.clear();
        Attach(c.attached);
        SetBothSources(panel, &SourceStatus::feedbackOn, c.feedbackOn);
        if (c.answer) {
            shell.messageAnswers.push_back(*c.answer);
        }
        panel.OnButtonPanelEvent(c.event, c.argument);
        EXPECT_EQ(log.Entries(), c.expected) << log.Dump();
        // Each queued answer must be used, so a case expected to ask a question fails if the
        // question never comes.
        EXPECT_TRUE(shell.messageAnswers.empty());
    }
}

// ---- Iris or power setting (event 113) ----

TEST_F(SourceCommandsTest, IrisSettingOnLampReadsTheSourceAndSendsThePower) {
    FakeSource& lamp = fake.lamp.Attach(2);
    lamp.percent = 40;
    lamp.outputPower = 12345;
    lamp.calibrationHours = 9;
    Attach(Attached::Lamp);
    // The powerFactor of 1000 set on the status reaches the lamp's dialog unchanged. The LED test
    // below sets 10000 and sees 100.
    SetBothSources(panel, &SourceStatus::powerFactor, 1000);
    SetBothSources(panel, &SourceStatus::calibrationHours, 9);
    IrisSettingDialog seen;
    shell.QueueDialog<IrisSettingDialog>([&seen](IrisSettingDialog& d) {
        seen = d;
        // The lamp is calibrated (9 hours), so only the edited power, 777, is sent; the edited
        // percentage 55 is never sent.
        d.power = 777;
        d.percentage = 55;
        return DialogResult::Ok;
    });

    panel.OnButtonPanelEvent(kIrisSettingRequested, 0);

    // The level, power and calibration time are read before the dialog opens, and DeviceActive is
    // asked again after OK before anything is sent.
    EXPECT_EQ(log.Entries(),
              (Calls{"lamp.DeviceActive(2)", "lamp.GetPercentageLevel(2)", "lamp.GetOutputPower(2)",
                     "lamp.GetCalibrationTime(2)", "shell.RunModal(IrisSettingDialog)",
                     "shell.Answer(Ok)", "lamp.DeviceActive(2)", "lamp.SetOutputPower(2,777)"}));
    EXPECT_EQ(seen.percentage, 40);
    EXPECT_EQ(seen.power, 12345);
    EXPECT_EQ(seen.calibrationHours, 9);
    EXPECT_EQ(seen.powerFactor, 1000);
    EXPECT_TRUE(seen.powerKnown);
}

// For the LED no output power is read, powerKnown stays false, and the dialog gets 100 as its
// factor whatever the status holds.
TEST_F(SourceCommandsTest, IrisSettingOnLedReadsNoPowerAndUsesFactor100) {
    FakeSource& led = fake.led.Attach(3);
    led.percent = 25;
    led.calibrationHours = 4;
    Attach(Attached::Led);
    SetBothSources(panel, &SourceStatus::powerFactor, 10000);
    IrisSettingDialog seen;
    shell.QueueDialog<IrisSettingDialog>([&seen](IrisSettingDialog& d) {
        seen = d;
        d.percentage = 60;
        return DialogResult::Ok;
    });

    panel.OnButtonPanelEvent(kIrisSettingRequested, 0);

    EXPECT_EQ(
        log.Entries(),
        (Calls{"lamp.DeviceActive(2)", "led.DeviceActive(3)", "led.GetPercentageLevel(3)",
               "led.GetCalibrationTime(3)", "shell.RunModal(IrisSettingDialog)", "shell.Answer(Ok)",
               "lamp.DeviceActive(2)", "led.DeviceActive(3)", "led.SetPercentageLevel(3,60)"}));
    EXPECT_EQ(seen.percentage, 25);
    EXPECT_EQ(seen.calibrationHours, 4);
    EXPECT_EQ(seen.powerFactor, 100);
    EXPECT_FALSE(seen.powerKnown);
}

TEST_F(SourceCommandsTest, IrisSettingSendsNothingForARefusedEntry) {
    fake.lamp.Attach(2);
    Attach(Attached::Lamp);
    SetBothSources(panel, &SourceStatus::powerFactor, 10000);
    SetBothSources(panel, &SourceStatus::calibrationHours, 9);
    shell.QueueDialog<IrisSettingDialog>([](IrisSettingDialog& d) {
        // The text "70" is given to TakePower while the factor is 10000; the log must then end at
        // the answer, with no DeviceActive question and nothing sent after OK.
        d.TakePower("70");
        return DialogResult::Ok;
    });

    panel.OnButtonPanelEvent(kIrisSettingRequested, 0);

    EXPECT_EQ(log.Entries().back(), "shell.Answer(Ok)") << log.Dump();
}

TEST_F(SourceCommandsTest, IrisSettingWithNoSourceShowsNoDialog) {
    Attach(Attached::None);
    panel.OnButtonPanelEvent(kIrisSettingRequested, 0);
    // With no source answering, the two questions are all that is logged and no dialog is run.
    EXPECT_EQ(log.Entries(), kAskBoth);
}

// What OK sends is decided by feedback and calibration as the poll cycle leaves them when the
// dialog closes, on the source chosen before it opened.
struct SettingCase {
    const char* name;
    Attached attached;
    // The Before values are set before the event, and the During values are applied by
    // duringPrompt while the dialog is open.
    int32_t feedbackBefore;
    int32_t feedbackDuring;
    uint8_t hoursBefore;
    uint8_t hoursDuring;
    DialogResult result;
    Calls sent;
};

// The values at close decide: a calibrated lamp gets the power 321, an uncalibrated one the
// percentage 33, and feedback on at close sends nothing. A calibrated LED gets nothing, and with
// both sources attached the lamp is addressed.
const SettingCase kSettingCases[] = {
    {"CalibratedLamp",
     Attached::Lamp,
     0,
     0,
     5,
     5,
     DialogResult::Ok,
     {"lamp.SetOutputPower(2,321)"}},
    {"UncalibratedLamp",
     Attached::Lamp,
     0,
     0,
     0,
     0,
     DialogResult::Ok,
     {"lamp.SetPercentageLevel(2,33)"}},
    {"LampCalibratedWhileOpen",
     Attached::Lamp,
     0,
     0,
     0,
     5,
     DialogResult::Ok,
     {"lamp.SetOutputPower(2,321)"}},
    {"LampCalibrationLostWhileOpen",
     Attached::Lamp,
     0,
     0,
     5,
     0,
     DialogResult::Ok,
     {"lamp.SetPercentageLevel(2,33)"}},
    {"Cancelled", Attached::Lamp, 0, 0, 0, 0, DialogResult::Cancel, {}},
    {"FeedbackOnThroughout", Attached::Lamp, 1, 1, 0, 0, DialogResult::Ok, {}},
    {"FeedbackSwitchedOnWhileOpen", Attached::Lamp, 0, 1, 5, 5, DialogResult::Ok, {}},
    {"FeedbackSwitchedOffWhileOpen",
     Attached::Lamp,
     1,
     0,
     0,
     0,
     DialogResult::Ok,
     {"lamp.SetPercentageLevel(2,33)"}},
    {"UncalibratedLed",
     Attached::Led,
     0,
     0,
     0,
     0,
     DialogResult::Ok,
     {"led.SetPercentageLevel(3,33)"}},
    {"CalibratedLedTakesNothing", Attached::Led, 0, 0, 3, 3, DialogResult::Ok, {}},
    {"LedFeedbackWhileOpen", Attached::Led, 0, 1, 0, 0, DialogResult::Ok, {}},
    {"BothGoToLamp",
     Attached::Both,
     0,
     0,
     0,
     0,
     DialogResult::Ok,
     {"lamp.SetPercentageLevel(2,33)"}},
};

TEST_F(SourceCommandsTest, IrisSettingSendsByStateAtClose) {
    for (const SettingCase& c : kSettingCases) {
        SCOPED_TRACE(c.name);
        fake.lamp.units.clear();
        fake.led.units.clear();
        Attach(c.attached);
        SetBothSources(panel, &SourceStatus::feedbackOn, c.feedbackBefore);
        SetBothSources(panel, &SourceStatus::calibrationHours, c.hoursBefore);
        // The hook runs while the dialog is open, so these values replace the Before values before
        // OK is handled.
        shell.duringPrompt = [&](const std::string&) {
            SetBothSources(panel, &SourceStatus::feedbackOn, c.feedbackDuring);
            SetBothSources(panel, &SourceStatus::calibrationHours, c.hoursDuring);
        };
        // The result is copied so the queued handler holds its own value.
        const DialogResult result = c.result;
        shell.QueueDialog<IrisSettingDialog>([result](IrisSettingDialog& d) {
            d.percentage = 33;
            d.power = 321;
            return result;
        });

        panel.OnButtonPanelEvent(kIrisSettingRequested, 0);

        const auto& entries = log.Entries();
        // rfind with position 0 is a prefix test and finds the first shell answer.
        auto answer = std::find_if(entries.begin(), entries.end(), [](const std::string& e) {
            return e.rfind("shell.Answer", 0) == 0;
        });
        // ASSERT ends the whole test, not just this case, when no answer was logged.
        ASSERT_NE(answer, entries.end()) << log.Dump();
        Calls sent;
        // Whatever follows the answer, minus the repeated DeviceActive questions, is what OK
        // actually sent.
        std::copy_if(answer + 1, entries.end(), std::back_inserter(sent), [](const std::string& e) {
            return e.find("DeviceActive") == std::string::npos;
        });
        EXPECT_EQ(sent, c.sent) << log.Dump();
    }
}

// A source that leaves while its prompt is open is told to the operator; nothing is sent to
// it or to whichever source is left.
TEST_F(SourceCommandsTest, AnAnswerGivenAfterTheSourceLeftSendsNothingAndSaysSo) {
    const std::string kGone =
        "shell.ShowMessage(The light source is no longer connected; nothing was sent.|Light "
        "Source)";
    struct Case {
        const char* name;
        Attached attached;
        int event;
        uint8_t argument;
    };
    const Case cases[] = {
        {"lamp off", Attached::Lamp, kLampSwitchRequested, 0},
        {"iris setting on the lamp", Attached::Lamp, kIrisSettingRequested, 0},
        {"iris setting on the LED", Attached::Led, kIrisSettingRequested, 0},
        {"iris setting on the lamp with an LED beside it", Attached::Both, kIrisSettingRequested,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.lamp.units.clear();
        fake.led.units.clear();
        Attach(c.attached);
        SetBothSources(panel, &SourceStatus::feedbackOn, 0);
        SetBothSources(panel, &SourceStatus::calibrationHours, 0);
        // With both sources attached the lamp is the addressed source, so only an LED-only setup
        // has the LED removed.
        const bool lampAsked = c.attached != Attached::Led;
        shell.messageAnswers = {MessageAnswer::Yes};
        if (c.event == kIrisSettingRequested) {
            shell.QueueDialog<IrisSettingDialog>([](IrisSettingDialog& d) {
                d.percentage = 33;
                return DialogResult::Ok;
            });
        }
        // The hook removes the addressed source while the first prompt is open and then clears
        // itself, so it runs on that prompt only.
        shell.duringPrompt = [&](const std::string&) {
            (lampAsked ? fake.lamp : fake.led).units.clear();
            shell.duringPrompt = nullptr;
        };

        panel.OnButtonPanelEvent(c.event, c.argument);

        EXPECT_TRUE(log.Contains(kGone)) << log.Dump();
        // Matching by prefix catches any Set or Turn call to either library, so nothing may be
        // sent to the source that left or to the one still attached.
        EXPECT_EQ(log.Matching({"lamp.Set", "lamp.Turn", "led.Set", "led.Turn"}), Calls{})
            << log.Dump();
        // An answer left unused is cleared so it cannot carry into the next case.
        shell.messageAnswers.clear();
        log.Clear();
    }
}

}  // namespace
}  // namespace varden::testing
