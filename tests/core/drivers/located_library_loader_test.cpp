/*
 * Checks that the loader opens the same file whose version it read, and that it searches the
 * folders itself when no version was read. NotingLoader overrides the two hooks that touch files:
 * it only records each path it gets and returns empty results. The tests therefore exercise only
 * the base class's locating, while real files in a temporary folder decide what is found.
 */
#include "core/drivers/located_library_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace varden::testing {
namespace {

// Handed to the base class as the code for a library found in no folder; the second test expects
// Load to return it.
constexpr long kNotFound = 126;

// A platform that reads no file: it notes which paths were read and opened.
class NotingLoader : public LocatedLibraryLoader {
  public:
    explicit NotingLoader(std::vector<std::string> searchPath)
        : LocatedLibraryLoader(std::move(searchPath), kNotFound) {}

    std::vector<std::filesystem::path> read;
    std::vector<std::filesystem::path> opened;

  protected:
    std::optional<FileVersionRecord> ReadVersionAt(const std::string& path) override {
        read.emplace_back(path);
        // An empty record is enough, because the tests only look at which path arrived here.
        return FileVersionRecord{};
    }
    LoadResult LoadAt(const std::string& path) override {
        opened.emplace_back(path);
        // A default LoadResult, whose errorCode the tests expect to be 0.
        return LoadResult{};
    }
};

TEST(LocatedLibraryLoaderTest, TheLoadOpensTheFileWhoseVersionWasRead) {
    TempFolder root;
    std::filesystem::create_directories(root.Path() / "first");
    std::filesystem::create_directories(root.Path() / "second");
    std::ofstream(root / "second/Tarsa-Comm.dll") << "x";
    NotingLoader loader({root / "first", root / "second"});

    ASSERT_TRUE(loader.ReadVersion("Tarsa-Comm.dll").has_value());
    // A file of that name that turns up earlier on the path afterwards is not the one checked.
    std::ofstream(root / "first/Tarsa-Comm.dll") << "x";
    EXPECT_EQ(loader.Load("Tarsa-Comm.dll").errorCode, 0);

    const auto checked = root.Path() / "second" / "Tarsa-Comm.dll";
    // Each list holds only the second folder's file, so the load reused the path fixed when the
    // version was read and ignored the newer copy in the first folder.
    EXPECT_EQ(loader.read, std::vector{checked});
    EXPECT_EQ(loader.opened, std::vector{checked});
}

TEST(LocatedLibraryLoaderTest, ALibraryNotReadIsLookedForAtLoadAndAMissingOneIsNotFound) {
    TempFolder root;
    std::ofstream(root / "VardenComm.dll") << "x";
    NotingLoader loader({root.Path().string()});

    EXPECT_EQ(loader.Load("VardenComm.dll").errorCode, 0);
    EXPECT_EQ(loader.opened, std::vector{root.Path() / "VardenComm.dll"});

    EXPECT_FALSE(loader.ReadVersion("Irvel.dll").has_value());
    EXPECT_EQ(loader.Load("Irvel.dll").errorCode, kNotFound);
    // A name found in no folder never reaches the hooks: nothing was read, and opened still holds
    // only the earlier entry.
    EXPECT_TRUE(loader.read.empty());
    EXPECT_EQ(loader.opened.size(), 1u);
}

}  // namespace
}  // namespace varden::testing
