/*
 * Gives each test its own empty folder under the system temp directory, named after the running
 * test (when there is one) and the process id, so parallel runs and different tests do not
 * collide. The folder is removed with its contents when the object is destroyed. ReadFileBytes
 * returns a file's whole content unchanged.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/platform_calls.h"

namespace varden::testing {

TempFolder::TempFolder() {
    std::string name = "varden_test";
    if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name += std::string("_") + test->test_suite_name() + "_" + test->name();
    }
    name += "_" + std::to_string(ProcessId());
    path_ = std::filesystem::temp_directory_path() / name;
    // A folder with the same name left by an earlier run is cleared first, so each test starts
    // empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload is used so that a failed removal never throws from the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace varden::testing
