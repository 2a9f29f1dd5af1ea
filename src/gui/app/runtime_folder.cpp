#include "gui/app/runtime_folder.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#endif

namespace varden {

void ProvideRuntimeFolder() {
#ifndef _WIN32
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        return;
    }
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath()) + "/varden-runtime-" + QByteArray::number(getuid());
    ::mkdir(folder.constData(), 0700);
    // Used only when it is this user's alone, as the variable requires; else Qt's own choice.
    struct stat info {};
    if (::lstat(folder.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == getuid() && (info.st_mode & 0777) == 0700) {
        qputenv("XDG_RUNTIME_DIR", folder);
    }
#endif
}

}  // namespace varden
