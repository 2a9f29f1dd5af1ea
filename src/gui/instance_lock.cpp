#include "gui/instance_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace varden {

QString InstanceLock::DefaultPath() {
    const QString folder = QFileInfo(QSettings().fileName()).absolutePath();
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
