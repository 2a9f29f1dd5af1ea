/*
 * Picks the folder for bench sockets and builds socket paths within it. XDG_RUNTIME_DIR is used
 * when it is absolute; otherwise a per-user folder under TMPDIR or /tmp is used, optionally made
 * with mode 0700. Either choice must then pass the privacy check, and on any problem the path is
 * cleared and the reason kept.
 */
#include "sim/socket_folder.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace varden::sim {

namespace {

std::string PrivateFolderProblem(const std::string& path) {
    struct stat info {};
    // lstat does not follow symbolic links, so a link in the folder's place is reported as not a
    // folder.
    if (lstat(path.c_str(), &info) != 0) {
        return path + " does not exist";
    }
    if (!S_ISDIR(info.st_mode)) {
        return path + " is not a folder";
    }
    if (info.st_uid != geteuid()) {
        return path + " belongs to another user";
    }
    // Any group or other permission bit fails the check.
    if ((info.st_mode & 077) != 0) {
        return path + " may be entered by other users (its mode must be 0700)";
    }
    return {};
}

}  // namespace

SocketFolder BenchSocketFolder(bool create) {
    SocketFolder folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/') {
        folder.path = runtime;
    } else {
        const char* temporary = std::getenv("TMPDIR");
        const std::string base = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
        folder.path = base + "/varden-bench-" + std::to_string(geteuid());
        // An existing folder is accepted here and then checked like any other.
        if (create && mkdir(folder.path.c_str(), 0700) != 0 && errno != EEXIST) {
            folder.problem = "cannot make " + folder.path;
        }
    }
    if (folder.problem.empty()) {
        folder.problem = PrivateFolderProblem(folder.path);
    }
    if (!folder.problem.empty()) {
        folder.path.clear();
    }
    return folder;
}

// For example, folder "/run/user/1000" and pid 4321 give "/run/user/1000/" followed by
// kSocketPrefix, "4321" and kSocketSuffix.
std::string BenchSocketPath(const std::string& folder, long pid) {
    return folder + "/" + kSocketPrefix + std::to_string(pid) + kSocketSuffix;
}

}  // namespace varden::sim
