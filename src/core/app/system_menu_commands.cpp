// The About box, the light-source properties and the quality report, reached from the menus.
#include "core/app/about_box.h"
#include "core/app/control_panel.h"
#include "core/app/quality_report_gathering.h"
#include "core/source/light_source_information.h"

namespace varden {

void ControlPanel::ShowAboutBox() {
    AboutBox about;
    shell_.RunModal(about);
}

void ControlPanel::ShowLightSourceProperties() {
    // The properties are the lamp source's; without one there is nothing to show.
    LightSourceInformation properties;
    if (!parts_.Drivers().LampBound() || !parts_.Lamp().ReadInformation(properties.record)) {
        shell_.ShowMessage("No lamp source is connected; there are no properties to show.",
                           "Light Source Properties", MessageButtons::Ok);
        return;
    }
    shell_.RunModal(properties);
}

void ControlPanel::OpenQualityReport() {
    if (!QualityReportAvailable(parts_)) {
        return;
    }
    shell_.ShowQualityReport(GatherQualityReport(parts_, clock_, tabPanel_));
}

}  // namespace varden
