#pragma once

#include <QSpinBox>
#include <optional>

namespace varden {

// A spin box that both shows an instrument's value and lets the operator enter a new one.
// Values shown by the instrument never raise ValueEntered, and while the operator is typing
// they wait, so a poll cannot overwrite a half-typed entry; a value that waited is shown when
// the operator leaves the field without entering anything. ValueEntered is raised for Enter,
// for leaving the field after a change, and for each arrow step. The mouse wheel changes the
// value only while the field has the focus, so scrolling past it changes nothing.
class ReadoutSpinBox : public QSpinBox {
    Q_OBJECT
  public:
    explicit ReadoutSpinBox(QWidget* parent = nullptr);

    void ShowValue(int value);
    // The value the field shows, a half-typed entry included; the entry is taken as entered.
    int ShownValue();

  Q_SIGNALS:
    void ValueEntered(int value);

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void EndEditing(bool entered);

    bool showing_ = false;
    bool editing_ = false;
    std::optional<int> waiting_;
};

}  // namespace varden
