#pragma once

#include "core/platform/shell.h"

class QWidget;

namespace varden {

class LightSourceInformation;

// Shows the dialog for `model` modally; the model holds what the fields show and take.
DialogResult RunLightSourceInformation(LightSourceInformation& model, QWidget* parent);

}  // namespace varden
