/*
 * Checks how a library file is found in an ordered list of folders and which default search path
 * each platform builds. The first test builds files and folders in a temporary folder and calls
 * LocateLibrary after each change. The platform tests read DefaultLibrarySearchPath and compare
 * its entries with the program's folder and a known system folder.
 */
#include "core/drivers/library_locator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/platform_calls.h"
#include "support/temp_folder.h"

namespace varden::testing {
namespace {

TEST(LibraryLocatorTest, TheFirstFolderHoldingTheFileWins) {
    TempFolder root;
    std::filesystem::create_directories(root.Path() / "first");
    std::filesystem::create_directories(root.Path() / "second");
    // Only the second folder holds the file at first, so the lookup has to pass over the empty
    // first folder.
    std::ofstream(root / "second/Tarsa-Comm.dll") << "x";
    const std::vector<std::string> folders{root / "first", root / "second"};

    // Compared as paths: Windows joins with a backslash.
    using std::filesystem::path;
    EXPECT_EQ(path(LocateLibrary("Tarsa-Comm.dll", folders).value_or("")),
              root.Path() / "second" / "Tarsa-Comm.dll");
    // Once the first folder also holds the name, the next call returns that copy, so each call
    // searches the folders in their given order.
    std::ofstream(root / "first/Tarsa-Comm.dll") << "x";
    EXPECT_EQ(path(LocateLibrary("Tarsa-Comm.dll", folders).value_or("")),
              root.Path() / "first" / "Tarsa-Comm.dll");
    EXPECT_EQ(LocateLibrary("VardenComm.dll", folders), std::nullopt);
    // A folder of that name is not a library.
    std::filesystem::create_directories(root.Path() / "first/VardenComm.dll");
    EXPECT_EQ(LocateLibrary("VardenComm.dll", folders), std::nullopt);
}

#ifdef _WIN32
// The secure search order: the program's folder and the system folder; neither the current
// folder nor PATH.
TEST(LibraryLocatorTest, SearchPathIsTheProgramsFolderThenTheSystemFolder) {
    // Exactly two entries are expected: the program's folder, then the system folder.
    const std::vector<std::string> path = DefaultLibrarySearchPath();
    ASSERT_EQ(path.size(), 2u);
    EXPECT_EQ(path[0], ExecutableDirectory());
    // Finding the test executable in the first entry ties it to the running program, and finding
    // kernel32.dll in the second identifies it as the system folder.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(path[0]) / "core_tests.exe"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(path[1]) / "kernel32.dll"))
        << path[1];
}

TEST(LibraryLocatorTest, APathWithBackslashesIsTakenAsItIs) {
    TempFolder root;
    std::ofstream(root / "Tarsa-Comm.dll") << "x";
    const std::string path = root.Path().string() + "\\Tarsa-Comm.dll";
    // The only search folder does not exist, so the result can only come from taking the given
    // path unchanged.
    EXPECT_EQ(LocateLibrary(path, {"C:\\nowhere"}), path);
}
#else
TEST(LibraryLocatorTest, SearchPathIsTheProgramsFolderThenLdLibraryPathThenTheSystem) {
    // The variable is saved here and restored or removed at 347, right after the path is built, so
    // no later test sees the altered value.
    const char* saved = std::getenv("LD_LIBRARY_PATH");
    const std::string previous = saved != nullptr ? saved : "";
    // The empty entry between the two colons is expected back as "." at 352, the current folder.
    SetEnvironmentValue("LD_LIBRARY_PATH", "/opt/a::/opt/b");
    const std::vector<std::string> path = DefaultLibrarySearchPath();
    saved != nullptr ? SetEnvironmentValue("LD_LIBRARY_PATH", previous)
                     : RemoveEnvironmentValue("LD_LIBRARY_PATH");

    // Five is the minimum: the program's folder, three entries from LD_LIBRARY_PATH, and at least
    // one system folder.
    ASSERT_GE(path.size(), 5u);
    EXPECT_EQ(path[0], ExecutableDirectory());
    EXPECT_EQ(std::vector<std::string>(path.begin() + 1, path.begin() + 4),
              (std::vector<std::string>{"/opt/a", ".", "/opt/b"}));
    EXPECT_EQ(path[4], "/lib/x86_64-linux-gnu");
}
#endif

}  // namespace
}  // namespace varden::testing
