#pragma once

#include <QAbstractButton>

namespace varden {

// The expand and collapse buttons of a header bar as one button that the keyboard reaches:
// it lies over the two bitmaps the background draws, takes Tab, Space and clicks, and is
// announced by what pressing it does ("Collapse the light-source section").
class SectionToggle : public QAbstractButton {
    Q_OBJECT
  public:
    SectionToggle(const QString& section, QWidget* parent);

    // Places the toggle over its bar's buttons at `barY` (client coordinates) and names it
    // after what a press does while the section is `shown`.
    void Show(int barY, bool shown);
    bool SectionShown() const { return shown_; }

  protected:
    // Only a focus frame: the bar's bitmaps show the buttons.
    void paintEvent(QPaintEvent* event) override;

  private:
    QString section_;
    bool shown_ = true;
};

}  // namespace varden
