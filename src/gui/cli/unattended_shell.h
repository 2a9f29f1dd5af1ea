#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/platform/shell.h"

namespace varden {

// The window's shell for a run without a person: window operations go to the (hidden) window
// as usual, but nothing waits for an answer. Messages are passed on to be printed. A yes/no
// question is answered yes while the run gives a command the command line asked for (the
// capture's "do you wish to proceed"), and otherwise gets the answer that changes nothing; the
// capture's column and increment dialogs take what the command line chose; every other dialog
// is cancelled.
class UnattendedShell : public Shell {
  public:
    explicit UnattendedShell(Shell& window) : window_(window) {}

    // Where messages and progress go.
    // `question` is true for a yes/no question, whatever it was answered.
    std::function<void(const std::string& text, bool question)> onMessage;
    std::function<void(const JobProgress& progress)> onProgress;
    // What the next capture's dialogs answer: positions in the lists from 0, the increment.
    bool agreeing = false;
    uint16_t magnificationPosition = 0;
    uint16_t filterSetPosition = 0;
    std::optional<int> increment;

    bool CloseRequested() const { return closeRequested_; }

    MessageAnswer ShowMessage(const std::string& text, const std::string& caption,
                              MessageButtons buttons) override;
    DialogResult RunModal(IrisSettingDialog&) override { return DialogResult::Cancel; }
    DialogResult RunModal(LightSourceInformation&) override { return DialogResult::Cancel; }
    DialogResult RunModal(EventRemarkEntry&) override { return DialogResult::Cancel; }
    DialogResult RunModal(AxisListEditor&) override { return DialogResult::Cancel; }
    DialogResult RunModal(IntensityAxisEditor& dialog) override;
    DialogResult RunModal(CaptureColumnChoice& dialog) override;
    DialogResult RunModal(AboutBox&) override { return DialogResult::Cancel; }
    // The report is written by the run itself (--report), never shown.
    void ShowQualityReport(const QualityReport&) override {}
    std::optional<std::string> AskSaveFileName() override { return std::nullopt; }

    void EnableMenuCommand(int commandId, bool enabled) override {
        window_.EnableMenuCommand(commandId, enabled);
    }
    bool HasSystemMenu() override { return window_.HasSystemMenu(); }
    void AppendSystemMenuSeparator() override { window_.AppendSystemMenuSeparator(); }
    void AppendSystemMenuEntry(int commandId, const std::string& text) override {
        window_.AppendSystemMenuEntry(commandId, text);
    }
    std::string LoadStringResource(int resourceId) override {
        return window_.LoadStringResource(resourceId);
    }
    void SetWindowIcon() override { window_.SetWindowIcon(); }
    void SetWindowTitle(const std::string& title) override { window_.SetWindowTitle(title); }
    void CreateStatusBar(const Rect& rect, const std::array<int, 4>& paneRightEdges) override {
        window_.CreateStatusBar(rect, paneRightEdges);
    }
    void SetStatusPaneText(int pane, const std::string& text) override {
        window_.SetStatusPaneText(pane, text);
    }
    void StartTimer(int timerId, int periodMs) override { window_.StartTimer(timerId, periodMs); }
    void StartSingleShotTimer(int timerId, int delayMs) override {
        window_.StartSingleShotTimer(timerId, delayMs);
    }
    void ShowProgress(ProgressJob job, const JobProgress& progress) override;
    void EndProgress(ProgressJob job) override { window_.EndProgress(job); }
    void PostCloseRequest() override { closeRequested_ = true; }
    bool CloseRequestedByEscape() override { return false; }

    int CaptionHeight() override { return window_.CaptionHeight(); }
    int MenuBarHeight() override { return window_.MenuBarHeight(); }
    Rect WindowRect() override { return window_.WindowRect(); }
    void SetWindowSize(int width, int height) override { window_.SetWindowSize(width, height); }
    Rect ClientRect() override { return window_.ClientRect(); }
    Rect ChildRect(ChildWindow child) override { return window_.ChildRect(child); }
    void MoveChild(ChildWindow child, const Rect& rect, bool repaint) override {
        window_.MoveChild(child, rect, repaint);
    }
    void ShowChild(ChildWindow child, bool visible) override { window_.ShowChild(child, visible); }
    void ParentStripChartToTabPanel() override { window_.ParentStripChartToTabPanel(); }
    std::optional<Size> LoadBitmap(int resourceId) override {
        return window_.LoadBitmap(resourceId);
    }
    void InvalidateAll() override { window_.InvalidateAll(); }
    void RepaintBackground() override { window_.RepaintBackground(); }

  private:
    Shell& window_;
    bool closeRequested_ = false;
};

}  // namespace varden
