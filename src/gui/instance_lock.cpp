#include "gui/instance_lock.h"

#include <QDir>
#include <QFileInfo>

#include "gui/profile_folder.h"

namespace varden {

QString InstanceLock::DefaultPath() {
    const QString folder = ProfileFolder();
    return folder + QStringLiteral("/VardenControlPanel.lock");
}

InstanceLock::InstanceLock(const QString& path) : file_(std::make_unique<QLockFile>(path)) {
    // A panel runs for days: the lock goes stale only when its process is gone, never by age.
    file_->setStaleLockTime(0);
}

bool InstanceLock::TryLock() {
    QDir().mkpath(QFileInfo(file_->fileName()).absolutePath());
    return file_->tryLock(0);
}

}  // namespace varden
