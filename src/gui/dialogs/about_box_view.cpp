/*
 * Builds the About dialog from an AboutBox model. The program icon sits at the left beside a bold,
 * enlarged title, the version and a detail line, with an OK button below. All text comes from the
 * model's strings, decoded with the local 8-bit encoding, and each line can be selected with the
 * mouse. RunAboutBox shows the dialog modally and maps OK to DialogResult::Ok and any other way of
 * closing to Cancel.
 */
#include "gui/dialogs/about_box_view.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>

#include "core/app/about_box.h"

namespace varden {

namespace {

constexpr int kIconSize = 64;

// The object name lets a line be found by name, and selection lets the operator copy text such as
// the version.
QLabel* TextLine(const std::string& text, QWidget* parent, const char* name) {
    auto* label = new QLabel(QString::fromLocal8Bit(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// Only a title, system menu and close button are asked for, so no other caption buttons appear.
AboutBoxView::AboutBoxView(const AboutBox& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QString::fromLocal8Bit(model.caption));

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/icons/app.png")).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);

    QLabel* title = TextLine(model.title, this, "title");
    QFont bold = title->font();
    bold.setBold(true);
    // A quarter larger than the label font, so 8 points becomes 10.
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setHorizontalSpacing(16);
    // The icon spans rows 0 to 2 of column 0, so the three text lines stack beside it.
    layout->addWidget(icon, 0, 0, 3, 1);
    layout->addWidget(title, 0, 1);
    layout->addWidget(TextLine(model.version, this, "version"), 1, 1);
    layout->addWidget(TextLine(model.detail, this, "detail"), 2, 1);
    layout->addWidget(buttons, 3, 0, 1, 2);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

DialogResult RunAboutBox(AboutBox& model, QWidget* parent) {
    AboutBoxView view(model, parent);
    return view.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

}  // namespace varden
