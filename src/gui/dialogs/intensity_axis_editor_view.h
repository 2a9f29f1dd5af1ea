#pragma once

#include "core/platform/shell.h"

class QWidget;

namespace varden {

class IntensityAxisEditor;

// Shows the dialog for `model` modally; the model holds what the fields show and take.
DialogResult RunIntensityAxisEditor(IntensityAxisEditor& model, QWidget* parent);

}  // namespace varden
