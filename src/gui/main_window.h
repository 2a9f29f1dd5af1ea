#pragma once

#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <map>

class QLabel;
class QMenu;
class QMenuBar;

namespace varden {

class ControlPanel;
class ButtonPanelWidget;
class ClientArea;
class JobProgressStrip;
class PaneStatusBar;
class SectionToggle;
class StripChartWidget;
class TabPanelWidget;

// The main window: a fixed-size dialog with the menu bar and a client area holding the button
// panel, the tab panel (with the strip chart on its stability page) and the status bar.
// Every window event becomes one call into the controller.
class MainWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Routes the window's events to `controller` until DetachController.
    void AttachController(ControlPanel* controller);
    // Stops routing events, before the controller goes away.
    void DetachController();

    TabPanelWidget& TabPanel() { return *tabPanel_; }
    ButtonPanelWidget& ButtonPanel() { return *buttonPanel_; }
    StripChartWidget& StripChart() { return *stripChart_; }
    ClientArea& Client() { return *client_; }
    PaneStatusBar& StatusBar() { return *statusBar_; }
    // The keyboard's way to the header bars' expand and collapse buttons.
    SectionToggle& TabSectionToggle() { return *tabToggle_; }
    SectionToggle& SourceSectionToggle() { return *sourceToggle_; }
    QMenuBar& MenuBar() { return *menuBar_; }
    QTimer& PollTimer() { return pollTimer_; }
    // The single-shot timer that drives the data-log download.
    QTimer& JobTimer() { return jobTimer_; }
    JobProgressStrip& JobProgress() { return *jobProgress_; }
    // The facility line below the panel ("Facility: n runs waiting"), shown on one line with
    // the whole text in its tooltip; hidden while empty. FacilityStatus() is the whole text.
    void SetFacilityStatus(const QString& text);
    QString FacilityStatus() const;
    // A line of its own below the panel and the facility line (the microscope in use).
    void AddLineBelowPanel(QWidget* line);

    // "Quality Report..." is greyed while there is nothing to report; its menu asks as it
    // opens, since what there is changes with every sample and capture.
    void RefreshQualityReportCommand();
    // The menu-bar action of a command, or null.
    QAction* CommandAction(int commandId) const;
    // Sends a command to the controller as the window's own controls do, for a command that
    // has no menu entry (the download's cancel is the progress strip's button).
    void SendCommand(int commandId);
    // Appends an entry that is routed as a system command (the window manager owns the real
    // system menu on this platform, so these live in the "Help" menu).
    void AppendSystemEntry(int commandId, const QString& text);
    void AppendSystemSeparator();
    // The menu the face adds entries of its own to (the simulated bench's window).
    QMenu* HelpMenu() const { return helpMenu_; }

    // True while the close request being handled came from the Escape key.
    bool CloseRequestedByEscape() const { return closingByEscape_; }
    // The program is told to end: the next close request closes, whatever the controller says.
    void EndOnNextClose() { ending_ = true; }

    // Bitmaps by resource id, loaded by the shell.
    std::map<int, QPixmap>& Bitmaps() { return bitmaps_; }

  public Q_SLOTS:
    void accept() override;
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void BuildMenus();
    // Presses the bar button that `toggle` stands for, and follows the new layout.
    void PressSectionToggle(const SectionToggle& toggle);
    void PlaceSectionToggles();
    // Asks the controller whether the panel may close now; ends the dialog when it may.
    bool TryClose();

    ControlPanel* controller_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    ClientArea* client_ = nullptr;
    TabPanelWidget* tabPanel_ = nullptr;
    ButtonPanelWidget* buttonPanel_ = nullptr;
    StripChartWidget* stripChart_ = nullptr;
    SectionToggle* tabToggle_ = nullptr;
    SectionToggle* sourceToggle_ = nullptr;
    PaneStatusBar* statusBar_ = nullptr;
    JobProgressStrip* jobProgress_ = nullptr;
    QLabel* facilityLine_ = nullptr;
    QString facilityText_;
    QTimer pollTimer_;
    QTimer jobTimer_;
    std::map<int, QAction*> actions_;
    std::map<int, QPixmap> bitmaps_;
    bool closingByEscape_ = false;
    bool ending_ = false;
};

}  // namespace varden
