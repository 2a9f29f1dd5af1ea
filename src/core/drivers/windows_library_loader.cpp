#include "core/drivers/windows_library_loader.h"

#include <windows.h>

#include "core/drivers/library_locator.h"
#include "core/drivers/version_resource_reader.h"
#include "core/platform/utf8_path.h"

namespace varden {

namespace {

// A library stays loaded for the life of the process: the module is never freed.
class WindowsLibrary : public Library {
  public:
    explicit WindowsLibrary(HMODULE module) : module_(module) {}

    // An export forwarded to another library resolves into that library; like a symbol that
    // only a dependency defines on Linux, it is not an export of the driver itself.
    void* Symbol(const char* exportName) override {
        FARPROC address = GetProcAddress(module_, exportName);
        if (address == nullptr) {
            return nullptr;
        }
        HMODULE owner = nullptr;
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                    GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                reinterpret_cast<LPCWSTR>(address), &owner) ||
            owner != module_) {
            return nullptr;
        }
        return reinterpret_cast<void*>(address);
    }

  private:
    HMODULE module_;
};

}  // namespace

WindowsLibraryLoader::WindowsLibraryLoader() : WindowsLibraryLoader(DefaultLibrarySearchPath()) {}

WindowsLibraryLoader::WindowsLibraryLoader(std::vector<std::string> searchPath)
    : LocatedLibraryLoader(std::move(searchPath), ERROR_MOD_NOT_FOUND) {}

std::optional<FileVersionRecord> WindowsLibraryLoader::ReadVersionAt(const std::string& path) {
    return ReadVersionResource(path);
}

LoadResult WindowsLibraryLoader::LoadAt(const std::string& path) {
    // A full path, so the file found is the file loaded; the flags decide where its
    // dependencies are looked for. No error box of the system's own for a missing dependency:
    // the program shows its message instead.
    const std::wstring widePath = PathFromUtf8(path).make_preferred().wstring();
    DWORD previousMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
    HMODULE module =
        LoadLibraryExW(widePath.c_str(), nullptr,
                       LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    const DWORD error = module == nullptr ? GetLastError() : 0;
    SetThreadErrorMode(previousMode, nullptr);
    if (module == nullptr) {
        return LoadResult{nullptr, error != 0 ? static_cast<long>(error) : ERROR_DLL_INIT_FAILED};
    }
    return LoadResult{std::make_unique<WindowsLibrary>(module), 0};
}

}  // namespace varden
