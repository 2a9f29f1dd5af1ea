// Binding against real libraries built for the purpose (ELF shared objects on Linux, DLLs on
// Windows): versions, missing version records, missing files, exports and dependencies, a folder
// whose name is not ASCII, and the meter discovery at binding. Both platforms show the same
// messages and codes.
#include "core/drivers/driver_libraries.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "core/app/control_panel.h"
#include "core/drivers/system_library_loader.h"
#include "core/platform/utf8_path.h"
#include "support/call_log.h"
#include "support/fake_clock.h"
#include "support/memory_profile_store.h"
#include "support/platform_calls.h"
#include "support/recording_controls.h"
#include "support/scripted_shell.h"

namespace varden::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kDrivers = VARDEN_TEST_DRIVERS_DIR;

enum Lib { kLamp, kMeter, kLed };
const char* const kFile[] = {"Orvane ovata.dll", "VardenComm.dll", "Tarsa-Comm.dll"};
const char* const kCaption[] = {"Orvane ovata.DLL Module load failure",
                                "Varden.DLL Module load failure",
                                "Tarsa-Comm.DLL Module load failure"};

// A folder holding the three libraries: `family` from the variant folder (or absent when the
// variant is empty), the other two from the good 1.1 build. The folder's name ends in
// `nameEnd` (UTF-8). The driver calls go to one log file beside it.
class DriverFolder {
  public:
    DriverFolder(Lib family, const std::string& variant, const std::string& nameEnd = "") {
        static int counter = 0;
        const std::string name =
            "varden_binding_" + std::to_string(ProcessId()) + "_" + std::to_string(++counter);
        folder_ = fs::temp_directory_path() / PathFromUtf8(name + nameEnd);
        // Windows keeps a loaded library's file, so an earlier run (process ids repeat under
        // Wine) may have left its folder behind.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::create_directories(folder_);
        for (Lib lib : {kLamp, kMeter, kLed}) {
            if (lib == family && variant.empty()) {
                continue;
            }
            const fs::path source = kDrivers / (lib == family ? variant : "v1_1") / kFile[lib];
            fs::copy_file(source, folder_ / kFile[lib]);
        }
        callLog_ = fs::temp_directory_path() / (name + "_calls.log");
        SetEnvironmentValue("VARDEN_TEST_CALL_LOG", callLog_.string());
    }
    ~DriverFolder() {
        RemoveEnvironmentValue("VARDEN_TEST_CALL_LOG");
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        fs::remove(callLog_, ignored);
    }

    const fs::path& Path() const { return folder_; }

    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        std::ifstream in(callLog_);
        for (std::string line; std::getline(in, line);) {
            calls.push_back(line);
        }
        return calls;
    }

  private:
    fs::path folder_;
    fs::path callLog_;
};

// A controller that binds through the platform's loader from one folder only.
struct BindingHarness {
    explicit BindingHarness(const fs::path& folder)
        : loader(std::vector<std::string>{Utf8FromPath(folder)}) {}

    CallLog log;
    ScriptedShell shell{log};
    MemoryProfileStore profile{log};
    FakeClock clock{log};
    RecordingTabPanel tab{log};
    RecordingButtonPanel buttons{log};
    RecordingStripChart chart{log};
    SystemLibraryLoader loader;
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, tab, buttons, chart}};
};

struct Outcome {
    std::optional<std::string> message;  // nothing: all three bound
    Lib failed = kLamp;
};

