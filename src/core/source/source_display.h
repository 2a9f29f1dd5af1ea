#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/controls/source_button_panel.h"
#include "core/platform/shell.h"
#include "core/source/pane_text_cache.h"
#include "core/source/source_status.h"

namespace varden {

// The light source's face: the button panel and the four status-bar panes. Only the source
// that commands go to is shown on it.
class SourceDisplay {
  public:
    enum Pane : int { kCalibrationPane = 0, kHoursPane = 1, kPowerPane = 2, kPercentPane = 3 };

    SourceDisplay(Shell& shell, SourceButtonPanel& buttons) : shell_(shell), buttons_(buttons) {}

    SourceButtonPanel& Buttons() { return buttons_; }
    void SetPane(int pane, const std::string& text) { shell_.SetStatusPaneText(pane, text); }
    // The pane's text for a value, formatted again only when the value changed.
    void SetPaneCalibration(uint8_t hours);
    void SetPaneHours(uint16_t hours);
    void SetPanePercent(uint16_t percent);
    void SetPaneOutputPower(uint16_t factor, uint16_t raw);

    // The status flags just read, on the button panel.
    void ShowIndicators(const SourceStatus& status);
    // Every indicator greyed.
    void ShowNoSourceIndicators();
    // Empties the panes: what they showed belonged to a source that has gone or fell silent.
    void ClearPanes();

  private:
    Shell& shell_;
    SourceButtonPanel& buttons_;
    std::array<PaneTextCache, 4> paneTexts_{};
};

}  // namespace varden
