/*
 * Decides the microscope name a run is stamped with, and remembers it per light source in the
 * profile's Facility section under a key built from kind and serial. For takes the command-line
 * name, else the source's remembered name, else the saved microscope passed through
 * MicroscopeName. Stamp and Name both write back through Remember.
 */
#include "gui/facility/microscope_choice.h"

#include "facility/facility_settings.h"
#include "gui/facility/facility_profile.h"

namespace varden {

MicroscopeChoice::MicroscopeChoice(ProfileStore& profile, std::string named)
    : profile_(profile), named_(std::move(named)) {}

std::string MicroscopeChoice::SourceKey(const std::string& kind, const std::string& serial) {
    return "Microscope of " + kind + " " + serial;
}

std::string MicroscopeChoice::For(const std::string& kind, const std::string& serial) const {
    if (!named_.empty()) {
        return named_;
    }
    // A source with no serial has no key, so it falls through to the saved setting.
    if (!serial.empty()) {
        const std::optional<std::string> used =
            profile_.ReadString(kFacilitySection, SourceKey(kind, serial));
        if (used && !used->empty()) {
            return *used;
        }
    }
    return MicroscopeName(ReadFacilitySettings(profile_).microscope);
}

void MicroscopeChoice::Stamp(RunInfo& info) {
    // A run that already names a microscope keeps it; that name is still remembered for its
    // source.
    if (info.microscope.empty()) {
        info.microscope = For(info.sourceKind, info.sourceSerial);
    }
    Remember(info.sourceKind, info.sourceSerial, info.microscope);
}

void MicroscopeChoice::Name(const std::string& kind, const std::string& serial,
                            const std::string& name) {
    if (name.empty()) {
        return;
    }
    Remember(kind, serial, name);
    FacilitySettings settings = ReadFacilitySettings(profile_);
    settings.microscope = name;
    WriteFacilitySettings(profile_, settings);
}

void MicroscopeChoice::Remember(const std::string& kind, const std::string& serial,
                                const std::string& name) {
    // Written only when it differs, so each Stamp does not rewrite the profile; a missing key
    // counts as different.
    if (!serial.empty() && profile_.ReadString(kFacilitySection, SourceKey(kind, serial)) != name) {
        profile_.WriteString(kFacilitySection, SourceKey(kind, serial), name);
    }
}

}  // namespace varden
