#include "gui/dialogs/event_remark_entry_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/record/stability_record.h"
#include "core/stability/event_remark_entry.h"

namespace varden {

namespace {

// Hands the field's text to the model whenever the field loses the focus.
class FocusLossToModel : public QObject {
  public:
    FocusLossToModel(QPlainTextEdit& field, EventRemarkEntry& model)
        : QObject(&field), field_(field), model_(model) {}

    void Deliver() { model_.TakeDescription(field_.toPlainText().toLocal8Bit().toStdString()); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &field_ && event->type() == QEvent::FocusOut) {
            Deliver();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPlainTextEdit& field_;
    EventRemarkEntry& model_;
};

// Enter chooses OK as in any dialog; Ctrl+Enter starts a new line of the remark.
class EnterChoosesOk : public QObject {
  public:
    EnterChoosesOk(QPlainTextEdit& field, QPushButton& ok) : QObject(&field), ok_(ok) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
            return false;
        }
        if (key->modifiers() & Qt::ControlModifier) {
            static_cast<QPlainTextEdit*>(watched)->insertPlainText(QStringLiteral("\n"));
        } else {
            ok_.click();
        }
        return true;
    }

  private:
    QPushButton& ok_;
};

// Keeps the field within the longest remark the record stores, so what the operator sees is
// what is kept; the cut falls on a character boundary.
void KeepWithinLimit(QPlainTextEdit& field) {
    const QByteArray bytes = field.toPlainText().toLocal8Bit();
    if (static_cast<std::size_t>(bytes.size()) <= EventRemarkEntry::kMaxDescription) {
        return;
    }
    const std::string_view kept =
        CutText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                EventRemarkEntry::kMaxDescription);
    const QSignalBlocker quiet(field);
    field.setPlainText(QString::fromLocal8Bit(kept.data(), static_cast<qsizetype>(kept.size())));
    field.moveCursor(QTextCursor::End);
}

}  // namespace

DialogResult RunEventRemarkEntry(EventRemarkEntry& model, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Event Entry"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("Event Description:"), &dialog);
    auto* field = new QPlainTextEdit(&dialog);
    field->setObjectName(QStringLiteral("description"));
    field->setPlainText(QString::fromLocal8Bit(model.description));
    field->setTabChangesFocus(true);
    field->setAccessibleName(QStringLiteral("Event description"));
    label->setBuddy(field);
    layout->addWidget(label);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);

    KeepWithinLimit(*field);
    QObject::connect(field, &QPlainTextEdit::textChanged, field,
                     [field] { KeepWithinLimit(*field); });
    field->installEventFilter(new EnterChoosesOk(*field, *buttons->button(QDialogButtonBox::Ok)));

    auto* toModel = new FocusLossToModel(*field, model);
    field->installEventFilter(toModel);
    // OK can be chosen without the field losing the focus first (a shortcut, a press of the
    // default button by keyboard); the text typed is taken all the same.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, toModel] {
        toModel->Deliver();
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    field->setFocus();
    return dialog.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

}  // namespace varden
