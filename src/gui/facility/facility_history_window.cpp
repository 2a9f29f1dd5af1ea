/*
 * Shows run history in groups, read off the GUI thread. Load starts a thread that calls
 * ReadHistory and posts the result to Show on the window's thread, which rebuilds the groups and
 * the group chooser; ShowGroup then fills the chart, warnings and baseline chooser for one group.
 * Picking a baseline marks it in memory, redraws through Show and hands the lasting write to
 * KeepBaselineMark on a second thread. Both threads chain on their predecessor, and the destructor
 * joins them.
 */
#include "gui/facility/facility_history_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include "facility/facility_schema.h"
#include "gui/facility/history_chart.h"

namespace varden {

namespace {

// The history from the facility database with the local runs it lacks; the local store alone
// when no database is set or it cannot be read (the note says so).
HistoryRuns ReadHistory(const std::string& storePath, const FacilitySettings& settings,
                        Clock& clock, QString& note) {
    MeasurementStore store;
    HistoryRuns local;
    if (!store.Open(storePath, clock) ||
        !LoadLocalHistory(store, MicroscopeName(settings.microscope), local)) {
        note = QString::fromStdString(store.Problem());
    }
    if (settings.connection.empty()) {
        note = FacilityHistoryWindow::tr("This computer's runs (no facility database is set).");
        return local;
    }
    PgConnection db;
    HistoryRuns facility;
    std::string why;
    // A failed connect, schema preparation or facility load all end in the local-only result, with
    // `why` in the note.
    if (!db.Connect(settings.connection)) {
        why = db.Problem();
    } else if (PrepareFacilitySchema(db, why) && LoadFacilityHistory(db, "", facility, why)) {
        note = FacilityHistoryWindow::tr("The facility's runs with this computer's.");
        return MergeHistory(std::move(facility), std::move(local));
    }
    note =
        FacilityHistoryWindow::tr("This computer's runs only: %1").arg(QString::fromStdString(why));
    return local;
}

// The mark is kept where the run is: the facility database when one is set (an insert, which
// the restricted role may do), and the local store when the run is there.
void KeepBaselineMark(const std::string& uuid, const std::string& storePath,
                      const FacilitySettings& settings, Clock& clock) {
    MeasurementStore store;
    if (store.Open(storePath, clock)) {
        // Every finished run with this uuid is marked, not only the first. An unopened store is
        // skipped, and the database still gets the mark.
        for (const StoredRun& run : store.FinishedRuns()) {
            if (run.uuid == uuid) {
                store.MarkBaseline(run.id, clock.Now());
            }
        }
    }
    PgConnection db;
    if (!settings.connection.empty() && db.Connect(settings.connection)) {
        // The EXISTS guard makes the insert add nothing when the facility has no such run; the
        // result of Exec is not checked.
        db.Exec(
            "INSERT INTO baseline_marks(run) SELECT $1::uuid WHERE EXISTS "
            "(SELECT 1 FROM runs WHERE uuid = $1::uuid)",
            {uuid});
    }
}

}  // namespace

FacilityHistoryWindow::FacilityHistoryWindow(QWidget* parent, HistoryThresholds thresholds)
    : QWidget(parent, Qt::Window),
      thresholds_(thresholds),
      groupChooser_(new QComboBox(this)),
      baselineChooser_(new QComboBox(this)),
      chart_(new HistoryChart(this)),
      warnings_(new QListWidget(this)),
      note_(new QLabel(tr("Reading the history..."), this)) {
    setWindowTitle(tr("Facility History"));
    baselineChooser_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    baselineChooser_->setToolTip(tr("The capture the powers are compared with"));
    auto* choosers = new QHBoxLayout;
    auto* groupLabel = new QLabel(tr("&Microscope and source:"), this);
    groupLabel->setBuddy(groupChooser_);
    auto* baselineLabel = new QLabel(tr("&Baseline:"), this);
    baselineLabel->setBuddy(baselineChooser_);
    choosers->addWidget(groupLabel);
    choosers->addWidget(groupChooser_, 1);
    choosers->addWidget(baselineLabel);
    choosers->addWidget(baselineChooser_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choosers);
    layout->addWidget(chart_, 1);
    warnings_->setMaximumHeight(90);
    layout->addWidget(warnings_);
    layout->addWidget(note_);
    connect(groupChooser_, &QComboBox::currentIndexChanged, this,
            [this](int index) { ShowGroup(index); });
    // activated fires only when the operator picks an entry, not when ShowGroup refills the
    // chooser, so a refill never marks a baseline. The item data is the run's index within the
    // group.
    connect(baselineChooser_, &QComboBox::activated, this,
            [this](int index) { MarkBaseline(baselineChooser_->itemData(index).toInt()); });
}

FacilityHistoryWindow::~FacilityHistoryWindow() {
    // Joining the two chains keeps any thread from using `this` or the clock after the window is
    // gone.
    for (std::thread* worker : {&loader_, &marker_}) {
        if (worker->joinable()) {
            worker->join();
        }
    }
}

void FacilityHistoryWindow::Load(std::string storePath, FacilitySettings settings, Clock& clock) {
    storePath_ = storePath;
    settings_ = settings;
    clock_ = &clock;
    // The new thread takes over the previous loader and joins it first, so Show runs in the order
    // Load was called. Assigning to loader_ is allowed because the moved-from thread is no longer
    // joinable.
    loader_ =
        std::thread([this, before = std::move(loader_), storePath, settings, &clock]() mutable {
            if (before.joinable()) {
                before.join();
            }
            auto note = std::make_shared<QString>();
            auto runs =
                std::make_shared<HistoryRuns>(ReadHistory(storePath, settings, clock, *note));
            QMetaObject::invokeMethod(
                this, [this, runs, note] { Show(std::move(*runs), *note); }, Qt::QueuedConnection);
        });
}

void FacilityHistoryWindow::Show(HistoryRuns runs, const QString& note) {
    runs_ = std::move(runs);
    groups_ = BuildHistory(runs_.runs, runs_.baselineMarks, thresholds_);
    note_->setText(note);
    // currentIndex is -1 when the chooser is empty, hence the max. The choice is restored clamped
    // to the new count: with chosen 3 and two groups, group 1 is shown; with no groups, -1.
    const int chosen = std::max(0, groupChooser_->currentIndex());
    // With signals blocked during the refill, ShowGroup runs once, explicitly, below.
    QSignalBlocker block(groupChooser_);
    groupChooser_->clear();
    for (const HistoryGroup& group : groups_) {
        QString title = QString::fromStdString(group.key.Title());
        if (!group.warnings.empty()) {
            const int n = static_cast<int>(group.warnings.size());
            title += n == 1 ? tr(" (1 warning)") : tr(" (%1 warnings)").arg(n);
        }
        groupChooser_->addItem(title);
    }
    groupChooser_->setCurrentIndex(std::min(chosen, groupChooser_->count() - 1));
    ShowGroup(groupChooser_->currentIndex());
    Q_EMIT Loaded();
}

void FacilityHistoryWindow::ShowGroup(int index) {
    const HistoryGroup* group =
        index >= 0 && index < static_cast<int>(groups_.size()) ? &groups_[index] : nullptr;
    chart_->SetGroup(group, thresholds_);
    warnings_->clear();
    baselineChooser_->clear();
    if (group == nullptr) {
        return;
    }
    for (const std::string& warning : group->warnings) {
        auto* item = new QListWidgetItem(QString::fromStdString(warning), warnings_);
        item->setForeground(QColor(180, 0, 0));
    }
    // Only captures are offered. The group's baseline is preselected when it is one of them.
    for (int i = 0; i < static_cast<int>(group->runs.size()); ++i) {
        if (group->runs[i].kind == RunKind::Capture) {
            baselineChooser_->addItem(
                QString::fromStdString(UtcText(group->runs[i].startedAt).substr(0, 16)), i);
            if (i == group->baseline) {
                baselineChooser_->setCurrentIndex(baselineChooser_->count() - 1);
            }
        }
    }
}

void FacilityHistoryWindow::MarkBaseline(int runIndex) {
    const int groupIndex = groupChooser_->currentIndex();
    if (groupIndex < 0 || groupIndex >= static_cast<int>(groups_.size())) {
        return;
    }
    const std::string uuid = groups_[groupIndex].runs[runIndex].uuid;
    // The mark is applied in memory first, so the redraw below shows it whether or not the store
    // or the database takes it.
    runs_.baselineMarks.push_back(uuid);
    // Without a clock, when Show was used without Load, the mark lives only in memory.
    if (clock_ != nullptr) {
        marker_ = std::thread([this, before = std::move(marker_), uuid, storePath = storePath_,
                               settings = settings_, &clock = *clock_]() mutable {
            if (before.joinable()) {
                before.join();
            }
            KeepBaselineMark(uuid, storePath, settings, clock);
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT BaselineKept(); }, Qt::QueuedConnection);
        });
    }
    // runs_ is moved into Show, which takes it back and rebuilds the groups with the new mark,
    // keeping the current note.
    Show(std::move(runs_), note_->text());
}

int FacilityHistoryWindow::GroupCount() const {
    return static_cast<int>(groups_.size());
}

void FacilityHistoryWindow::ChooseGroup(int index) {
    groupChooser_->setCurrentIndex(index);
}

QStringList FacilityHistoryWindow::Warnings() const {
    QStringList texts;
    for (int i = 0; i < warnings_->count(); ++i) {
        texts << warnings_->item(i)->text();
    }
    return texts;
}

QString FacilityHistoryWindow::Note() const {
    return note_->text();
}

}  // namespace varden
