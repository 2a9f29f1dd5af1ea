/*
 * A keyboard-reachable button laid over a header bar's expand and collapse bitmaps: Show moves it
 * onto its bar and renames it after the section's state, and painting adds only a focus frame.
 */
#include "gui/section_toggle.h"

#include <QPainter>

#include "core/app/window_layout.h"

namespace varden {

namespace {

// Both bitmaps of a bar, as the clicks on the background take them.
constexpr int kToggleLeft = kExpandButtonX;
constexpr int kToggleWidth = 31;

}  // namespace

SectionToggle::SectionToggle(const QString& section, QWidget* parent)
    : QAbstractButton(parent), section_(section) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Starts at the top with the section shown until the owner calls Show with its bar's position.
    Show(0, true);
}

void SectionToggle::Show(int barY, bool shown) {
    shown_ = shown;
    setGeometry(kToggleLeft, barY, kToggleWidth, kBarHeight + 1);
    const QString action = shown ? tr("Collapse the %1") : tr("Expand the %1");
    setAccessibleName(action.arg(section_));
    setToolTip(action.arg(section_));
    update();
}

void SectionToggle::paintEvent(QPaintEvent*) {
    if (!hasFocus()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace varden
