#pragma once

#include <QWidget>
#include <array>

class QLabel;

namespace varden {

// The status bar along the bottom of the window: four sunken text panes whose right edges
// are given in pixels.
class PaneStatusBar : public QWidget {
    Q_OBJECT
  public:
    explicit PaneStatusBar(QWidget* parent = nullptr);

    void SetPaneEdges(const std::array<int, 4>& rightEdges);
    void SetPaneText(int pane, const QString& text);
    QString PaneText(int pane) const;
    // A notice over the whole bar for a while (the panes are back after it): something the
    // operator is told once, beside its message.
    void ShowNotice(const QString& text);
    QString Notice() const;
    static constexpr int kNoticeMs = 20000;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void LayOutPanes();

    std::array<QLabel*, 4> panes_{};
    std::array<int, 4> edges_{};
    QLabel* notice_ = nullptr;
};

}  // namespace varden
