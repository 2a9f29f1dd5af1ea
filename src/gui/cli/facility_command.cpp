/*
 * Builds the facility options from the command-line request and the profile's saved settings, then
 * runs sync or history on the measurement store, with stdout and stderr as its streams.
 */
#include "gui/cli/facility_command.h"

#include <cstdio>

#include "core/platform/system_clock.h"
#include "facility/facility_commands.h"
#include "gui/facility/facility_profile.h"
#include "gui/qsettings_profile_store.h"
#include "gui/store_location.h"

namespace varden {

int RunFacilityCommand(const FacilityRequest& request) {
    QSettingsProfileStore profile;
    const FacilitySettings saved = ReadFacilitySettings(profile);
    FacilityOptions options;
    options.storePath = MeasurementStorePath().toStdString();
    // The typed connection and the saved one are weighed by ChooseFacilityConnection.
    options.connection =
        ChooseFacilityConnection(request.connection.toStdString(), saved.connection);
    // An empty --microscope falls back to the saved name.
    options.microscope =
        request.microscope.isEmpty() ? saved.microscope : request.microscope.toStdString();
    SystemClock clock;
    if (request.mode == FacilityRequest::Mode::Sync) {
        return RunSync(options, clock, stdout, stderr);
    }
    return RunHistory(options, clock, request.csv, stdout, stderr);
}

}  // namespace varden