Outcome StartWith(Lib family, const std::string& variant, std::vector<std::string>* calls = nullptr,
                  const std::string& folderNameEnd = "") {
    DriverFolder folder(family, variant, folderNameEnd);
    Outcome outcome;
    {
        BindingHarness h(folder.Path());
        h.panel.Start();
        std::vector<std::string> messages = h.log.Matching({"shell.ShowMessage"});
        if (!messages.empty()) {
            EXPECT_EQ(messages.size(), 1u);
            outcome.message = messages.front();
            EXPECT_TRUE(h.shell.closeRequested);
            EXPECT_EQ(h.shell.timerPeriod, 0) << "no tick may start after a failure";
        }
        // Bound flags follow the order lamp, meter, LED, up to the first failure.
        const bool bound[] = {h.panel.Parts().Drivers().LampBound(),
                              h.panel.Parts().Drivers().MeterBound(),
                              h.panel.Parts().Drivers().LedBound()};
        for (Lib lib : {kLamp, kMeter, kLed}) {
            EXPECT_EQ(bound[lib], !outcome.message || lib < family) << kFile[lib];
        }
        h.panel.Parts().Drivers().SetBoundForTesting(false, false, false);  // no shutdown calls
    }
    if (calls != nullptr) {
        *calls = folder.Calls();
    }
    return outcome;
}

std::string Message(const std::string& text, Lib lib) {
    return "shell.ShowMessage(" + text + "|" + kCaption[lib] + ")";
}

TEST(LibraryBindingTest, VersionRuleOfEachFamily) {
    struct Case {
        const char* variant;
        bool lampAndMeterAccept;
        bool ledAccepts;
    };
    for (Case c : {Case{"v1_1", true, true}, Case{"v2_0", false, true}, Case{"v1_0", false, true},
                   Case{"v0_9", false, false}}) {
        for (Lib lib : {kLamp, kMeter, kLed}) {
            SCOPED_TRACE(std::string(c.variant) + " " + kFile[lib]);
            const bool accepted = lib == kLed ? c.ledAccepts : c.lampAndMeterAccept;
            Outcome outcome = StartWith(lib, c.variant);
            if (accepted) {
                EXPECT_FALSE(outcome.message);
            } else {
                EXPECT_EQ(outcome.message, Message("Incompatible DLL Version!", lib));
            }
        }
    }
}

TEST(LibraryBindingTest, EachFailureShowsItsMessageWithTheLibrarysCaption) {
    struct Case {
        const char* variant;
        const char* message;
    };
    for (Case c : {
             Case{"", "Unable to obtain DLL version information!"},
             Case{"no_note", "Unable to obtain DLL version information!"},
             Case{"missing_dependency", "DLL Module not Found!"},
             Case{"missing_export", "Unable to load all DLL functions!"},
#ifndef _WIN32
             // Forms a Windows DLL has no counterpart of (see the test drivers' build).
             Case{"short_note", "Unable to obtain DLL version information!"},
             Case{"undefined_symbol", "DLL Module not Loaded! Error Code: 127"},
             // The export is there, but only in a library the driver depends on.
             Case{"export_in_dependency", "Unable to load all DLL functions!"},
#endif
         }) {
        for (Lib lib : {kLamp, kMeter, kLed}) {
            SCOPED_TRACE(std::string(c.variant) + " " + kFile[lib]);
            EXPECT_EQ(StartWith(lib, c.variant).message, Message(c.message, lib));
        }
    }
}

TEST(LibraryBindingTest, AFolderWhoseNameIsNotAsciiWorks) {
    // Greek, German and a sign outside the Basic Multilingual Plane.
    const std::string nameEnd =
        "_\xCE\xBC\xCE\xB9\xCE\xBA\xCF\x81\xCE\xBF_Gr\xC3\xBC\xC3\x9F"
        "e_\xF0\x9F\x94\xAC";
    EXPECT_FALSE(StartWith(kLamp, "v1_1", nullptr, nameEnd).message);
    for (Lib lib : {kLamp, kMeter, kLed}) {
        SCOPED_TRACE(kFile[lib]);
        EXPECT_EQ(StartWith(lib, "v0_9", nullptr, nameEnd).message,
                  Message("Incompatible DLL Version!", lib))
            << "the version is read from the file in that folder";
    }
}

TEST(LibraryBindingTest, LampFailureLeavesTheOtherLibrariesUntouched) {
    std::vector<std::string> calls;
    Outcome outcome = StartWith(kLamp, "missing_export", &calls);
    EXPECT_EQ(outcome.message, Message("Unable to load all DLL functions!", kLamp));
    EXPECT_TRUE(calls.empty()) << "no library may be called: " << calls.front();
}

