/*
 * Writes an unattended run's progress to a stream, in one of two ways chosen once at construction:
 * on a terminal the line is redrawn after a carriage return and padded, and otherwise a new line
 * is printed each time the percentage enters another tenth. Finish closes an open terminal line so
 * that later text starts on a fresh line.
 */
#include "gui/cli/progress_line.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>

namespace varden {

namespace {

bool IsTerminal(std::FILE* out) {
#ifdef _WIN32
    return _isatty(_fileno(out)) != 0;
#else
    return isatty(fileno(out)) != 0;
#endif
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* out) : ProgressLine(out, IsTerminal(out)) {}

void ProgressLine::Show(double fraction, const std::string& text) {
    // Clamped, then floored: 0.999 shows "99 %", 1.2 shows "100 %", -0.5 shows "0 %".
    const double clamped = std::clamp(fraction, 0.0, 1.0);
    const int percent = static_cast<int>(std::floor(clamped * 100.0));
    const std::string line = std::to_string(percent) + " % " + text;
    if (terminal_) {
        // Pad over what a longer earlier line left on the screen.
        const std::size_t pad = shownWidth_ > line.size() ? shownWidth_ - line.size() : 0;
        std::fprintf(out_, "\r%s%*s", line.c_str(), static_cast<int>(pad), "");
        shownWidth_ = line.size();
    } else {
        // Tenths run from 0 to 10; lastTenth_ starts at -1, so the first call always prints, and
        // 37 % after 31 % prints nothing.
        const int tenth = percent / 10;
        if (tenth == lastTenth_) {
            return;
        }
        lastTenth_ = tenth;
        std::fprintf(out_, "%s\n", line.c_str());
    }
    std::fflush(out_);
}

void ProgressLine::Finish() {
    // Only a terminal line lacks its newline; the other lines already end with one.
    if (terminal_ && shownWidth_ > 0) {
        std::fputc('\n', out_);
        std::fflush(out_);
        shownWidth_ = 0;
    }
}

}  // namespace varden
