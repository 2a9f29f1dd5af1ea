#pragma once

#include <QDialog>

#include "core/platform/shell.h"

namespace varden {

class AboutBox;

// The About box: the icon beside the program's name, version and what it is for, and an OK
// button. OK, Escape and the close box all close it.
class AboutBoxView : public QDialog {
    Q_OBJECT
  public:
    AboutBoxView(const AboutBox& model, QWidget* parent);
};

// Shows the About box for `model` modally.
DialogResult RunAboutBox(AboutBox& model, QWidget* parent);

}  // namespace varden
