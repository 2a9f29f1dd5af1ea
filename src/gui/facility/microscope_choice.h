#pragma once

#include <string>

#include "core/platform/profile_store.h"
#include "store/store_types.h"

namespace varden {

// Which microscope a run is taken on, decided as it starts and stamped on it in the store, so
// that neither a later sync nor a changed setting moves it. A light source belongs to its
// microscope: the one it was last used on is kept per source (profile section "Facility",
// "Microscope of lamp 1234"), so a laptop carried from microscope to microscope with the
// meter stamps each one's runs right without anybody typing.
class MicroscopeChoice {
  public:
    // `named`: the command line's --microscope, which decides alone; empty: none given.
    explicit MicroscopeChoice(ProfileStore& profile, std::string named = {});

    // The microscope of runs taken with the source `kind` ("lamp", "LED") `serial`: the one
    // named on the command line, else the one that source was last used on, else the one set
    // in "Facility Database...", else this computer's host name.
    std::string For(const std::string& kind, const std::string& serial) const;
    // Stamps a run as it begins and remembers its source on that microscope.
    void Stamp(RunInfo& info);
    // The operator names the microscope in use: kept for the source connected (when one is)
    // and as the microscope set.
    void Name(const std::string& kind, const std::string& serial, const std::string& name);

  private:
    static std::string SourceKey(const std::string& kind, const std::string& serial);
    void Remember(const std::string& kind, const std::string& serial, const std::string& name);

    ProfileStore& profile_;
    const std::string named_;
};

}  // namespace varden
