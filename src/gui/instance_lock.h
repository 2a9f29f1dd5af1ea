#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace varden {

// One panel at a time for a user: the window and the command line both take this lock before
// any driver library is bound, and a second start refuses. The lock file lives beside the
// profile; a lock left by a process that is gone (killed, crashed) is taken over.
//
// On Linux the lock is the system's own lock on the file (flock), which ends with the process
// that holds it whatever the program file is called, so no guess about process names or ids
// can take a living panel's lock or keep a dead one's. Panels of earlier versions hold the same
// kind of lock on the same file, so old and new keep off each other too.
class InstanceLock {
  public:
    // What a refused start says, and the status the command line ends with then.
    static constexpr const char* kAlreadyRunning = "The control panel is already running.";
    static constexpr int kAlreadyRunningStatus = 6;

    // The lock file of the running user: in the profile's folder, so that whatever points the
    // profile elsewhere (XDG_CONFIG_HOME) gives the panel a lock of its own as well.
    static QString DefaultPath();

    explicit InstanceLock(const QString& path = DefaultPath());
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this process now holds the lock (until it is destroyed); false when another
    // living process holds it.
    bool TryLock();

  private:
    QString path_;
#ifdef _WIN32
    std::unique_ptr<QLockFile> file_;
#else
    int fd_ = -1;
#endif
};

}  // namespace varden
