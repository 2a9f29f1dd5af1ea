// One QApplication for the steering tests, and a runtime folder of their own made before the
// bench exists, so that the bench of this process listens there and nowhere else.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("VARDEN_BENCH_SOCKET");
    // Short: a socket's path has room for about a hundred characters.
    std::string folder = (std::filesystem::temp_directory_path() / "vbsXXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        return 1;
    }
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
