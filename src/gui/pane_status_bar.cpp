/*
 * Shows four sunken labels side by side, each ending at a given right edge, and an optional notice
 * label that covers all four for kNoticeMs. LayOutPanes recomputes every place on resize, on new
 * edges and when the notice is first made.
 */
#include "gui/pane_status_bar.h"

#include <QLabel>
#include <QTimer>

namespace varden {

PaneStatusBar::PaneStatusBar(QWidget* parent) : QWidget(parent) {
    // What the source polls write into each pane, so that a screen reader says what it hears.
    const QString names[] = {tr("Calibration"), tr("Source hours"), tr("Output power"),
                             tr("Intensity")};
    // names holds four entries to match the four panes.
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        panes_[i] = new QLabel(this);
        panes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panes_[i]->setIndent(4);
        panes_[i]->setAccessibleName(names[i]);
    }
    // The bar fills its own background, so the client area's painting never shows through it.
    setAutoFillBackground(true);
}

void PaneStatusBar::ShowNotice(const QString& text) {
    if (notice_ == nullptr) {
        // Made when first needed: most sessions have nothing to tell.
        notice_ = new QLabel(this);
        notice_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        notice_->setIndent(4);
        notice_->setAutoFillBackground(true);
        notice_->setAccessibleName(tr("Notice"));
        // Laying out at once gives the new notice its full-bar geometry before it is first shown.
        LayOutPanes();
    }
    notice_->setText(text);
    notice_->setToolTip(text);
    notice_->show();
    // raise() stacks the notice above the panes, which were created earlier.
    notice_->raise();
    // The timer is tied to notice_, so it is dropped if the label goes away.
    QTimer::singleShot(kNoticeMs, notice_, [this] { notice_->hide(); });
}

QString PaneStatusBar::Notice() const {
    // Empty when no notice was ever made and again once the timer has hidden it.
    return notice_ == nullptr || notice_->isHidden() ? QString() : notice_->text();
}

void PaneStatusBar::SetPaneEdges(const std::array<int, 4>& rightEdges) {
    edges_ = rightEdges;
    LayOutPanes();
}

void PaneStatusBar::SetPaneText(int pane, const QString& text) {
    // A pane index outside 0..3 is ignored.
    if (pane >= 0 && pane < static_cast<int>(panes_.size())) {
        panes_[static_cast<std::size_t>(pane)]->setText(text);
    }
}

QString PaneStatusBar::PaneText(int pane) const {
    if (pane >= 0 && pane < static_cast<int>(panes_.size())) {
        return panes_[static_cast<std::size_t>(pane)]->text();
    }
    return {};
}

void PaneStatusBar::resizeEvent(QResizeEvent*) {
    LayOutPanes();
}

void PaneStatusBar::LayOutPanes() {
    if (notice_ != nullptr) {
        notice_->setGeometry(0, 2, width(), height() - 3);
    }
    int left = 0;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
        // Example: edges {100,200,300,400} at width 350 give widths 98, 98, 98 and 350-300-2 = 48.
        // Before SetPaneEdges every edge is 0, so every pane is 0 wide.
        const int right = std::min(edges_[i], width());
        panes_[i]->setGeometry(left, 2, std::max(0, right - left - 2), height() - 3);
        left = right;
    }
}

}  // namespace varden
