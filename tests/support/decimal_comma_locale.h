#pragma once

#include <string>

namespace varden::testing {

// Switches the C library to a locale whose decimal separator is a comma, as QApplication does
// for an operator in Germany, and back to the previous locale when the object goes. The locale
// is generated into the build tree, so it needs nothing installed system-wide.
class DecimalCommaLocale {
  public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // Whether printf now writes a comma; when not, Problem() says why.
    bool Active() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

  private:
    std::string previous_;
    std::string problem_;
};

}  // namespace varden::testing
