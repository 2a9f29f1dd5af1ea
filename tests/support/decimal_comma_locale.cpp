/*
 * Switches the C library to the German locale and checks that it took effect. The constructor
 * saves the current locale name, points LOCPATH at the build-tree locale directory, sets the
 * locale and formats 0.5, expecting "0,5". Failures are kept as text in problem_ rather than
 * thrown. The destructor restores the saved locale.
 */
#include "support/decimal_comma_locale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "support/platform_calls.h"

namespace varden::testing {

namespace {

#ifdef _WIN32
// The Windows name of the German locale; every Windows has it.
constexpr const char* kLocaleName = "German_Germany.1252";
#else
constexpr const char* kLocaleName = "de_DE.UTF-8";
#endif

}  // namespace

DecimalCommaLocale::DecimalCommaLocale() {
    // Copied into a string at once, because the buffer setlocale returns may be overwritten by the
    // next setlocale call.
    previous_ = std::setlocale(LC_ALL, nullptr);
    // glibc reads LOCPATH at every setlocale call.
    SetEnvironmentValue("LOCPATH", VARDEN_TEST_LOCALE_DIR);
    if (std::setlocale(LC_ALL, kLocaleName) == nullptr) {
        problem_ = std::string("the locale ") + kLocaleName + " was not found in " +
                   VARDEN_TEST_LOCALE_DIR +
                   "; the build generates it with localedef from the Debian package 'locales'";
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    if (std::string(text) != "0,5") {
        problem_ = std::string("printf writes ") + text + " under " + kLocaleName;
    }
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_ALL, previous_.c_str());
    RemoveEnvironmentValue("LOCPATH");
}

}  // namespace varden::testing
