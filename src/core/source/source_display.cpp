// The light source's indicators and status-bar panes.
#include "core/source/source_display.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "core/source/output_power_text.h"

namespace varden {

namespace {

// ShowNoSourceIndicators gives this to every indicator. It lies outside the 0 to 2 that LampState
// yields, so it cannot be taken for a lamp state.
constexpr uint8_t kNoSource = 4;

template <typename... Args>
void Format(std::string& text, const char* format, Args... args) {
    char buffer[48];
    // A negative return from an encoding error leaves the text empty.
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    text.assign(buffer, static_cast<std::size_t>(std::max(length, 0)));
}

void FormatCalibration(uint32_t hours, std::string& text) {
    // 1 gives "1 hour remaining" and 3 gives "3 hours remaining". The value comes widened from a
    // uint8_t, so it always fits an int.
    Format(text, hours == 1 ? "%d hour remaining" : "%d hours remaining", static_cast<int>(hours));
}
void FormatHours(uint32_t hours, std::string& text) {
    Format(text, hours == 1 ? "%d hr" : "%d hrs", static_cast<int>(hours));
}
void FormatPercent(uint32_t percent, std::string& text) {
    Format(text, "%d%%", static_cast<int>(percent));
}
void FormatOutputPower(uint32_t factorAndRaw, std::string& text) {
    // Unpacks the key that SetPaneOutputPower builds: the low half is the raw value and the high
    // half is the factor.
    text = OutputPowerPaneText(static_cast<uint16_t>(factorAndRaw & 0xFFFF),
                               static_cast<uint16_t>(factorAndRaw >> 16));
}

// The lamp indicator is dark while status value 5 is 0; otherwise it shows off or on.
uint8_t LampState(const SourceStatus& status) {
    if (status.unitStatus5 == 0) {
        return 0;
    }
    return status.lampOn == 0 ? 1 : 2;
}

}  // namespace

void SourceDisplay::SetPaneCalibration(uint8_t hours) {
    SetPane(kCalibrationPane, paneTexts_[kCalibrationPane].For(hours, FormatCalibration));
}

void SourceDisplay::SetPaneHours(uint16_t hours) {
    SetPane(kHoursPane, paneTexts_[kHoursPane].For(hours, FormatHours));
}

void SourceDisplay::SetPanePercent(uint16_t percent) {
    SetPane(kPercentPane, paneTexts_[kPercentPane].For(percent, FormatPercent));
}

void SourceDisplay::SetPaneOutputPower(uint16_t factor, uint16_t raw) {
    // Both halves go in one key so the cache formats again when either changes; factor 2 and raw
    // 500 give 0x000201F4.
    const uint32_t factorAndRaw = (uint32_t{factor} << 16) | raw;
    SetPane(kPowerPane, paneTexts_[kPowerPane].For(factorAndRaw, FormatOutputPower));
}

// The LED source's feedback is shown as the lamp's is: left out, its switch would go on showing
// "no source" from the connection.
void SourceDisplay::ShowIndicators(const SourceStatus& status) {
    buttons_.SetLampState(LampState(status));
    // Each flag is narrowed straight to an indicator state, so the panel shows the polled value
    // itself rather than a mapped one.
    buttons_.SetUnitStatus6State(static_cast<uint8_t>(status.unitStatus6));
    buttons_.SetLightGuideState(static_cast<uint8_t>(status.lightGuideIn));
    buttons_.SetShutterState(static_cast<uint8_t>(status.shutterOpen));
    buttons_.SetFeedbackState(static_cast<uint8_t>(status.feedbackOn));
    buttons_.SetLockState(static_cast<uint8_t>(status.frontPanelLocked));
}

// In the order the panel has always been told.
void SourceDisplay::ShowNoSourceIndicators() {
    buttons_.SetUnitStatus6State(kNoSource);
    buttons_.SetCalibrationState(kNoSource);
    buttons_.SetFeedbackState(kNoSource);
    buttons_.SetHoursLevel(kNoSource);
    buttons_.SetLampState(kNoSource);
    buttons_.SetLightGuideState(kNoSource);
    buttons_.SetLockState(kNoSource);
    buttons_.SetShutterState(kNoSource);
    buttons_.SetTemperatureLevel(kNoSource);
}

void SourceDisplay::ClearPanes() {
    for (int pane = 0; pane < static_cast<int>(paneTexts_.size()); ++pane) {
        // A fresh cache makes the next SetPane call format and send again, even when the value
        // equals the one shown before clearing.
        paneTexts_[static_cast<std::size_t>(pane)] = PaneTextCache{};
        SetPane(pane, "");
    }
}

}  // namespace varden
