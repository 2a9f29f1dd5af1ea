// The POSIX calls behind ReplacementFile: a rename within one folder replaces the target in one
// step, and fsync before it makes sure the renamed file holds its bytes after a power loss.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <random>

#include "core/platform/replacement_file.h"

namespace varden {

namespace {

// A symbolic link stays a link: the file it leads to is the one replaced.
std::string ResolvedTarget(const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (!error) {
            return resolved.string();
        }
    }
    return target;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside the target that no other writer picks: the process id, a counter and a
// random part. open(O_EXCL) settles any remaining clash; the mode 0666 leaves the umask to
// decide, as for any new file.
int CreateTemporary(const std::string& target, std::string& name) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.find_last_of('/');
    const std::string folderPart = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string namePart = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folderPart + "." + namePart + "." + std::to_string(::getpid()) + "-" +
               std::to_string(counter++) + "-" + std::to_string(random() % 1000000) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

}  // namespace

int ReplacementFile::Open(const std::string& target) {
    Discard();
    target_ = ResolvedTarget(target);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe cannot be renamed over; it takes the bytes as they come.
        stream_ = std::fopen(target_.c_str(), "wb");
        return stream_ != nullptr ? 0 : errno;
    }
    // A write-protected file stays protected, as when it was opened for writing in place.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        return errno;
    }
    const int fd = CreateTemporary(target_, temporary_);
    if (fd < 0) {
        const int error = errno;
        temporary_.clear();
        return error;
    }
    // The replacement keeps the permissions the previous file had.
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);
    }
    stream_ = ::fdopen(fd, "wb");
    if (stream_ == nullptr) {
        const int error = errno;
        ::close(fd);
        Discard();
        return error;
    }
    return 0;
}

int ReplacementFile::Commit() {
    if (stream_ == nullptr) {
        return EBADF;
    }
    int error = 0;
    if (std::fflush(stream_) != 0 || (!temporary_.empty() && ::fsync(::fileno(stream_)) != 0)) {
        error = errno;
    }
    if (std::fclose(stream_) != 0 && error == 0) {
        error = errno;
    }
    stream_ = nullptr;
    if (temporary_.empty()) {
        return error;
    }
    if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
        return error;
    }
    temporary_.clear();
    // The new name is on the disk only once the folder is; the file is already in place, so a
    // folder that cannot be synced does not make the write fail.
    const int folder = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}

void ReplacementFile::Discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

}  // namespace varden
