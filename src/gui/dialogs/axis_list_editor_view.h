#pragma once

#include "core/platform/shell.h"

class QWidget;

namespace varden {

class AxisListEditor;

// Shows the dialog for `model` modally; the model holds what the fields show and take.
DialogResult RunAxisListEditor(AxisListEditor& model, QWidget* parent);

}  // namespace varden
