// The About box and the light-source properties, reached from the menus.
#include "core/app/about_box.h"
#include "core/app/control_panel.h"
#include "core/source/light_source_information.h"

namespace varden {

void ControlPanel::ShowAboutBox() {
    AboutBox about;
    shell.RunModal(about);
}

void ControlPanel::ShowLightSourceProperties() {
    // The properties are the lamp source's; without one there is nothing to show.
    LightSourceInformation properties;
    if (!drivers_.LampBound() || !Lamp().ReadInformation(properties.record)) {
        shell.ShowMessage("No lamp source is connected; there are no properties to show.",
                          "Light Source Properties", MessageButtons::Ok);
        return;
    }
    shell.RunModal(properties);
}

}  // namespace varden
