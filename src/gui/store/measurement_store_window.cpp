/*
 * A dialog that opens the measurement store at a given path with its own MeasurementStore, lists
 * the runs newest first, and lets the operator export a stability record or delete runs. Reload
 * rebuilds runs_ and the table together, so each table row indexes runs_ directly, and Selected
 * maps the current row back to a run. Each command asks before it acts, changes the store, then
 * calls Reload so the list and the summary show the result. When the store cannot be opened, the
 * commands stay disabled and the summary shows why.
 */
#include "gui/store/measurement_store_window.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/export/csv_export.h"
#include "core/stability/stability_export.h"
#include "gui/store/panel_store.h"
#include "store/run_text.h"

namespace varden {

namespace {

const QString kCaption = QStringLiteral("Measurement Store");

// Below 1 MiB the size is rounded up to whole kB, so 1,500 bytes reads "2 kB" and a nonempty file
// never reads "0 kB". From 1 MiB on it is shown in MB with one decimal, so 1,572,864 bytes reads
// "1.5 MB".
QString SizeText(qint64 bytes) {
    if (bytes < 1024 * 1024) {
        return QStringLiteral("%1 kB").arg((bytes + 1023) / 1024);
    }
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / (1024.0 * 1024.0), 0, 'f', 1);
}

QString StateText(RunState state) {
    switch (state) {
        case RunState::Open: return QStringLiteral("not closed");
        case RunState::Closed: return QStringLiteral("not exported");
        case RunState::Exported: return QStringLiteral("exported");
    }
    // Reached only for a value outside the three cases, and it leaves the cell empty.
    return {};
}

// Where the run is with the facility database: sent, waiting, or set aside and why.
QString FacilityText(const StoredRun& run) {
    // A sent run reads "sent" even if a set-aside reason is also stored. An open run that is
    // neither sent nor set aside shows nothing.
    if (run.pushed) {
        return QStringLiteral("sent");
    }
    if (!run.setAside.empty()) {
        return QStringLiteral("set aside: ") + QString::fromStdString(run.setAside);
    }
    return run.state == RunState::Open ? QString() : QStringLiteral("waiting");
}

}  // namespace

