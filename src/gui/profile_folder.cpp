/*
 * Returns the folder for files kept beside the profile: the app's local data location on Windows,
 * otherwise the folder of the default QSettings file.
 */
#include "gui/profile_folder.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace varden {

QString ProfileFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    return QFileInfo(QSettings().fileName()).absolutePath();
#endif
}

}  // namespace varden
