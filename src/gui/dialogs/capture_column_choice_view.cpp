/*
 * Shows the modal choice of magnification and filter wavelength for a snapshot capture. The model
 * is opened first, then two drop-down lists are filled from its item names, each starting on its
 * first item. Every change in either list goes to the model at once, so the choice lives in the
 * model rather than the dialog. OK or Cancel only decides the DialogResult returned.
 */
#include "gui/dialogs/capture_column_choice_view.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "core/snapshot/capture_column_choice.h"

namespace varden {

namespace {

// An empty item list leaves the box with no current item (-1) rather than a blank entry.
QComboBox* DropDown(const std::vector<std::string>& items, const QString& name,
                    const QString& spokenName, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setAccessibleName(spokenName);
    for (const std::string& item : items) {
        list->addItem(QString::fromLocal8Bit(item));
    }
    list->setCurrentIndex(items.empty() ? -1 : 0);
    return list;
}

}  // namespace

DialogResult RunCaptureColumnChoice(CaptureColumnChoice& model, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Magnification and Filter Selection"));
    // Opened before its item lists are read and before any selection reaches it.
    model.Open();
    QComboBox* magnifications =
        DropDown(model.MagnificationItems(), QStringLiteral("magnificationList"),
                 QStringLiteral("Magnification for the scan"), &dialog);
    QComboBox* wavelengths =
        DropDown(model.WavelengthItems(), QStringLiteral("wavelengthList"),
                 QStringLiteral("Filter set (wavelength) for the scan"), &dialog);
    // Connected after the lists are filled and set, so the initial index 0 is not reported and
    // only the operator's changes reach the model. Those changes stay in the model even when
    // Cancel closes the dialog.
    QObject::connect(magnifications, &QComboBox::currentIndexChanged, &dialog,
                     [&model](int index) { model.SelectMagnification(index); });
    QObject::connect(wavelengths, &QComboBox::currentIndexChanged, &dialog,
                     [&model](int index) { model.SelectWavelength(index); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Please Select Magnification for Scan:"), &dialog));
    layout->addWidget(magnifications);
    layout->addWidget(new QLabel(QStringLiteral("Please select wavelength:"), &dialog));
    layout->addWidget(wavelengths);
    layout->addWidget(buttons);
    // Any other way of closing counts as Cancel; the connections end when the dialog goes out of
    // scope.
    return dialog.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

}  // namespace varden
