/*
 * Shows one line per ProgressJob in a vertical strip, hidden while no line is shown. Show creates
 * a job's line on first use through LineFor, then updates only the parts that differ and shows
 * both line and strip. End hides the line, and the strip once every line is hidden. Lines are
 * never removed, so lines_ has at most one per job ever shown, and StopButton still returns a
 * hidden line's button. A stop press emits the command id from the latest Show.
 */
#include "gui/job_progress_strip.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace varden {

namespace {

QString LineName(ProgressJob job) {
    // DataLogDownload gets "downloadProgress" and every other job "captureProgress"; these object
    // names make each line, its text and its button findable.
    return job == ProgressJob::DataLogDownload ? QStringLiteral("downloadProgress")
                                               : QStringLiteral("captureProgress");
}

}  // namespace

JobProgressStrip::JobProgressStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("jobProgress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(4);
    hide();
}

JobProgressStrip::Line& JobProgressStrip::LineFor(ProgressJob job) {
    auto found = lines_.find(job);
    if (found != lines_.end()) {
        return found->second;
    }
    Line line;
    // Parented to the strip, so Qt deletes the line's widgets with it; lines_ keeps plain
    // pointers.
    line.box = new QWidget(this);
    line.box->setObjectName(LineName(job));
    auto* grid = new QGridLayout(line.box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    line.caption = new QLabel(line.box);
    QFont bold = line.caption->font();
    bold.setBold(true);
    line.caption->setFont(bold);
    line.text = new QLabel(line.box);
    line.text->setObjectName(LineName(job) + QStringLiteral("Text"));
    line.text->setWordWrap(true);
    line.bar = new QProgressBar(line.box);
    line.bar->setTextVisible(false);
    line.bar->setMaximumHeight(12);
    line.stop = new QPushButton(line.box);
    line.stop->setObjectName(LineName(job) + QStringLiteral("Stop"));
    grid->addWidget(line.caption, 0, 0);
    // The stop button spans the caption and text rows beside them; the bar spans both columns
    // below.
    grid->addWidget(line.stop, 0, 1, 2, 1, Qt::AlignVCenter);
    grid->addWidget(line.text, 1, 0);
    grid->addWidget(line.bar, 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    static_cast<QVBoxLayout*>(layout())->addWidget(line.box);
    // The line is looked up again rather than captured, since the map's copy is the one Show
    // updates; a hidden line's button emits nothing.
    connect(line.stop, &QPushButton::clicked, this, [this, job] {
        auto current = lines_.find(job);
        if (current != lines_.end() && current->second.box->isVisible()) {
            Q_EMIT StopRequested(current->second.stopCommand);
        }
    });
    // std::map never moves its elements, so the returned reference stays valid as lines are added.
    return lines_.emplace(job, line).first->second;
}

void JobProgressStrip::Show(ProgressJob job, const JobProgress& progress) {
    Line& line = LineFor(job);
    // Stored on every Show, so a stop press sends the latest command.
    line.stopCommand = progress.stopCommand;
    // Only what changed is set, so a tick that changes nothing repaints nothing.
    const QString caption = QString::fromLocal8Bit(progress.caption);
    if (line.caption->text() != caption) {
        line.caption->setText(caption);
    }
    const QString text = QString::fromLocal8Bit(progress.text);
    if (line.text->text() != text) {
        line.text->setText(text);
    }
    const QString stopLabel = QString::fromLocal8Bit(progress.stopLabel);
    if (line.stop->text() != stopLabel) {
        line.stop->setText(stopLabel);
    }
    // An unknown total shows a busy bar.
    const int maximum = progress.total > 0 ? progress.total : 0;
    if (line.bar->maximum() != maximum) {
        line.bar->setRange(0, maximum);
    }
    if (line.bar->value() != progress.done) {
        line.bar->setValue(progress.done);
    }
    line.box->show();
    show();
}

void JobProgressStrip::End(ProgressJob job) {
    auto found = lines_.find(job);
    if (found != lines_.end()) {
        found->second.box->hide();
    }
    for (const auto& [other, line] : lines_) {
        // isHidden looks at the line alone, whatever the strip's own visibility.
        if (!line.box->isHidden()) {
            return;
        }
    }
    hide();
}

QString JobProgressStrip::Text(ProgressJob job) const {
    auto found = lines_.find(job);
    if (found == lines_.end() || found->second.box->isHidden()) {
        return QString();
    }
    return found->second.text->text();
}

QPushButton* JobProgressStrip::StopButton(ProgressJob job) const {
    auto found = lines_.find(job);
    return found == lines_.end() ? nullptr : found->second.stop;
}

}  // namespace varden
