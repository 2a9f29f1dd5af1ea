#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/drivers/unit_silence.h"
#include "core/source/source_status.h"

namespace varden {

class IrisSettingDialog;
class Clock;

// What the lamp and the LED source share: the unit shown, whether it is connected and answers,
// what its last poll read, the values its events are detected against, and the commands that
// both take. A command goes to the unit shown; whether that unit answers is the caller's to ask.
class LightSourceUnit {
  public:
    virtual ~LightSourceUnit() = default;

    // The unit answers its library.
    virtual bool Active() const = 0;

    // ---- Commands from the button panel ----
    virtual void StepIris(bool up) = 0;
    virtual void SetShutter(bool open) = 0;
    virtual void SetFeedback(bool on) = 0;
    // Puts the unit under computer control, or hands it back to its front panel.
    virtual void LockFrontPanel() = 0;
    virtual void UnlockFrontPanel() = 0;
    // The iris/power dialog opens with what the unit reports now, and what the operator
    // entered is sent in the unit's own terms (power when calibrated, where it takes power).
    virtual void FillIrisSettingDialog(IrisSettingDialog& dialog) = 0;
    virtual void ApplyIrisSettingDialog(const IrisSettingDialog& dialog) = 0;

    // ---- A capture drives the unit through its levels ----
    virtual void ClearCalibration() = 0;
    virtual void BeginCapture() = 0;
    virtual void DriveToLevel(uint8_t level) = 0;
    // Hands the unit back to its front panel at its lowest level.
    virtual void EndCapture() = 0;

    // At shutdown: the unit goes back to its front panel.
    virtual void HandBack(Clock& clock) = 0;

    uint16_t Device() const { return device_; }
    uint16_t CountSeen() const { return countSeen_; }
    // From the discovery that found the unit until one no longer finds it; a connected unit can
    // still be silent for a while.
    bool Connected() const { return connected_; }
    const SourceStatus& Status() const { return status_; }
    // What the unit says of itself, read once as it is connected; empty where it says nothing
    // (the LED source reports no software version).
    const std::string& Serial() const { return serial_; }
    const std::string& SoftwareVersion() const { return version_; }
    // Let a test put the unit into a state without scripting discovery and polls.
    SourceStatus& StatusForTesting() { return status_; }
    void UseUnitForTesting(uint16_t unit) { device_ = unit; }

    // A library just bound: unit 0, no device counted yet.
    void ResetSelection() {
        device_ = 0;
        countSeen_ = 0;
    }
    // A tick with an answer: true when the unit had been shown as not answering.
    bool AnswersAgain() { return silence_.Answered(); }
    // A tick without one: true on the tick the unit turns into not answering.
    bool FellSilent() { return silence_.Silent(); }
    // Connected but silent for a second or more.
    bool NotAnswering() const { return silence_.NotAnswering(); }

    // The state now is what later changes are measured against: it yields no events.
    void TakeBaseline() { previous_ = status_; }
    const SourceStatus& Baseline() const { return previous_; }
    // The named events of the changes since the last detection, in the record's order.
    // `neitherCounted` asks both source drivers whether they count no device at all.
    std::vector<std::string> DetectEvents(const std::function<bool()>& neitherCounted);

  protected:
    void Connect(uint16_t unit) {
        device_ = unit;
        connected_ = true;
        silence_.Reset();
    }
    // A number as the driver reported it, empty when the call failed.
    template <typename Ask>
    static std::string Reported(Ask ask) {
        unsigned short value = 0;
        return ask(&value) == 1 ? std::to_string(value) : std::string();
    }
    void NoteIdentity(std::string serial, std::string version) {
        serial_ = std::move(serial);
        version_ = std::move(version);
    }
    void Lose() {
        connected_ = false;
        silence_.Reset();
    }
    // The end of a discovery: the count is noted, and a unit shown that no longer answers is
    // let go. True while one is shown.
    bool EndDiscovery(uint16_t count, bool stillActive) {
        countSeen_ = count;
        if (!stillActive) {
            Lose();
        }
        return stillActive;
    }
    // The status values and the extended ones, read alike from either library; a unit that
    // reports itself unidentified is identified.
    template <typename Api>
    void ReadStatusFlags(const Api& api) {
        SourceStatus& s = status_;
        api.GetUnitStatus(device_, &s.frontPanelLocked, &s.lampOn, &s.unitStatus3, &s.shutterOpen,
                          &s.unitStatus5, &s.unitStatus6);
        api.GetUnitStatusext(device_, &s.feedbackOn, &s.unitStatusExt2, &s.lightGuideIn,
                             &s.unitStatusExt4);
        if (s.unitStatusExt4 == 0) {
            api.SendIdentify(device_);
        }
    }

    SourceStatus status_;

  private:
    uint16_t device_ = 0;
    uint16_t countSeen_ = 0;
    bool connected_ = false;
    UnitSilence silence_;
    SourceStatus previous_;
    std::string serial_;
    std::string version_;
};

}  // namespace varden
