#pragma once

#include "core/platform/profile_store.h"
#include "facility/facility_settings.h"

namespace varden {

// Where the facility settings live in the profile: section "Facility", keys "Connection" and
// "Microscope". Never a password (the dialog leaves one out before saving).
inline constexpr const char* kFacilitySection = "Facility";
inline constexpr const char* kFacilityConnectionKey = "Connection";
inline constexpr const char* kFacilityMicroscopeKey = "Microscope";

FacilitySettings ReadFacilitySettings(ProfileStore& profile);
void WriteFacilitySettings(ProfileStore& profile, const FacilitySettings& settings);

}  // namespace varden
