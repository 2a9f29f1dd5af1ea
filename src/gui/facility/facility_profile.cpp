/*
 * Reads and writes the facility settings in the profile's Facility section; a missing key reads as
 * empty, and the connection is written without any password.
 */
#include "gui/facility/facility_profile.h"

namespace varden {

FacilitySettings ReadFacilitySettings(ProfileStore& profile) {
    return FacilitySettings{
        profile.ReadString(kFacilitySection, kFacilityConnectionKey).value_or(""),
        profile.ReadString(kFacilitySection, kFacilityMicroscopeKey).value_or("")};
}

void WriteFacilitySettings(ProfileStore& profile, const FacilitySettings& settings) {
    bool hadPassword = false;
    // The flag is unused here; the password is dropped whatever the caller passes.
    profile.WriteString(kFacilitySection, kFacilityConnectionKey,
                        ConnectionWithoutPassword(settings.connection, hadPassword));
    profile.WriteString(kFacilitySection, kFacilityMicroscopeKey, settings.microscope);
}

}  // namespace varden
