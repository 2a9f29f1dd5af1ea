/*
 * Returns the store's file path in the app's local data folder, creating the folder first, or
 * empty if there is no such folder.
 */
#include "gui/store_location.h"

#include <QDir>
#include <QStandardPaths>

namespace varden {

QString MeasurementStorePath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    return QDir(folder).filePath(QStringLiteral("measurements.sqlite"));
}

}  // namespace varden
