#pragma once

#include "core/platform/shell.h"

class QWidget;

namespace varden {

class IrisSettingDialog;

// Shows the dialog for `model` modally; the model holds what the fields show and take.
DialogResult RunIrisSettingDialog(IrisSettingDialog& model, QWidget* parent);

}  // namespace varden
