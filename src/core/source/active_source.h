#pragma once

#include "core/app/control_panel.h"

namespace varden {

enum class LightSource { None, Lamp, Led };

// The light source a command goes to, asked afresh for every command: the lamp library first,
// the LED library only when the lamp source is not active.
inline LightSource ActiveSource(ControlPanel& dlg) {
    if (dlg.Lamp().Active()) {
        return LightSource::Lamp;
    }
    if (dlg.Led().Active()) {
        return LightSource::Led;
    }
    return LightSource::None;
}

// The active source, or None after telling the operator why nothing is sent when a source is
// connected but does not answer.
inline LightSource AnsweringSource(ControlPanel& dlg) {
    const LightSource source = ActiveSource(dlg);
    if (source == LightSource::None && (dlg.Lamp().Connected() || dlg.Led().Connected())) {
        dlg.shell.ShowMessage("The light source is not answering; nothing was sent.",
                              "Light Source", MessageButtons::Ok);
    }
    return source;
}

// After a prompt: true when `source` is still the active one; otherwise the operator is told
// that the answer went nowhere.
inline bool StillActiveAfterPrompt(ControlPanel& dlg, LightSource source) {
    if (ActiveSource(dlg) == source) {
        return true;
    }
    dlg.shell.ShowMessage("The light source is no longer connected; nothing was sent.",
                          "Light Source", MessageButtons::Ok);
    return false;
}

// What the poll last read of `source`; the shown source's when there is none.
inline const SourceStatus& StatusOf(ControlPanel& dlg, LightSource source) {
    switch (source) {
        case LightSource::Lamp: return dlg.Lamp().Status();
        case LightSource::Led: return dlg.Led().Status();
        case LightSource::None: break;
    }
    return dlg.FrontStatus();
}

// Calls the same entry of whichever source is active; the two libraries share these entries.
template <typename Command>
void OnActiveSource(ControlPanel& dlg, Command command) {
    switch (AnsweringSource(dlg)) {
        case LightSource::Lamp: command(dlg.lampApi, dlg.Lamp().Device()); break;
        case LightSource::Led: command(dlg.ledApi, dlg.Led().Device()); break;
        case LightSource::None: break;
    }
}

}  // namespace varden
