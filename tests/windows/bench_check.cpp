// Checks the simulated bench as built for Windows, from the folder the program lies in: each of
// the three driver DLLs is found, its version resource reads 1.1, every export of the contract
// is there, and the attached units are counted through the DLL's own exports. Prints one line per
// DLL and ends with status 0 only when all three pass.
//   bench_check.exe [folder]
#include <cstdio>
#include <string>
#include <vector>

#include "core/drivers/entry_tables.h"
#include "core/drivers/library_locator.h"
#include "core/drivers/system_library_loader.h"

namespace {

using namespace varden;

struct Family {
    const char* fileName;
    const char* const* exports;
    std::size_t exportCount;
};

const Family kFamilies[] = {
    {LAMP_LIBRARY_FILE, kLampExportNames.data(), kLampExportNames.size()},
    {METER_LIBRARY_FILE, kMeterExportNames.data(), kMeterExportNames.size()},
    {LED_LIBRARY_FILE, kLedExportNames.data(), kLedExportNames.size()},
};

// Units that answer: DeviceActive(unit) for every unit the driver counts.
int AttachedUnits(Library& library) {
    using Count = int (*)();
    using Active = int (*)(unsigned short);
    auto update = reinterpret_cast<Count>(library.Symbol("UpdateData"));
    auto count = reinterpret_cast<Count>(library.Symbol("GetNumDevicesConnected"));
    auto active = reinterpret_cast<Active>(library.Symbol("DeviceActive"));
    update();
    const int counted = count() & 0xFFFF;
    int answering = 0;
    for (int unit = 0; unit < counted; ++unit) {
        answering += active(static_cast<unsigned short>(unit)) != 0 ? 1 : 0;
    }
    return answering;
}

bool Check(SystemLibraryLoader& loader, const Family& family) {
    std::optional<FileVersionRecord> version = loader.ReadVersion(family.fileName);
    if (!version) {
        std::printf("%s: no version record\n", family.fileName);
        return false;
    }
    LoadResult loaded = loader.Load(family.fileName);
    if (!loaded.library) {
        std::printf("%s: not loaded, error code %ld\n", family.fileName, loaded.errorCode);
        return false;
    }
    std::vector<std::string> missing;
    for (std::size_t i = 0; i < family.exportCount; ++i) {
        if (loaded.library->Symbol(family.exports[i]) == nullptr) {
            missing.emplace_back(family.exports[i]);
        }
    }
    const bool versionRight = version->FileMajor() == 1 && version->FileMinor() == 1;
    std::printf("%s: version %u.%u, %zu of %zu exports", family.fileName, version->FileMajor(),
                version->FileMinor(), family.exportCount - missing.size(), family.exportCount);
    for (const std::string& name : missing) {
        std::printf(" [missing %s]", name.c_str());
    }
    if (!missing.empty()) {
        std::printf("\n");
        return false;
    }
    std::printf(", %d attached unit(s)\n", AttachedUnits(*loaded.library));
    return versionRight;
}

}  // namespace

int main(int argc, char** argv) {
    // A folder given on the command line is taken as UTF-8 text.
    SystemLibraryLoader loader(
        std::vector<std::string>{argc > 1 ? std::string(argv[1]) : ExecutableDirectory()});
    bool allPass = true;
    for (const Family& family : kFamilies) {
        allPass = Check(loader, family) && allPass;
    }
    return allPass ? 0 : 1;
}