TEST(LibraryBindingTest, UnloadableFileGivesTheLoadersErrorCode) {
    // A library built for another machine: its version is readable, the load fails.
    const fs::path folder = fs::temp_directory_path() / "varden_binding_bad_format";
    fs::create_directories(folder);
    const fs::path broken = folder / kFile[kLamp];
    fs::copy_file(kDrivers / "v1_1" / kFile[kLamp], broken, fs::copy_options::overwrite_existing);
    {
        std::fstream file(broken, std::ios::in | std::ios::out | std::ios::binary);
#ifdef _WIN32
        // The machine field of the PE header, which starts where the word at 0x3C says.
        file.seekg(0x3C);
        unsigned char offset[4] = {};
        file.read(reinterpret_cast<char*>(offset), 4);
        file.seekp(offset[0] | offset[1] << 8 | offset[2] << 16 | offset[3] << 24);
        file.seekp(4, std::ios::cur);
        file.put(static_cast<char>(0xC4));  // 0x01C4: 32-bit ARM
        file.put(0x01);
#else
        file.seekp(16);  // e_type
        file.put(1);     // ET_REL
#endif
    }
    BindingHarness h(folder);
    h.panel.Start();
    EXPECT_EQ(h.log.Matching({"shell.ShowMessage"}),
              (std::vector<std::string>{Message("DLL Module not Loaded! Error Code: 193", kLamp)}));
    fs::remove_all(folder);
}

TEST(LibraryBindingTest, MeterBindingSetsUpEveryActiveUnitAndKeepsTheHighest) {
    SetEnvironmentValue("VARDEN_TEST_METER_COUNT", "3");
    SetEnvironmentValue("VARDEN_TEST_METER_ACTIVE", "0,2");
    std::vector<std::string> calls;
    DriverFolder folder(kMeter, "v1_1");
    {
        BindingHarness h(folder.Path());
        h.panel.Start();
        EXPECT_EQ(h.panel.Parts().Meter().Device(), 2);
        EXPECT_EQ(h.panel.Parts().Meter().Favourites()[0], 0)
            << "start-up sets the favourites back to 0";
        EXPECT_FALSE(h.panel.Parts().Meter().FavouritesKnown());
        h.panel.Parts().Drivers().SetBoundForTesting(false, false, false);
    }
    calls = folder.Calls();
    RemoveEnvironmentValue("VARDEN_TEST_METER_COUNT");
    RemoveEnvironmentValue("VARDEN_TEST_METER_ACTIVE");
    std::vector<std::string> meterCalls;
    for (const std::string& call : calls) {
        if (call.rfind("meter.", 0) == 0) {
            meterCalls.push_back(call);
        }
    }
    EXPECT_EQ(
        meterCalls,
        (std::vector<std::string>{
            "meter.UpdateData()", "meter.GetNumDevicesConnected()", "meter.DeviceActive(0)",
            "meter.SetHexMode(0)", "meter.GetFiveFreqSetPoints(0)", "meter.DeviceActive(1)",
            "meter.DeviceActive(2)", "meter.SetHexMode(2)", "meter.GetFiveFreqSetPoints(2)"}));
    EXPECT_EQ(calls.front(), "lamp.UpdateData()");
}

#ifndef _WIN32
// On Windows the loader's code is GetLastError's own; on Linux it is read from dlerror's text.
TEST(LibraryLocatorTest, ErrorCodesOfTheDynamicLoader) {
    const std::pair<const char*, long> cases[] = {
        {"libx.so: cannot open shared object file: No such file or directory", 126},
        {"/a/b.dll: undefined symbol: foo", 127},
        {"/a/b.dll: invalid ELF header", 193},
        {"/a/b.dll: wrong ELF class: ELFCLASS32", 193},
        {"/a/b.dll: cannot open shared object file: Permission denied", 5},
        {"/a/b.dll: cannot allocate memory in static TLS block", 1114},
    };
    for (auto [message, code] : cases) {
        EXPECT_EQ(LoadErrorCode(message), code) << message;
    }
}

#endif

}  // namespace
}  // namespace varden::testing
