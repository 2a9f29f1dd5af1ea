#pragma once

#include <cstdint>
#include <functional>

#include "core/platform/shell.h"
#include "core/source/light_sources.h"

namespace varden {

// The light-source button panel's commands. The lamp source is asked first and wins when both
// sources are active; the commands keep no state and leave the display to the next poll ticks.
class SourceButtons {
  public:
    // `captureRunning` tells whether a power snapshot capture runs; `stopCapture` ends it.
    SourceButtons(Shell& shell, LightSources& sources, std::function<bool()> captureRunning,
                  std::function<void()> stopCapture);

    // One event of the button panel, with its argument.
    void OnButtonPanelEvent(int event, uint8_t argument);

  private:
    void OnLampSwitchRequested(uint8_t on);
    void OnIrisStepRequested(bool up);
    void OnShutterSwitchRequested(uint8_t open);
    void OnFeedbackSwitchRequested();
    void OnPanelLockRequested(uint8_t lock);
    void OnAlarmClearRequested();
    void OnIrisSettingRequested();

    Shell& shell_;
    LightSources& sources_;
    std::function<bool()> captureRunning_;
    std::function<void()> stopCapture_;
};

}  // namespace varden
