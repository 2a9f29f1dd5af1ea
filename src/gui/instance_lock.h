#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace varden {

// One panel at a time for a user: the window and the command line both take this lock before
// any driver library is bound, and a second start refuses. The lock file lives beside the
// profile; a lock left by a process that is gone (killed, crashed) is taken over.
class InstanceLock {
  public:
    // What a refused start says, and the status the command line ends with then.
    static constexpr const char* kAlreadyRunning = "The control panel is already running.";
    static constexpr int kAlreadyRunningStatus = 6;

    // The lock file of the running user: in the profile's folder, so that whatever points the
    // profile elsewhere (XDG_CONFIG_HOME) gives the panel a lock of its own as well.
    static QString DefaultPath();

    explicit InstanceLock(const QString& path = DefaultPath());
    // True when this process now holds the lock (until it is destroyed); false when another
    // living process holds it.
    bool TryLock();

  private:
    std::unique_ptr<QLockFile> file_;
};

}  // namespace varden
