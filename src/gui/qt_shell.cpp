#include "gui/qt_shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>

#include "core/app/window_layout.h"
#include "gui/client_area.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/dialogs/about_box_view.h"
#include "gui/dialogs/axis_list_editor_view.h"
#include "gui/dialogs/capture_column_choice_view.h"
#include "gui/dialogs/event_remark_entry_view.h"
#include "gui/dialogs/intensity_axis_editor_view.h"
#include "gui/dialogs/iris_setting_dialog_view.h"
#include "gui/dialogs/light_source_information_view.h"
#include "gui/facility/facility_link.h"
#include "gui/job_progress_strip.h"
#include "gui/main_window.h"
#include "gui/pane_status_bar.h"
#include "gui/report/quality_report_dialog.h"

namespace varden {

namespace {

// A classic dialog frame is 3 pixels on each side; the layout's outer sizes include it.
constexpr int kFrame = 3;
// Room a window manager takes beside a caption for its icon and buttons.
constexpr int kCaptionButtonsRoom = 110;

QString FromBytes(const std::string& text) {
    return QString::fromLocal8Bit(text);
}

}  // namespace

QtShell::QtShell(MainWindow& window) : window_(window) {}

void QtShell::BeginTermination() {
    terminating_ = true;
    window_.EndOnNextClose();
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == &window_ || !modal->close()) {
            break;
        }
    }
    // Queued as well, in case the window's own loop has not started yet.
    window_.close();
    PostCloseRequest();
}

