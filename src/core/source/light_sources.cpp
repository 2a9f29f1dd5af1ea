// Which light source a command goes to.
#include "core/source/light_sources.h"

namespace varden {

namespace {

// The caption of both notices below.
constexpr const char* kCaption = "Light Source";

}  // namespace

// The lamp is asked first, so it wins when both libraries answer; nothing is cached, each call
// asks the libraries anew.
LightSource LightSources::Active() const {
    if (lamp_.Active()) {
        return LightSource::Lamp;
    }
    if (led_.Active()) {
        return LightSource::Led;
    }
    return LightSource::None;
}

LightSourceUnit* LightSources::Unit(LightSource source) {
    switch (source) {
        case LightSource::Lamp: return &lamp_;
        case LightSource::Led: return &led_;
        case LightSource::None: break;
    }
    return nullptr;
}

// The notice appears only when no source answers while at least one is still connected; with
// nothing connected, None comes back silently.
LightSource LightSources::Answering() {
    const LightSource source = Active();
    if (source == LightSource::None && (lamp_.Connected() || led_.Connected())) {
        shell_.ShowMessage("The light source is not answering; nothing was sent.", kCaption,
                           MessageButtons::Ok);
    }
    return source;
}

// Active() is asked again after the prompt, so a source that fell silent, or was overtaken by the
// lamp, makes this false.
bool LightSources::StillActiveAfterPrompt(LightSource source) {
    if (Active() == source) {
        return true;
    }
    shell_.ShowMessage("The light source is no longer connected; nothing was sent.", kCaption,
                       MessageButtons::Ok);
    return false;
}

// For None this falls back to Front(), the lamp or the LED unit, so a status is always returned.
const SourceStatus& LightSources::StatusOf(LightSource source) {
    const LightSourceUnit* unit = Unit(source);
    return unit != nullptr ? unit->Status() : Front().Status();
}

}  // namespace varden
