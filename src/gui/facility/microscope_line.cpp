/*
 * A flat button showing the microscope name for the source sourceNow_ reports, refreshed every
 * second and after each rename. Clicking opens a dialog prefilled with the current name; an
 * accepted, non-blank answer goes to MicroscopeChoice::Name. The button keeps no name of its own:
 * each refresh asks choice_ again, so a new source or a profile change shows at the next tick.
 */
#include "gui/facility/microscope_line.h"

#include <QInputDialog>

#include "core/source/light_sources.h"

namespace varden {

namespace {

constexpr int kRefreshMs = 1000;

}  // namespace

MicroscopeLine::MicroscopeLine(MicroscopeChoice& choice, SourceNow sourceNow, QWidget* parent)
    : QPushButton(parent), choice_(choice), sourceNow_(std::move(sourceNow)) {
    setObjectName(QStringLiteral("microscopeLine"));
    setFlat(true);
    setStyleSheet(QStringLiteral("text-align: left; padding: 2px 4px;"));
    setToolTip(tr("The microscope this panel's runs are stamped with; click to change it."));
    connect(this, &QPushButton::clicked, this, &MicroscopeLine::AskName);
    connect(&refresh_, &QTimer::timeout, this, &MicroscopeLine::Refresh);
    refresh_.start(kRefreshMs);
    // The first refresh is immediate rather than a second later.
    Refresh();
}

MicroscopeLine::Source MicroscopeLine::ConnectedSource(LightSources& sources) {
    LightSourceUnit& source = sources.Front();
    if (!source.Connected()) {
        // Both fields empty: For then skips the per-source memory.
        return {};
    }
    // These kind strings go into the profile key through SourceKey, so changing them loses what
    // was remembered.
    return {sources.LampInFront() ? "lamp" : "LED", source.Serial()};
}

void MicroscopeLine::Refresh() {
    const Source source = sourceNow_();
    const QString text =
        tr("Microscope: %1").arg(QString::fromStdString(choice_.For(source.kind, source.serial)));
    // Set only on change, so a tick with the same name repaints nothing.
    if (text != this->text()) {
        setText(text);
    }
}

void MicroscopeLine::Rename(const QString& name) {
    // Trimmed, so a name of only spaces changes nothing.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        return;
    }
    // The source is read again here rather than taken from when the dialog opened.
    const Source source = sourceNow_();
    choice_.Name(source.kind, source.serial, trimmed.toStdString());
    Refresh();
}

void MicroscopeLine::AskName() {
    const Source source = sourceNow_();
    bool accepted = false;
    const QString name = QInputDialog::getText(
        this, tr("Microscope"), tr("The microscope this panel measures:"), QLineEdit::Normal,
        QString::fromStdString(choice_.For(source.kind, source.serial)), &accepted);
    if (accepted) {
        Rename(name);
    }
}

}  // namespace varden