MeasurementStoreWindow::MeasurementStoreWindow(const std::string& storePath, Clock& clock,
                                               QWidget* parent)
    : QDialog(parent), path_(storePath), clock_(clock) {
    setWindowTitle(kCaption);
    summary_ = new QLabel(this);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table_ = new QTableWidget(0, 6, this);
    table_->setHorizontalHeaderLabels(
        {tr("Date"), tr("Kind"), tr("Duration"), tr("Samples"), tr("State"), tr("Facility")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setAccessibleName(tr("Runs in the store"));

    auto* exportButton = new QPushButton(tr("&Export..."), this);
    auto* deleteButton = new QPushButton(tr("&Delete"), this);
    auto* olderButton = new QPushButton(tr("Delete runs &older than..."), this);
    auto* closeButton = new QPushButton(tr("Close"), this);
    connect(exportButton, &QPushButton::clicked, this, &MeasurementStoreWindow::ExportSelected);
    connect(deleteButton, &QPushButton::clicked, this, &MeasurementStoreWindow::DeleteSelected);
    connect(olderButton, &QPushButton::clicked, this, &MeasurementStoreWindow::DeleteOlderThan);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(exportButton);
    buttons->addWidget(deleteButton);
    buttons->addWidget(olderButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(table_);
    layout->addLayout(buttons);
    resize(720, 360);

    // On failure Reload is never called, so the table stays empty and only Close works.
    if (!store_.Open(path_, clock_)) {
        summary_->setText(QString::fromStdString(store_.Problem()));
        for (QPushButton* button : {exportButton, deleteButton, olderButton}) {
            button->setEnabled(false);
        }
        return;
    }
    Reload();
}

void MeasurementStoreWindow::Reload() {
    // Finished runs come first, then only the open ones picked from the unexported runs; the sort
    // below decides the order shown.
    runs_ = store_.FinishedRuns();
    for (StoredRun& run : store_.UnexportedRuns()) {
        if (run.state == RunState::Open) {
            runs_.push_back(std::move(run));
        }
    }
    // Newest start comes first. Runs started in the same second fall back to the larger id first,
    // so equal start times still get a fixed order.
    std::sort(runs_.begin(), runs_.end(), [](const StoredRun& a, const StoredRun& b) {
        return a.info.startedAt != b.info.startedAt ? a.info.startedAt > b.info.startedAt
                                                    : a.id > b.id;
    });
    const QString path = QString::fromStdString(path_);
    // The size counts the store's "-wal" file too; QFileInfo gives 0 for a file that does not
    // exist.
    const qint64 bytes = QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    summary_->setText(
        tr("%1\n%2, %3")
            .arg(path, SizeText(bytes),
                 QString::fromStdString(CountText(static_cast<int64_t>(runs_.size()), "run"))));

    // Rows follow runs_ one for one, which Selected relies on.
    table_->setRowCount(static_cast<int>(runs_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const StoredRun& run = runs_[static_cast<std::size_t>(row)];
        const bool stability = run.info.kind == RunKind::Stability;
        // Duration is filled only for stability runs. The state cell adds ", interrupted" when the
        // run carries that flag.
        const QString cells[] = {
            QString::fromStdString(RunStartText(clock_, run.info.startedAt)),
            QString::fromUtf8(RunKindName(run.info.kind)),
            stability ? QString::fromStdString(RunDurationText(run.lastSeconds)) : QString(),
            QString::number(run.items),
            StateText(run.state) + (run.interrupted ? QStringLiteral(", interrupted") : QString()),
            FacilityText(run),
        };
        for (int column = 0; column < static_cast<int>(std::size(cells)); ++column) {
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
        }
    }
    table_->resizeColumnsToContents();
}

// With no current row the row is -1, and any row outside runs_ gives null. The pointer stays valid
// only until the next Reload replaces runs_.
const StoredRun* MeasurementStoreWindow::Selected() const {
    const int row = table_->currentRow();
    return row >= 0 && row < static_cast<int>(runs_.size()) ? &runs_[static_cast<std::size_t>(row)]
                                                            : nullptr;
}

// No is the default button, so pressing Enter declines.
bool MeasurementStoreWindow::Confirm(const QString& question) {
    return QMessageBox::question(this, kCaption, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MeasurementStoreWindow::Tell(const QString& text) {
    QMessageBox::information(this, kCaption, text);
}

void MeasurementStoreWindow::ExportSelected() {
    const StoredRun* run = Selected();
    if (run == nullptr) {
        Tell(tr("Choose a run first."));
        return;
    }
    if (run->info.kind != RunKind::Stability) {
        Tell(
            tr("Only stability records are exported from here; a capture table or data log "
               "is saved from its own page."));
        return;
    }
    const QString chosen = QFileDialog::getSaveFileName(this, tr("Export Stability Record"),
                                                        QString(), tr("CSV files (*.csv)"));
    if (chosen.isEmpty()) {
        return;
    }
    // Completed as every other save completes its name; the dialog asked only about the name
    // as typed, so a completed name that exists is asked about here.
    const QString target = QString::fromStdString(CompleteExportPath(chosen.toStdString()));
    // The question is asked only when completion changed the name, because an unchanged name was
    // already confirmed by the file dialog.
    if (target != chosen && QFileInfo::exists(target) &&
        !Confirm(tr("%1 already exists.\nDo you want to replace it?").arg(target))) {
        return;
    }
    StabilityRecord record;
    std::string error;
    // A failed read and a failed write both end in the message below, carrying either the store's
    // problem or the writer's error.
    if (!store_.ReadStability(run->id, record)) {
        error = store_.Problem();
    } else if (WriteStabilityExport(target.toStdString(), record, run->info.calibrationDue, clock_,
                                    clock_.Now(), error)) {
        // An open run is the panel's own record: saving it there marks it.
        if (run->state == RunState::Closed) {
            store_.SetState(run->id, RunState::Exported);
        }
        // Reload runs only on success. It replaces runs_, so run is not used after it.
        Reload();
        return;
    }
    Tell(tr("The record could not be written to %1: %2. Nothing was lost.")
             .arg(target, QString::fromStdString(error)));
}

void MeasurementStoreWindow::DeleteSelected() {
    const StoredRun* run = Selected();
    if (run == nullptr) {
        Tell(tr("Choose a run first."));
        return;
    }
    if (run->state == RunState::Open) {
        Tell(
            tr("This run is still open (being taken, or not yet recovered or let go): it "
               "cannot be deleted."));
        return;
    }
    // %4 adds ", never exported" unless the run was exported, so the operator is warned before
    // deleting a run that was never exported.
    const QString question =
        tr("Delete the %1 run of %2 (%3)%4? This cannot be undone.")
            .arg(QString::fromUtf8(RunKindName(run->info.kind)),
                 QString::fromStdString(RunStartText(clock_, run->info.startedAt)),
                 QString::fromStdString(CountText(run->items, "item")))
            .arg(run->state == RunState::Exported ? QString() : tr(", never exported"));
    if (!Confirm(question)) {
        return;
    }
    // Reload follows even on failure, so the list shows what the store now holds.
    if (!store_.DeleteRun(run->id)) {
        Tell(QString::fromStdString(store_.Problem()));
    }
    Reload();
}

void MeasurementStoreWindow::DeleteOlderThan() {
    bool given = false;
    // 0 days is taken as it reads: every run started before now (the question that follows
    // says how many); a field that refused it would put its last good value back unseen.
    const int days = QInputDialog::getInt(this, kCaption, tr("Delete runs older than (days):"), 90,
                                          0, 36500, 1, &given);
    if (!given) {
        return;
    }
    // The cutoff is in seconds before now: 90 days gives now minus 7,776,000.
    const int64_t before = clock_.Now() - int64_t{days} * 86400;
    std::vector<int64_t> old;
    // Runs are picked from runs_ as last loaded, not re-read from the store, and open runs are
    // never picked.
    for (const StoredRun& run : runs_) {
        if (run.info.startedAt < before && run.state != RunState::Open) {
            old.push_back(run.id);
        }
    }
    if (old.empty()) {
        Tell(tr("No run is older than %1.").arg(QString::fromStdString(CountText(days, "day"))));
        return;
    }
    if (!Confirm(
            tr("Delete %1 started before %2? This cannot be undone.")
                .arg(QString::fromStdString(CountText(static_cast<int64_t>(old.size()), "run")),
                     QString::fromStdString(RunStartText(clock_, before))))) {
        return;
    }
    // Deletion stops at the first failure and reports it. Runs deleted before that stay deleted,
    // and Reload shows what is left.
    for (int64_t id : old) {
        if (!store_.DeleteRun(id)) {
            Tell(QString::fromStdString(store_.Problem()));
            break;
        }
    }
    Reload();
}

}  // namespace varden
