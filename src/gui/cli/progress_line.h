#pragma once

#include <cstdio>
#include <string>

namespace varden {

// The one progress line of an unattended run on stderr: rewritten in place on a terminal, and
// otherwise (a log file, a pipe) one line each time another tenth of the work is done, so that
// a log does not fill with carriage returns.
class ProgressLine {
  public:
    explicit ProgressLine(std::FILE* out);
    ProgressLine(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

    // `fraction` of the work is done (0 to 1); `text` says what is being done.
    void Show(double fraction, const std::string& text);
    // Ends the line, if one is open, before the summary or a message.
    void Finish();

  private:
    std::FILE* out_;
    bool terminal_;
    int lastTenth_ = -1;
    std::size_t shownWidth_ = 0;
};

}  // namespace varden
