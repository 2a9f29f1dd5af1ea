#pragma once

#include <QSettings>

#include "core/platform/profile_store.h"

namespace varden {

// The per-user profile on QSettings: on Linux an INI file in the user's configuration folder,
// "Osterlin/<program name>.conf", in the program's own reading of INI text (a hand-edited value
// is the text its user wrote). Texts are in the 8-bit encoding of the rest of the program, which
// Qt 6 makes UTF-8 on Linux. Values that are absent or not of the asked type read as missing.
class QSettingsProfileStore : public ProfileStore {
  public:
    QSettingsProfileStore();  // organisation and application of the running program
    explicit QSettingsProfileStore(const QString& iniFile);

    std::optional<long long> ReadInt(const std::string& section, const std::string& key) override;
    void WriteInt(const std::string& section, const std::string& key, long long value) override;
    std::optional<std::string> ReadString(const std::string& section,
                                          const std::string& key) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    void DeleteValue(const std::string& section, const std::string& key) override;

  private:
    QSettings settings_;
};

}  // namespace varden
