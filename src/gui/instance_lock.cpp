#include "gui/instance_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

#include "gui/profile_folder.h"

namespace varden {

QString InstanceLock::DefaultPath() {
    const QString folder = ProfileFolder();
    return folder + QStringLiteral("/VardenControlPanel.lock");
}

#ifdef _WIN32

InstanceLock::InstanceLock(const QString& path)
    : path_(path), file_(std::make_unique<QLockFile>(path)) {
    // A panel runs for days: the lock goes stale only when its process is gone, never by age.
    file_->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::TryLock() {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    return file_->tryLock(0);
}

#else

InstanceLock::InstanceLock(const QString& path) : path_(path) {}

InstanceLock::~InstanceLock() {
    // Closing lets go of the lock. The file stays: removing it could let a third start lock a
    // new file while a second still waits on the old one.
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool InstanceLock::TryLock() {
    if (fd_ >= 0) {
        return true;
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    // Who holds it, for a person looking, in the lines earlier versions wrote.
    const QByteArray holder = QByteArray::number(static_cast<qint64>(::getpid())) + '\n' +
                              QCoreApplication::applicationName().toUtf8() + '\n' +
                              QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written =
            ::pwrite(fd_, holder.constData(), static_cast<size_t>(holder.size()), 0);
    }
    return true;
}

#endif

}  // namespace varden
