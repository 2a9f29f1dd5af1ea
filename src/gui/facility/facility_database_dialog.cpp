/*
 * Edits the facility database settings. The constructor fills two line edits from the current
 * FacilitySettings. After the dialog closes, Settings() builds new settings from the fields' text,
 * so the fields are the dialog's only state.
 */
#include "gui/facility/facility_database_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace varden {

FacilityDatabaseDialog::FacilityDatabaseDialog(const FacilitySettings& current, QWidget* parent)
    : QDialog(parent),
      connection_(new QLineEdit(QString::fromStdString(current.connection), this)),
      microscope_(new QLineEdit(QString::fromStdString(MicroscopeName(current.microscope)), this)) {
    setWindowTitle(tr("Facility Database"));
    connection_->setPlaceholderText(tr("service=facility  or  host=... dbname=... user=..."));
    connection_->setMinimumWidth(380);
    auto* form = new QFormLayout;
    form->addRow(tr("&Connection:"), connection_);
    form->addRow(tr("&Microscope:"), microscope_);
    // %1 is filled from kFacilityDbVariable, so the note names whatever that constant holds.
    auto* note = new QLabel(
        tr("Passwords are not kept here: libpq reads them from ~/.pgpass or the service file. "
           "Add sslmode=verify-full to check the server's certificate. %1 overrides this "
           "setting.")
            .arg(QString::fromLatin1(kFacilityDbVariable)),
        this);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Blanks at either end of both fields are dropped, and the microscope text passes through
// MicroscopeName again, as the constructor's value did.
FacilitySettings FacilityDatabaseDialog::Settings() const {
    return FacilitySettings{connection_->text().trimmed().toStdString(),
                            MicroscopeName(microscope_->text().trimmed().toStdString())};
}

}  // namespace varden
