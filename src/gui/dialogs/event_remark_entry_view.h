#pragma once

#include "core/platform/shell.h"

class QWidget;

namespace varden {

class EventRemarkEntry;

// Shows the dialog for `model` modally; the model holds what the fields show and take.
DialogResult RunEventRemarkEntry(EventRemarkEntry& model, QWidget* parent);

}  // namespace varden
