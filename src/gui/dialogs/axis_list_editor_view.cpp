#include "gui/dialogs/axis_list_editor_view.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/snapshot/axis_list_editor.h"
#include "gui/dialogs/crlf_text.h"

namespace varden {

namespace {

// The list editor: one multi-line box in which Enter starts a new line. The box's text goes
// to the model whenever the box loses the focus, and once more on OK for a box that still
// holds it.
class AxisListEditorView : public QDialog {
  public:
    AxisListEditorView(AxisListEditor& model, QWidget* parent) : QDialog(parent), model_(model) {
        setWindowTitle(model.caption.empty() ? QStringLiteral("Enter Filter Cubes")
                                             : QString::fromLocal8Bit(model.caption));
        box_ = new QPlainTextEdit(this);
        box_->setObjectName(QStringLiteral("listBox"));
        box_->setAccessibleName(windowTitle() + QStringLiteral(", one entry per line"));
        box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box_->setTabChangesFocus(true);
        box_->setPlainText(ToBoxText(model.listText));
        box_->installEventFilter(this);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box_);
        layout->addWidget(buttons);
    }

    ~AxisListEditorView() override { box_->removeEventFilter(this); }
    AxisListEditorView(const AxisListEditorView&) = delete;
    AxisListEditorView& operator=(const AxisListEditorView&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ && event->type() == QEvent::FocusOut) {
            TakeBox();
        }
        return QDialog::eventFilter(watched, event);
    }

    void accept() override {
        TakeBox();
        // What cannot be taken is named and the dialog stays open with the text as typed.
        const std::string refusal = model_.Refusal();
        if (!refusal.empty()) {
            QMessageBox::warning(this, windowTitle(), QString::fromLocal8Bit(refusal));
            return;
        }
        QDialog::accept();
    }

  private:
    void TakeBox() { model_.TakeListText(ToModelText(box_->toPlainText())); }

    AxisListEditor& model_;
    QPlainTextEdit* box_ = nullptr;
};

}  // namespace

DialogResult RunAxisListEditor(AxisListEditor& model, QWidget* parent) {
    AxisListEditorView view(model, parent);
    return view.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

}  // namespace varden
