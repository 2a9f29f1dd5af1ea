/*
 * Adapts QSettings to ProfileStore. Each section and key are joined as "section/key", which the
 * profile format splits back into an INI section and key. Text crosses between std::string and
 * QString in the local 8-bit encoding.
 */
#include "gui/qsettings_profile_store.h"

#include <QCoreApplication>

#include "gui/profile_file_format.h"

namespace varden {

namespace {

QString KeyPath(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}

}  // namespace

QSettingsProfileStore::QSettingsProfileStore()
    : settings_(ProfileFileFormat(), QSettings::UserScope, QCoreApplication::organizationName(),
                QCoreApplication::applicationName()) {}

QSettingsProfileStore::QSettingsProfileStore(const QString& iniFile)
    : settings_(iniFile, ProfileFileFormat()) {}

std::optional<long long> QSettingsProfileStore::ReadInt(const std::string& section,
                                                        const std::string& key) {
    const QVariant value = settings_.value(KeyPath(section, key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    // An INI file holds text; only a whole decimal number counts as an integer.
    bool ok = false;
    // Example: " 42 " reads as 42, while "4.2", "42x" and "0x2A" read as missing, since only base
    // 10 is accepted.
    const long long number = value.toString().trimmed().toLongLong(&ok, 10);
    if (!ok) {
        return std::nullopt;
    }
    return number;
}

void QSettingsProfileStore::WriteInt(const std::string& section, const std::string& key,
                                     long long value) {
    // The number is stored as a QVariant, which the writer turns into decimal text through
    // toString.
    settings_.setValue(KeyPath(section, key), value);
}

std::optional<std::string> QSettingsProfileStore::ReadString(const std::string& section,
                                                             const std::string& key) {
    const QVariant value = settings_.value(KeyPath(section, key));
    if (!value.isValid()) {
        return std::nullopt;
    }
    // There is no type check: any value that is present reads as a string.
    return value.toString().toLocal8Bit().toStdString();
}

void QSettingsProfileStore::WriteString(const std::string& section, const std::string& key,
                                        const std::string& value) {
    settings_.setValue(KeyPath(section, key), QString::fromLocal8Bit(value));
}

void QSettingsProfileStore::DeleteValue(const std::string& section, const std::string& key) {
    settings_.remove(KeyPath(section, key));
}

}  // namespace varden