namespace {

// What a prompt answers when it is closed without a choice.
MessageAnswer ClosedAnswer(MessageButtons buttons) {
    if (buttons == MessageButtons::YesNo) {
        return MessageAnswer::No;
    }
    return buttons == MessageButtons::YesNoCancel ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

}  // namespace

MessageAnswer QtShell::ShowMessage(const std::string& text, const std::string& caption,
                                   MessageButtons buttons) {
    if (terminating_) {
        return ClosedAnswer(buttons);
    }
    QMessageBox::StandardButtons standard = QMessageBox::Ok;
    if (buttons == MessageButtons::YesNo) {
        standard = QMessageBox::Yes | QMessageBox::No;
    } else if (buttons == MessageButtons::YesNoCancel) {
        standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    QMessageBox box(QMessageBox::NoIcon, FromBytes(caption), FromBytes(text), standard, &window_);
    // Every yes/no question confirms switching something off or throwing something away:
    // a hurried Enter must leave things as they are.
    if (buttons == MessageButtons::YesNo) {
        box.setDefaultButton(QMessageBox::No);
    }
    // The window manager cuts a caption that is wider than the box.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int captionWidth =
            box.fontMetrics().horizontalAdvance(box.windowTitle()) + kCaptionButtonsRoom;
        grid->addItem(new QSpacerItem(captionWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    switch (box.exec()) {
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        default: break;
    }
    // Closing a box with the window's close button answers like Escape would.
    return ClosedAnswer(buttons);
}

DialogResult QtShell::RunModal(IrisSettingDialog& dialog) {
    return terminating_ ? DialogResult::Cancel : RunIrisSettingDialog(dialog, &window_);
}
DialogResult QtShell::RunModal(LightSourceInformation& dialog) {
    return terminating_ ? DialogResult::Cancel : RunLightSourceInformation(dialog, &window_);
}
DialogResult QtShell::RunModal(EventRemarkEntry& dialog) {
    return terminating_ ? DialogResult::Cancel : RunEventRemarkEntry(dialog, &window_);
}
DialogResult QtShell::RunModal(AxisListEditor& dialog) {
    return terminating_ ? DialogResult::Cancel : RunAxisListEditor(dialog, &window_);
}
DialogResult QtShell::RunModal(IntensityAxisEditor& dialog) {
    return terminating_ ? DialogResult::Cancel : RunIntensityAxisEditor(dialog, &window_);
}
DialogResult QtShell::RunModal(CaptureColumnChoice& dialog) {
    return terminating_ ? DialogResult::Cancel : RunCaptureColumnChoice(dialog, &window_);
}
DialogResult QtShell::RunModal(AboutBox& dialog) {
    return terminating_ ? DialogResult::Cancel : RunAboutBox(dialog, &window_);
}
void QtShell::ShowQualityReport(const QualityReport& report) {
    if (!terminating_) {
        RunQualityReportDialog(report, &window_);
    }
}

void QtShell::ShowFacilityDatabase() {
    if (!terminating_ && facility_ != nullptr) {
        facility_->OpenDatabaseDialog();
    }
}
void QtShell::ShowFacilityHistory() {
    if (!terminating_ && facility_ != nullptr) {
        facility_->OpenHistoryWindow();
    }
}

std::optional<std::string> QtShell::AskSaveFileName() {
    if (terminating_) {
        return std::nullopt;
    }
    // No owner window and no overwrite question, as the exports have always behaved.
    const QString path = QFileDialog::getSaveFileName(
        nullptr, QStringLiteral("Save File As"), QString(),
        QStringLiteral("CSV (Comma delimited)(*.csv)"), nullptr, QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path.toLocal8Bit().toStdString();
}

void QtShell::EnableMenuCommand(int commandId, bool enabled) {
    if (QAction* action = window_.CommandAction(commandId)) {
        action->setEnabled(enabled);
    }
}

bool QtShell::HasSystemMenu() {
    return true;
}

void QtShell::AppendSystemMenuSeparator() {
    window_.AppendSystemSeparator();
}

void QtShell::AppendSystemMenuEntry(int commandId, const std::string& text) {
    window_.AppendSystemEntry(commandId, FromBytes(text));
}

std::string QtShell::LoadStringResource(int /*resourceId*/) {
    // String 101 is the system menu's About entry. The window manager owns the system menu, so
    // its entries go to "Help", which already holds the menu bar's "About" opening the same
    // box: without the string the controller adds neither the entry nor its separator.
    return std::string();
}

void QtShell::SetWindowIcon() {
    window_.setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));
}

void QtShell::SetWindowTitle(const std::string& title) {
    window_.setWindowTitle(FromBytes(title));
}

void QtShell::CreateStatusBar(const Rect& rect, const std::array<int, 4>& paneRightEdges) {
    window_.StatusBar().SetPaneEdges(paneRightEdges);
    MoveChild(ChildWindow::StatusBar, rect, false);
    window_.StatusBar().show();
}

void QtShell::SetStatusPaneText(int pane, const std::string& text) {
    window_.StatusBar().SetPaneText(pane, FromBytes(text));
}

void QtShell::StartTimer(int /*timerId*/, int periodMs) {
    window_.PollTimer().start(periodMs);
}

void QtShell::StartSingleShotTimer(int /*timerId*/, int delayMs) {
    window_.JobTimer().start(delayMs);
}

void QtShell::ShowProgress(ProgressJob job, const JobProgress& progress) {
    window_.JobProgress().Show(job, progress);
}

void QtShell::EndProgress(ProgressJob job) {
    window_.JobProgress().End(job);
}

void QtShell::PostCloseRequest() {
    QMetaObject::invokeMethod(&window_, "close", Qt::QueuedConnection);
}

bool QtShell::CloseRequestedByEscape() {
    return window_.CloseRequestedByEscape();
}

int QtShell::MenuBarHeight() {
    return window_.MenuBar().sizeHint().height();
}

int QtShell::CaptionHeight() {
    // The window manager draws the caption; count it as the part of the designed height
    // that the menu bar leaves, so a taller menu bar makes the window taller by its excess.
    return std::max(0, kDesignedCaptionAndMenu - MenuBarHeight());
}

int QtShell::NonClientHeight() {
    return 2 * kFrame + CaptionHeight() + MenuBarHeight();
}

Rect QtShell::WindowRect() {
    const QSize client = window_.Client().size();
    return Rect{0, 0, client.width() + 2 * kFrame, client.height() + NonClientHeight()};
}

void QtShell::SetWindowSize(int width, int height) {
    window_.Client().setFixedSize(std::max(0, width - 2 * kFrame),
                                  std::max(0, height - NonClientHeight()));
    // The status bar follows the bottom edge at once, before anything is drawn at the new size.
    MoveChild(ChildWindow::StatusBar, Rect{}, false);
}

Rect QtShell::ClientRect() {
    const QSize client = window_.Client().size();
    return Rect{0, 0, client.width(), client.height()};
}

QWidget* QtShell::Child(ChildWindow child) {
    switch (child) {
        case ChildWindow::ButtonPanel: return &window_.ButtonPanel();
        case ChildWindow::TabPanel: return &window_.TabPanel();
        case ChildWindow::StripChart: return &window_.StripChart();
        case ChildWindow::StatusBar: return &window_.StatusBar();
    }
    return nullptr;
}

Rect QtShell::ChildRect(ChildWindow child) {
    const QRect r = Child(child)->geometry();
    return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void QtShell::MoveChild(ChildWindow child, const Rect& rect, bool repaint) {
    QWidget* widget = Child(child);
    if (child == ChildWindow::StatusBar) {
        // The status bar's rectangle is kept in outer-window terms; it always sits along the
        // bottom edge of the client area, across its full width.
        const QSize client = window_.Client().size();
        widget->setGeometry(0, client.height() - kStatusBarHeight, client.width(),
                            kStatusBarHeight);
        (void)rect;
    } else {
        widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    }
    if (repaint) {
        widget->update();
    }
}

void QtShell::ShowChild(ChildWindow child, bool visible) {
    Child(child)->setVisible(visible);
}

void QtShell::ParentStripChartToTabPanel() {
    StripChartWidget& chart = window_.StripChart();
    const QRect geometry = chart.geometry();
    const bool visible = chart.isVisible();
    chart.setParent(window_.TabPanel().StabilityPage());
    chart.setGeometry(geometry);
    chart.setVisible(visible);
}

std::optional<Size> QtShell::LoadBitmap(int resourceId) {
    QPixmap pixmap(QStringLiteral(":/bitmaps/%1.png").arg(resourceId));
    if (pixmap.isNull()) {
        return std::nullopt;
    }
    window_.Bitmaps()[resourceId] = pixmap;
    return Size{pixmap.width(), pixmap.height()};
}

void QtShell::InvalidateAll() {
    window_.Client().update();
}

void QtShell::RepaintBackground() {
    window_.Client().repaint();
}

}  // namespace varden
