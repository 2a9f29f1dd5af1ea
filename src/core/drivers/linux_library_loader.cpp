#include "core/drivers/linux_library_loader.h"

#include <dlfcn.h>
#include <link.h>

#include "core/drivers/library_locator.h"
#include "core/drivers/version_note_reader.h"

namespace varden {

namespace {

// A library stays loaded for the life of the process: the handle is never closed.
class DlLibrary : public Library {
  public:
    explicit DlLibrary(void* handle) : handle_(handle) {
        if (dlinfo(handle_, RTLD_DI_LINKMAP, &self_) != 0) {
            self_ = nullptr;
        }
    }

    // dlsym also searches the libraries this one depends on; an export of one of those is not
    // an export of the driver, so only a symbol defined in the library file itself counts.
    void* Symbol(const char* exportName) override {
        void* address = dlsym(handle_, exportName);
        if (address == nullptr || self_ == nullptr) {
            return nullptr;
        }
        Dl_info info;
        link_map* owner = nullptr;
        if (dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
            owner != self_) {
            return nullptr;
        }
        return address;
    }

  private:
    void* handle_;
    link_map* self_ = nullptr;
};

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

long LoadErrorCode(const std::string& loaderMessage) {
    if (Contains(loaderMessage, "No such file or directory")) {
        return kLoadErrorNotFound;
    }
    if (Contains(loaderMessage, "undefined symbol")) {
        return kLoadErrorMissingSymbol;
    }
    if (Contains(loaderMessage, "Permission denied")) {
        return kLoadErrorAccessDenied;
    }
    if (Contains(loaderMessage, "invalid ELF header") ||
        Contains(loaderMessage, "file too short") || Contains(loaderMessage, "wrong ELF class") ||
        Contains(loaderMessage, "ELF load command") || Contains(loaderMessage, "ELF file") ||
        Contains(loaderMessage, "ET_DYN")) {
        return kLoadErrorBadFormat;
    }
    return kLoadErrorOther;
}

LinuxLibraryLoader::LinuxLibraryLoader() : LinuxLibraryLoader(DefaultLibrarySearchPath()) {}

LinuxLibraryLoader::LinuxLibraryLoader(std::vector<std::string> searchPath)
    : LocatedLibraryLoader(std::move(searchPath), kLoadErrorNotFound) {}

std::optional<FileVersionRecord> LinuxLibraryLoader::ReadVersionAt(const std::string& path) {
    return ReadVersionNote(path);
}

LoadResult LinuxLibraryLoader::LoadAt(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        return LoadResult{nullptr, LoadErrorCode(message != nullptr ? message : "")};
    }
    return LoadResult{std::make_unique<DlLibrary>(handle), 0};
}

}  // namespace varden
