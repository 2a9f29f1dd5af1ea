// Binding a driver library: the version read, the load, the version rule and every entry.
#include "core/drivers/driver_libraries.h"

#include <cstdio>
#include <optional>
#include <string>

namespace varden {

namespace {

// The loader of every family runs the same checks; only these rows differ.
struct LibraryFamily {
    const char* fileName;
    const char* caption;
    // The LED family accepts any minor number once the major number is at least 1.
    bool minorMustBeAtLeastOne;
};

constexpr LibraryFamily kLampFamily{LAMP_LIBRARY_FILE, "Orvane ovata.DLL Module load failure",
                                    true};
constexpr LibraryFamily kMeterFamily{METER_LIBRARY_FILE, "Varden.DLL Module load failure", true};
constexpr LibraryFamily kLedFamily{LED_LIBRARY_FILE, "Tarsa-Comm.DLL Module load failure", false};

constexpr long kModuleNotFound = 126;

bool VersionAccepted(const LibraryFamily& family, const FileVersionRecord& version) {
    if (version.FileMajor() < 1) {
        return false;
    }
    return !family.minorMustBeAtLeastOne || version.FileMinor() >= 1;
}

template <typename Api>
bool BindLibrary(Shell& shell, LibraryLoader& loader, const LibraryFamily& family,
                 std::unique_ptr<Library>& handle, Api& table) {
    auto fail = [&](const std::string& message) {
        shell.ShowMessage(message, family.caption, MessageButtons::Ok);
        return false;
    };

    // The version is read before the load but judged only once the load has succeeded.
    std::optional<FileVersionRecord> version = loader.ReadVersion(family.fileName);
    if (!version) {
        return fail("Unable to obtain DLL version information!");
    }

    handle = nullptr;
    LoadResult loaded = loader.Load(family.fileName);
    if (!loaded.library) {
        if (loaded.errorCode == kModuleNotFound) {
            return fail("DLL Module not Found!");
        }
        char text[64];
        std::snprintf(text, sizeof text, "DLL Module not Loaded! Error Code: %ld",
                      loaded.errorCode);
        return fail(text);
    }
    handle = std::move(loaded.library);

    if (!VersionAccepted(family, *version)) {
        return fail("Incompatible DLL Version!");
    }
    if (!BindEntries(*handle, table)) {
        return fail("Unable to load all DLL functions!");
    }
    return true;
}

}  // namespace

bool DriverLibraries::BindLamp() {
    lampBound_ = BindLibrary(shell_, loader_, kLampFamily, lampLibrary_, lampApi_);
    return lampBound_;
}

bool DriverLibraries::BindMeter() {
    meterBound_ = BindLibrary(shell_, loader_, kMeterFamily, meterLibrary_, meterApi_);
    return meterBound_;
}

bool DriverLibraries::BindLed() {
    ledBound_ = BindLibrary(shell_, loader_, kLedFamily, ledLibrary_, ledApi_);
    return ledBound_;
}

}  // namespace varden
