#pragma once

#include "core/platform/shell.h"

class QWidget;

namespace varden {

class CaptureColumnChoice;

// Shows the dialog for `model` modally; the model holds what the fields show and take.
DialogResult RunCaptureColumnChoice(CaptureColumnChoice& model, QWidget* parent);

}  // namespace varden
