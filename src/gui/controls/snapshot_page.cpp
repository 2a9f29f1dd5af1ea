/*
 * Shows the power snapshot table one filter set at a time. A combo box chooses the wavelength
 * block, the table view shows that block's rows and magnification columns, and a status label
 * names the cell being captured. The model drives the page: changed wavelengths refill the combo
 * box, a change in capture moves the view to the captured block and column, and a stored reading
 * scrolls to its cell. The page itself only asks for captures, raising CellChosen with block,
 * column and row when a cell is double-clicked or Enter is pressed on it.
 */
#include "gui/controls/snapshot_page.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/controls/compact_table_view.h"
#include "gui/controls/snapshot_table_model.h"

namespace varden {

SnapshotPage::SnapshotPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 3, 4, 2);
    layout->setSpacing(2);
    // The model is created before the view and the connections that use it.
    model_ = new SnapshotTableModel(this);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* blockLabel = new QLabel(tr("Filte&r set"), this);
    block_ = new QComboBox(this);
    block_->setAccessibleName(tr("Filter set shown"));
    block_->setToolTip(tr("Wavelength of the filter set whose readings the table shows"));
    block_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    blockLabel->setBuddy(block_);
    status_ = new QLabel(this);
    status_->setAccessibleName(tr("Capture status"));
    status_->setForegroundRole(QPalette::PlaceholderText);
    top->addWidget(blockLabel);
    top->addWidget(block_);
    top->addStretch(1);
    top->addWidget(status_);
    layout->addLayout(top);

    view_ = new CompactTableView(this);
    view_->setModel(model_);
    view_->setAccessibleName(tr("Power snapshot table"));
    view_->setToolTip(
        tr("Power in mW per intensity and magnification.\n"
           "Double-click a cell or press Enter to capture the current reading into it."));
    view_->SetEmptyHint(
        tr("No wavelengths or magnifications.\nSet them in Power SnapShot > Axis Setup."));
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each column is made wide enough for "000.000" plus 10 pixels and is fixed, so all
    // magnification columns are the same width.
    view_->horizontalHeader()->setDefaultSectionSize(
        view_->fontMetrics().horizontalAdvance(QStringLiteral("000.000")) + 10);
    view_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The page watches the view's key presses to turn Enter into a capture request.
    view_->installEventFilter(this);
    layout->addWidget(view_, 1);
    connect(view_, &QAbstractItemView::doubleClicked, this, &SnapshotPage::ChooseCell);

    connect(block_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_->SetBlock(index); });
    connect(model_, &SnapshotTableModel::WavelengthsChanged, this, &SnapshotPage::FillBlockChoice);
    connect(model_, &SnapshotTableModel::CaptureChanged, this, &SnapshotPage::ShowCaptureStatus);
    // A capture into a cell out of view would show nothing moving.
    connect(model_, &SnapshotTableModel::ReadingStored, this, [this](int row, int magnification) {
        view_->scrollTo(model_->index(row, magnification));
    });
    // Fills the combo box and the status once from the model as it is now, because the connections
    // above react only to later changes.
    FillBlockChoice();
    ShowCaptureStatus();
}

bool SnapshotPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            view_->currentIndex().isValid()) {
            ChooseCell(view_->currentIndex());
            // Returning true consumes Enter, so the view never receives it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SnapshotPage::FillBlockChoice() {
    const int shown = block_->currentIndex();
    // Blocks the combo box's signals while it is rebuilt, so clear and addItem do not reach
    // SetBlock through the index-change connection. SetBlock is called once at the end instead.
    const QSignalBlocker quiet(block_);
    block_->clear();
    for (const uint16_t nm : model_->Table().Wavelengths()) {
        block_->addItem(tr("%1 nm").arg(nm));
    }
    block_->setEnabled(block_->count() > 0);
    // Keeps the shown block if it still exists. For example, if block 2 of 3 was shown and only 2
    // blocks remain, the view falls back to block 0. With no blocks the combo box shows index -1,
    // but the model is still given block 0.
    const int keep = shown >= 0 && shown < block_->count() ? shown : 0;
    block_->setCurrentIndex(block_->count() > 0 ? keep : -1);
    model_->SetBlock(keep);
}

void SnapshotPage::ShowCaptureStatus() {
    const SnapshotTable& table = model_->Table();
    const int w = table.SelectedWavelength();
    const int m = table.SelectedMagnification();
    const bool known = w >= 0 && w < static_cast<int>(table.Wavelengths().size()) && m >= 0 &&
                       m < static_cast<int>(table.Magnifications().size());
    if (table.Capturing() && known) {
        status_->setText(tr("Capturing %1 nm, %2X")
                             .arg(table.Wavelengths()[static_cast<std::size_t>(w)])
                             .arg(table.Magnifications()[static_cast<std::size_t>(m)]));
        // Bring the block being captured into view.
        if (block_->currentIndex() != w) {
            // This raises currentIndexChanged, whose connection hands w to the model, so the table
            // shows the block being captured.
            block_->setCurrentIndex(w);
        }
        // ... and its column, keeping the rows shown.
        view_->scrollTo(model_->index(std::max(view_->rowAt(0), 0), m));
    } else {
        // When nothing is being captured, or the selected cell lies outside the table, the label
        // names only the unit.
        status_->setText(tr("Power in mW"));
    }
}

void SnapshotPage::ChooseCell(const QModelIndex& index) {
    if (!index.isValid()) {
        return;
    }
    // Each value is cast to one byte. The column is the magnification index, and the block comes
    // from the model rather than from the combo box.
    Q_EMIT CellChosen(static_cast<quint8>(model_->Block()), static_cast<quint8>(index.column()),
                      static_cast<quint8>(index.row()));
}

}  // namespace varden
