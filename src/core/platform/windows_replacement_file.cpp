// The Windows calls behind ReplacementFile: FlushFileBuffers puts the written bytes on the disk,
// and MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH renames the temporary
// over the target in one step and returns only once the rename is on the disk. File names are
// UTF-8 in the core and UTF-16 here.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <random>

#include "core/platform/replacement_file.h"
#include "core/platform/utf8_path.h"

namespace varden {

namespace {

std::wstring Wide(const std::string& path) {
    return PathFromUtf8(path).make_preferred().wstring();
}

// The error numbers the callers turn into text, from the system's own codes.
int ErrorNumberOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return ENOSPC;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return EACCES;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE: return ENOENT;
        case ERROR_WRITE_PROTECT: return EROFS;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return EEXIST;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE: return EINVAL;
        default: return EIO;
    }
}

// A hidden name beside the target that no other writer picks: the process id, a counter and a
// random part. CREATE_NEW settles any remaining clash.
HANDLE CreateTemporary(const std::string& target, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.find_last_of("/\\");
    const std::string folderPart = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string namePart = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folderPart + "." + namePart + "." + std::to_string(_getpid()) + "-" +
               std::to_string(counter++) + "-" + std::to_string(random() % 1000000) + ".tmp";
        HANDLE file = CreateFileW(Wide(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) {
            return file;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

}  // namespace

int ReplacementFile::Open(const std::string& target) {
    Discard();
    target_ = target;
    const DWORD attributes = GetFileAttributesW(Wide(target_).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return EISDIR;
    }
    // A read-only file stays protected, as when it was opened for writing in place.
    if (exists && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        return EACCES;
    }
    HANDLE file = CreateTemporary(target_, temporary_);
    if (file == INVALID_HANDLE_VALUE) {
        const int error = ErrorNumberOf(GetLastError());
        temporary_.clear();
        return error;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(file);
        Discard();
        return EMFILE;
    }
    stream_ = _fdopen(fd, "wb");
    if (stream_ == nullptr) {
        const int error = errno;
        _close(fd);
        Discard();
        return error != 0 ? error : EMFILE;
    }
    return 0;
}

int ReplacementFile::Commit() {
    if (stream_ == nullptr) {
        return EBADF;
    }
    int error = 0;
    if (std::fflush(stream_) != 0) {
        error = errno != 0 ? errno : EIO;
    } else {
        HANDLE file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream_)));
        if (!FlushFileBuffers(file)) {
            error = ErrorNumberOf(GetLastError());
        }
    }
    if (std::fclose(stream_) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    stream_ = nullptr;
    if (error == 0 && !MoveFileExW(Wide(temporary_).c_str(), Wide(target_).c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ErrorNumberOf(GetLastError());
    }
    if (error != 0) {
        DeleteFileW(Wide(temporary_).c_str());
    }
    temporary_.clear();
    return error;
}

void ReplacementFile::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        DeleteFileW(Wide(temporary_).c_str());
        temporary_.clear();
    }
}

}  // namespace varden
