#pragma once

#include <QDialog>

#include "facility/facility_settings.h"

class QLineEdit;

namespace varden {

// "Facility Database...": the libpq connection string (or service name) and this microscope's
// name. No password field: passwords stay where libpq keeps them (~/.pgpass, the service file).
class FacilityDatabaseDialog : public QDialog {
    Q_OBJECT

  public:
    FacilityDatabaseDialog(const FacilitySettings& current, QWidget* parent = nullptr);

    // What the operator set; the microscope's name is never empty (the host name by default).
    FacilitySettings Settings() const;
    QLineEdit* ConnectionField() const { return connection_; }
    QLineEdit* MicroscopeField() const { return microscope_; }

  private:
    QLineEdit* connection_;
    QLineEdit* microscope_;
};

}  // namespace varden
