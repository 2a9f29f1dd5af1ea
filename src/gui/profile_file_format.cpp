/*
 * Reads and writes the profile's INI text through QSettings' custom-format hooks. ReadProfile
 * turns "[section]" headers and "key=value" lines into "section/key" entries, decoding quoted
 * values with Unquoted. WriteProfile first writes the keys that have no section, then one header
 * per section. A value is quoted through WrittenForm only when its plain form would not read back
 * the same. ProfileFileFormat registers the pair once outside Windows.
 */
#include "gui/profile_file_format.h"

#include <QIODevice>
#include <QStringView>
#include <algorithm>

namespace varden {

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Only spaces and tabs are trimmed, unlike QString::trimmed, so any other whitespace stays part of
// a value.
QStringView Trimmed(QStringView text) {
    while (!text.isEmpty() && IsBlank(text.front())) {
        text = text.sliced(1);
    }
    while (!text.isEmpty() && IsBlank(text.back())) {
        text.chop(1);
    }
    return text;
}

bool IsQuoted(QStringView text) {
    // A lone `"` is 1 character long, so it reads as plain text.
    return text.size() >= 2 && text.front() == u'"' && text.back() == u'"';
}

int HexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') {
        return c.unicode() - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c.unicode() - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c.unicode() - u'A' + 10;
    }
    return -1;
}

QString Unquoted(QStringView inner) {
    QString text;
    text.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        // A backslash that ends the text is kept as it is.
        if (c != u'\\' || i + 1 == inner.size()) {
            text += c;
            continue;
        }
        const QChar next = inner[i + 1];
        if (next == u'\\' || next == u'"') {
            text += next;
        } else if (next == u'n') {
            text += u'\n';
        } else if (next == u'r') {
            text += u'\r';
        } else if (next == u't') {
            text += u'\t';
        } else if (next == u'x' && i + 3 < inner.size() && HexDigit(inner[i + 2]) >= 0 &&
                   HexDigit(inner[i + 3]) >= 0) {
            text += QChar(HexDigit(inner[i + 2]) * 16 + HexDigit(inner[i + 3]));
            i += 2;
        } else {
            // Example: `\q` stays `\q`; continue skips the ++i below, so q is read on the next
            // pass as an ordinary character.
            text += c;  // not an escape: the backslash is kept
            continue;
        }
        ++i;
    }
    return text;
}

QString ValueOf(QStringView written) {
    return IsQuoted(written) ? Unquoted(written.sliced(1, written.size() - 2)) : written.toString();
}

bool IsControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString WrittenForm(const QString& value) {
    // Examples: " a" is quoted because trimming changes it, and `"x"` is quoted because it has
    // quotes at both ends; `a "b" c` stays plain.
    const bool plainReadsBack =
        Trimmed(value).size() == value.size() && !IsQuoted(value) &&
        std::none_of(value.begin(), value.end(), [](QChar c) { return IsControl(c); });
    if (plainReadsBack) {
        return value;
    }
    QString text = QStringLiteral("\"");
    for (QChar c : value) {
        if (c == u'\\' || c == u'"') {
            text += u'\\';
            text += c;
        } else if (c == u'\n') {
            text += QStringLiteral("\\n");
        } else if (c == u'\r') {
            text += QStringLiteral("\\r");
        } else if (c == u'\t') {
            text += QStringLiteral("\\t");
        } else if (IsControl(c)) {
            // Other control characters, DEL included, become two lowercase hex digits, e.g. 0x01
            // as `\x01`.
            text += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            text += c;
        }
    }
    return text + u'"';
}

// The format's two functions go unused on Windows, whose profile is the registry.
[[maybe_unused]] bool ReadProfile(QIODevice& device, QSettings::SettingsMap& map) {
    QByteArray bytes = device.readAll();
    // Drops the UTF-8 byte-order mark.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);  // a byte-order mark left by some editors
    }
    const QString text = QString::fromUtf8(bytes);
    QString section;
    for (QStringView line : QStringView(text).split(u'\n')) {
        // Dropping a trailing \r lets files with CRLF line ends read the same.
        line = Trimmed(line.endsWith(u'\r') ? line.chopped(1) : line);
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') {
            continue;
        }
        if (line.front() == u'[') {
            line = line.sliced(1);
            // "[ Main ]" gives "Main"; a header without its closing bracket is still taken.
            section = Trimmed(line.endsWith(u']') ? line.chopped(1) : line).toString();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // A line with no "=" (-1), or with "=" first after trimming (an empty key), is skipped.
        if (equals <= 0) {
            continue;
        }
        const QString key = Trimmed(line.first(equals)).toString();
        // A key that occurs twice keeps its last value, since insert replaces.
        map.insert(section.isEmpty() ? key : section + u'/' + key,
                   ValueOf(Trimmed(line.sliced(equals + 1))));
    }
    return true;
}

[[maybe_unused]] bool WriteProfile(QIODevice& device, const QSettings::SettingsMap& map) {
    QString text;
    auto write = [&text](QStringView key, const QVariant& value) {
        text += key;
        text += u'=';
        text += WrittenForm(value.toString());
        text += u'\n';
    };
    // Values outside any section first: after a section header they would land in it.
    for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry) {
        if (!entry.key().contains(u'/')) {
            write(entry.key(), entry.value());
        }
    }
    QString section;
    for (auto entry = map.constBegin(); entry != map.constEnd(); ++entry) {
        const qsizetype slash = entry.key().indexOf(u'/');
        if (slash < 0) {
            continue;
        }
        // QMap keeps its keys sorted, so all keys of one section come together, and a header is
        // written only when the prefix changes.
        if (section.isNull() || entry.key().first(slash) != section) {
            section = entry.key().first(slash);
            if (!text.isEmpty()) {
                text += u'\n';
            }
            text += u'[' + section + QStringLiteral("]\n");
        }
        // Only the first slash splits, so "a/b/c" is written as "b/c" under [a] and reads back as
        // "a/b/c".
        write(QStringView(entry.key()).sliced(slash + 1), entry.value());
    }
    // Succeeds unless the device reports a write error.
    return device.write(text.toUtf8()) >= 0;
}

}  // namespace

QSettings::Format ProfileFileFormat() {
#ifdef Q_OS_WIN
    return QSettings::NativeFormat;  // the per-user registry holds texts as they are
#else
    // Same extension as Qt's own INI profile, so an existing profile is found where it was.
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), ReadProfile, WriteProfile);
    return format;
#endif
}

}  // namespace varden
