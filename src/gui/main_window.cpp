/*
 * Builds the control panel's fixed-size dialog: a menu bar, a client area that holds the tab
 * panel, button panel, strip chart, two section toggles and a hidden status bar, and below it the
 * job progress strip and the facility line. Nothing reaches the controller until AttachController
 * connects the timers, the widget signals and the client area's click, resize and paint callbacks.
 * DetachController drops each of these again. Menu commands, toggles and system entries check
 * controller_ for null, so they may fire before attachment or after detachment. Every close path
 * runs through TryClose, where the controller may refuse unless EndOnNextClose has set ending_.
 */
#include "gui/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

#include "core/app/control_panel.h"
#include "core/app/menu_layout.h"
#include "core/app/quality_report_gathering.h"
#include "core/app/window_layout.h"
#include "core/controls/command_ids.h"
#include "gui/client_area.h"
#include "gui/controls/button_panel_widget.h"
#include "gui/controls/readout_spin_box.h"
#include "gui/controls/stability_page.h"
#include "gui/controls/strip_chart_widget.h"
#include "gui/controls/tab_panel_widget.h"
#include "gui/job_progress_strip.h"
#include "gui/painter_canvas.h"
#include "gui/pane_status_bar.h"
#include "gui/section_toggle.h"

namespace varden {

namespace {

// The client area the layout was drawn for, before the first layout decides the height.
constexpr int kClientWidth = 370;
constexpr int kClientHeight = 320;

}  // namespace

MainWindow::MainWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Varden Control Panel"));
    setObjectName(QStringLiteral("mainWindow"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // With SetFixedSize the dialog always takes the layout's size hint, so the user cannot drag
    // its size; a new fixed size on client_ resizes the whole window, and a shown or hidden line
    // below it does too.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    menuBar_ = new QMenuBar(this);
    // As the layout's menu bar it sits above every item of the layout, so client_'s coordinates
    // start below it.
    layout->setMenuBar(menuBar_);
    // No controller is attached yet, so the refresh at the end of BuildMenus leaves "Quality
    // Report..." disabled.
    BuildMenus();

    client_ = new ClientArea(this);
    client_->setFixedSize(kClientWidth, kClientHeight);
    layout->addWidget(client_);

    tabPanel_ = new TabPanelWidget(client_);
    tabPanel_->setObjectName(QStringLiteral("tabPanel"));
    buttonPanel_ = new ButtonPanelWidget(client_);
    buttonPanel_->setObjectName(QStringLiteral("buttonPanel"));
    // Only the button panel gets a place here, from y 212 to 293 across the full 370-pixel width;
    // the other children get theirs when the shell moves them.
    buttonPanel_->setGeometry(0, 212, kClientWidth, 81);
    stripChart_ = new StripChartWidget(client_);
    stripChart_->setObjectName(QStringLiteral("stripChart"));
    // The chart lies on the stability page: it comes in the Tab order after the page's
    // controls, and the page's "Remark..." asks for a remark as the chart does.
    setTabOrder(tabPanel_->Stability().Interval(), stripChart_);
    // Signal to signal: the page's request is re-emitted as the chart's AnnotationRequested, which
    // AttachController routes to the controller as kAnnotationRequested.
    connect(&tabPanel_->Stability(), &StabilityPage::RemarkRequested, stripChart_,
            &StripChartWidget::AnnotationRequested);
    tabToggle_ = new SectionToggle(tr("tab panel section"), client_);
    tabToggle_->setObjectName(QStringLiteral("tabSectionToggle"));
    sourceToggle_ = new SectionToggle(tr("light-source section"), client_);
    sourceToggle_->setObjectName(QStringLiteral("sourceSectionToggle"));
    // Both toggles take the same path: a press becomes a simulated left click on the matching bar
    // button, so the keyboard and the mouse change the layout the same way.
    for (SectionToggle* toggle : {tabToggle_, sourceToggle_}) {
        connect(toggle, &SectionToggle::clicked, this,
                [this, toggle] { PressSectionToggle(*toggle); });
    }
    statusBar_ = new PaneStatusBar(client_);
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    // It stays hidden until QtShell::CreateStatusBar gives it pane edges, places it and shows it.
    statusBar_->hide();
    // Below the client area, so the layout's positions inside it stay as they are; the window
    // grows by the strip while a job runs.
    jobProgress_ = new JobProgressStrip(this);
    layout->addWidget(jobProgress_);
    // The four panes are the source's; the facility database says its state on a line below.
    facilityLine_ = new QLabel(this);
    facilityLine_->setObjectName(QStringLiteral("facilityStatus"));
    // The Ignored horizontal policy keeps a long text from widening the fixed-size window;
    // SetFacilityStatus elides the text to fit.
    facilityLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    facilityLine_->setContentsMargins(4, 2, 4, 2);
    facilityLine_->hide();
    layout->addWidget(facilityLine_);

    // Qt::PreciseTimer asks for millisecond accuracy for the poll period passed to
    // QtShell::StartTimer.
    pollTimer_.setTimerType(Qt::PreciseTimer);
    // Single-shot: each start from QtShell::StartSingleShotTimer gives exactly one timeout.
    jobTimer_.setSingleShot(true);
    jobTimer_.setTimerType(Qt::PreciseTimer);
}

MainWindow::~MainWindow() = default;

// The lambdas hold the raw pointer c and stay connected until DetachController, so that call must
// come before the controller is destroyed. Each timer maps to a fixed id, because QtShell ignores
// the id given when starting a timer.
void MainWindow::AttachController(ControlPanel* controller) {
    controller_ = controller;
    ControlPanel* c = controller;
    connect(&pollTimer_, &QTimer::timeout, this, [c] { c->OnTimer(kPollTimerId); });
    connect(&jobTimer_, &QTimer::timeout, this, [c] { c->OnTimer(kJobTimerId); });
    connect(jobProgress_, &JobProgressStrip::StopRequested, this,
            [c](int commandId) { c->OnMenuCommand(commandId); });
    connect(
        tabPanel_, &TabPanelWidget::EventRaised, this,
        [c](int event, quint32 a, quint32 b, quint32 d) { c->OnTabPanelEvent(event, a, b, d); });
    connect(buttonPanel_, &ButtonPanelWidget::EventRaised, this,
            [c](int event, quint8 argument) { c->OnButtonPanelEvent(event, argument); });
    connect(stripChart_, &StripChartWidget::AnnotationRequested, this,
            [c] { c->OnStripChartEvent(kAnnotationRequested); });
    // The layout reacts to the click first, since it may open or close a section. The toggles then
    // move to the bars' new places.
    client_->leftButtonDown = [this, c](int x, int y) {
        c->Layout().OnClick(x, y);
        PlaceSectionToggles();
    };
    client_->resized = [this, c] {
        c->Layout().OnResized();
        PlaceSectionToggles();
    };
    // Runs once now: before this point controller_ was null and PlaceSectionToggles returned
    // without placing anything.
    PlaceSectionToggles();
    client_->paintBackground = [this, c](QPainter& painter) {
        // bitmaps_ is filled by QtShell::LoadBitmap, so a bitmap that never loaded is absent from
        // the map the canvas gets.
        PainterCanvas canvas(painter, *client_, bitmaps_);
        c->Layout().PaintBackground(canvas);
    };
}

// controller_ is cleared first so every guarded call stops at once. Timers are stopped before
// their connections go, and the client callbacks become empty std::function objects.
void MainWindow::DetachController() {
    controller_ = nullptr;
    pollTimer_.stop();
    jobTimer_.stop();
    disconnect(&pollTimer_, nullptr, this, nullptr);
    disconnect(&jobTimer_, nullptr, this, nullptr);
    disconnect(jobProgress_, nullptr, this, nullptr);
    disconnect(tabPanel_, nullptr, this, nullptr);
    disconnect(buttonPanel_, nullptr, this, nullptr);
    disconnect(stripChart_, nullptr, this, nullptr);
    client_->leftButtonDown = nullptr;
    client_->resized = nullptr;
    client_->paintBackground = nullptr;
}

void MainWindow::PressSectionToggle(const SectionToggle& toggle) {
    if (controller_ == nullptr) {
        return;
    }
    // The middle of the button the bitmaps show for this state, as a click would take it.
    const int x = toggle.SectionShown() ? kCollapseButtonX + 7 : kExpandButtonX + 7;
    // The y is the toggle's top plus half of kBarHeight, the bar's vertical middle. The callback
    // is set because controller_ was checked above.
    client_->leftButtonDown(x, toggle.y() + kBarHeight / 2);
}

void MainWindow::PlaceSectionToggles() {
    if (controller_ == nullptr) {
        return;
    }
    const bool tabsShown = controller_->Layout().TabSectionShown();
    tabToggle_->Show(kUpperBarY, tabsShown);
    // The lower bar moves with the tab section: kLowerBarYBelowTabs while that section is open,
    // otherwise kLowerBarYAlone.
    sourceToggle_->Show(tabsShown ? kLowerBarYBelowTabs : kLowerBarYAlone,
                        controller_->Layout().SourceSectionShown());
}

void MainWindow::BuildMenus() {
    // A std::function captured by reference lets the lambda call itself for nested popups.
    std::function<void(QWidget*, const std::vector<MenuEntry>&)> add =
        [&](QWidget* into, const std::vector<MenuEntry>& entries) {
            for (const MenuEntry& entry : entries) {
                const QString text = QString::fromStdString(entry.text);
                switch (entry.kind) {
                    case MenuEntry::Kind::Separator:
                        static_cast<QMenu*>(into)->addSeparator();
                        break;
                    case MenuEntry::Kind::Popup: {
                        QMenu* menu = into == menuBar_ ? menuBar_->addMenu(text)
                                                       : static_cast<QMenu*>(into)->addMenu(text);
                        // The help menu is found only by the exact text "&Help". AppendSystemEntry
                        // and AppendSystemSeparator dereference helpMenu_, so the menu layout must
                        // contain that popup.
                        if (entry.text == "&Help") {
                            helpMenu_ = menu;
                        }
                        // Every popup, submenus included, refreshes the command as it opens,
                        // whichever menu holds it.
                        connect(menu, &QMenu::aboutToShow, this,
                                &MainWindow::RefreshQualityReportCommand);
                        add(menu, entry.entries);
                        break;
                    }
                    case MenuEntry::Kind::Command: {
                        auto* action = new QAction(text, into);
                        const int id = entry.commandId;
                        connect(action, &QAction::triggered, this, [this, id] { SendCommand(id); });
                        into->addAction(action);
                        // If two entries share a command id, both stay in the menu and both send
                        // the command, but actions_ keeps only the later one.
                        actions_[id] = action;
                        break;
                    }
                }
            }
        };
    add(menuBar_, MainMenuLayout());
    RefreshQualityReportCommand();
}

void MainWindow::RefreshQualityReportCommand() {
    QAction* action = CommandAction(kCmdQualityReport);
    if (action != nullptr) {
        // Enabled only while a controller is attached and QualityReportAvailable finds something
        // in its parts.
        action->setEnabled(controller_ != nullptr && QualityReportAvailable(controller_->Parts()));
    }
}

void MainWindow::SetFacilityStatus(const QString& text) {
    // One line within the panel's width, whatever the server says: its message often runs to
    // several lines, which would make the window taller or wider. The whole text is in the
    // tooltip.
    facilityText_ = text;
    // Example: "3 runs waiting\n\n  queue  paused" gives the parts "3 runs waiting" and "queue
    // paused" after simplified(), joined as "3 runs waiting — queue paused".
    QStringList parts = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& part : parts) {
        part = part.simplified();
    }
    const QMargins margins = facilityLine_->contentsMargins();
    // At the initial width this is 370 - 4 - 4 = 362 pixels; text wider than that ends in an
    // ellipsis.
    const int room = client_->width() - margins.left() - margins.right();
    // Pinning the maximum to the client width keeps any text from widening the window.
    facilityLine_->setMaximumWidth(client_->width());
    facilityLine_->setText(facilityLine_->fontMetrics().elidedText(
        parts.join(QStringLiteral(" \u2014 ")), Qt::ElideRight, room));
    facilityLine_->setToolTip(text);
    // Only a truly empty text hides the line; a text of bare newlines stays visible with an empty
    // label, though FacilityStatus still returns it whole.
    facilityLine_->setVisible(!text.isEmpty());
}

QString MainWindow::FacilityStatus() const {
    return facilityText_;
}

// Each line goes at the bottom of the vertical layout, below the facility line and below any line
// added before it.
void MainWindow::AddLineBelowPanel(QWidget* line) {
    line->setParent(this);
    layout()->addWidget(line);
}

void MainWindow::SendCommand(int commandId) {
    if (controller_ != nullptr) {
        controller_->OnMenuCommand(commandId);
    }
}

QAction* MainWindow::CommandAction(int commandId) const {
    auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::AppendSystemEntry(int commandId, const QString& text) {
    // Entries are appended after the menu layout's own "Help" entries and are routed to
    // OnSystemMenuCommand rather than OnMenuCommand.
    QAction* action = helpMenu_->addAction(text);
    connect(action, &QAction::triggered, this, [this, commandId] {
        if (controller_ != nullptr) {
            controller_->OnSystemMenuCommand(commandId);
        }
    });
}

void MainWindow::AppendSystemSeparator() {
    helpMenu_->addSeparator();
}

// Leaving this empty keeps QDialog's accept, which would close the dialog as Accepted, from ever
// running.
void MainWindow::accept() {
    // Enter and the default button leave the panel open.
}

// Any reject goes through the same controller check as the close box.
void MainWindow::reject() {
    TryClose();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (TryClose()) {
        event->accept();
    } else {
        // An ignored close event leaves the window open.
        event->ignore();
    }
}

bool MainWindow::TryClose() {
    // Only an attached controller can refuse; with none, the window always closes.
    const bool refused = controller_ != nullptr && !controller_->OnCloseRequested();
    // ending_ overrides a refusal and is never cleared again.
    if (refused && !ending_) {
        return false;
    }
    pollTimer_.stop();
    jobTimer_.stop();
    // Timers stop before the dialog ends, so no timeout reaches the controller afterwards; done()
    // hides the dialog and ends any running exec loop.
    QDialog::done(QDialog::Rejected);
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is taken here instead of by QDialog, which would call reject without setting the
    // flag. During OnCloseRequested the controller can read the flag through
    // CloseRequestedByEscape.
    if (event->key() == Qt::Key_Escape) {
        // The key state belongs to this one request: a release lost to another window must
        // not hold back a later close box, Exit or signal.
        closingByEscape_ = true;
        TryClose();
        closingByEscape_ = false;
        return;
    }
    // Other keys keep QDialog's handling, whose Enter path ends in the empty accept.
    QDialog::keyPressEvent(event);
}

}  // namespace varden
