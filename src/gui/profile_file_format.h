#pragma once

#include <QSettings>

namespace varden {

// The profile's INI text, read and written by the program itself, because a profile is a file
// that users edit by hand. A value is the text after "=" as it stands (surrounding blanks
// aside): commas, quotes, semicolons and backslashes are part of it, and no value ever swallows
// the lines after it. Only a value that starts and ends with a double quote is a quoted text;
// inside it \" \\ \r \n \t and \xHH stand for one character. The writer quotes a text only when
// the plain form would not read back the same (surrounding blanks, control characters, or
// quotes at both ends). Text is UTF-8.
QSettings::Format ProfileFileFormat();

}  // namespace varden
