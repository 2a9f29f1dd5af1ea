// Where a driver library is looked for on Windows: the secure search order of LoadLibraryExW
// with LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS, that is the
// program's folder and then the system folder. Never the current folder, never PATH.
#include <windows.h>

#include <string>

#include "core/drivers/library_locator.h"
#include "core/platform/utf8_path.h"

namespace varden {

namespace {

// A wide-string answer of a Windows call that reports the length it needs.
template <typename Call>
std::wstring WideAnswer(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) {
            return {};
        }
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(text.size() * 2);
    }
    return {};
}

}  // namespace

std::string ExecutableDirectory() {
    const std::wstring exe = WideAnswer(
        [](wchar_t* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); });
    if (exe.empty()) {
        return ".";
    }
    return Utf8FromPath(std::filesystem::path(exe).parent_path());
}

std::vector<std::string> DefaultLibrarySearchPath() {
    std::vector<std::string> folders{ExecutableDirectory()};
    const std::wstring system =
        WideAnswer([](wchar_t* buffer, DWORD size) { return GetSystemDirectoryW(buffer, size); });
    if (!system.empty()) {
        folders.push_back(Utf8FromPath(std::filesystem::path(system)));
    }
    return folders;
}

}  // namespace varden
