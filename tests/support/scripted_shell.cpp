/*
 * Implements the scripted window for tests. Every prompt (message box, modal dialog, facility
 * database, save-file dialog, quality report) goes through OpenPrompt, which logs the prompt and
 * then runs `duringPrompt`. The prompts that return a value then log a matching
 * "shell.Answer(...)" entry. Answers are popped from the front of public queues, with a fixed
 * default when a queue is empty. Dialog handlers are stored type-erased in `dialogs_`, keyed by
 * dialog type. Most window calls log and update public fields that tests read back, while progress
 * and the single-shot timer change state without logging.
 */
#include "support/scripted_shell.h"

#include "core/app/about_box.h"
#include "core/snapshot/axis_list_editor.h"
#include "core/snapshot/capture_column_choice.h"
#include "core/snapshot/intensity_axis_editor.h"
#include "core/source/iris_setting_dialog.h"
#include "core/source/light_source_information.h"
#include "core/stability/event_remark_entry.h"

namespace varden::testing {

std::string ChildName(ChildWindow child) {
    switch (child) {
        case ChildWindow::ButtonPanel: return "ButtonPanel";
        case ChildWindow::TabPanel: return "TabPanel";
        case ChildWindow::StripChart: return "StripChart";
        case ChildWindow::StatusBar: return "StatusBar";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

namespace {

// Space-separated left, top, right and bottom, so a whole rectangle fits in one log argument.
std::string RectText(const Rect& r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
           " " + std::to_string(r.bottom);
}

const char* AnswerName(MessageAnswer answer) {
    switch (answer) {
        case MessageAnswer::Ok: return "Ok";
        case MessageAnswer::Yes: return "Yes";
        case MessageAnswer::No: return "No";
        case MessageAnswer::Cancel: return "Cancel";
    }
    return "?";
}

}  // namespace

void ScriptedShell::OpenPrompt(const std::string& entry) {
    // Logging before the callback puts the prompt ahead of anything the callback causes, so the
    // log reads as though those events happened while the prompt was open.
    log_.Add(entry);
    if (duringPrompt) {
        duringPrompt(entry);
    }
}

MessageAnswer ScriptedShell::ShowMessage(const std::string& text, const std::string& caption,
                                         MessageButtons buttons) {
    OpenPrompt("shell.ShowMessage(" + text + "|" + caption + ")");
    MessageAnswer answer;
    if (!messageAnswers.empty()) {
        answer = messageAnswers.front();
        messageAnswers.pop_front();
    } else {
        // With nothing queued: Ok for an Ok box, No for YesNo, and Cancel for any other button
        // set.
        answer = buttons == MessageButtons::Ok      ? MessageAnswer::Ok
                 : buttons == MessageButtons::YesNo ? MessageAnswer::No
                                                    : MessageAnswer::Cancel;
    }
    log_.Add(std::string("shell.Answer(") + AnswerName(answer) + ")");
    return answer;
}

template <typename Dialog>
DialogResult ScriptedShell::Run(const char* name, Dialog& dialog) {
    OpenPrompt(std::string("shell.RunModal(") + name + ")");
    // operator[] creates an empty queue for a dialog type never scripted, which then yields
    // Cancel.
    auto& queue = dialogs_[std::type_index(typeid(Dialog))];
    DialogResult result = DialogResult::Cancel;
    if (!queue.empty()) {
        // any_cast needs exactly the std::function<DialogResult(Dialog&)> type that QueueDialog
        // stored under this same key, or it throws std::bad_any_cast.
        auto handler = std::any_cast<std::function<DialogResult(Dialog&)>>(queue.front());
        // Popped before the handler runs, so a prompt of the same dialog type opened from inside
        // the handler takes the next queued entry.
        queue.pop_front();
        result = handler(dialog);
    }
    // Any result other than Ok is logged as Cancel.
    log_.Add(std::string("shell.Answer(") + (result == DialogResult::Ok ? "Ok" : "Cancel") + ")");
    return result;
}

DialogResult ScriptedShell::RunModal(IrisSettingDialog& dialog) {
    return Run("IrisSettingDialog", dialog);
}
DialogResult ScriptedShell::RunModal(LightSourceInformation& dialog) {
    return Run("LightSourceInformation", dialog);
}
DialogResult ScriptedShell::RunModal(EventRemarkEntry& dialog) {
    return Run("EventRemarkEntry", dialog);
}
DialogResult ScriptedShell::RunModal(AxisListEditor& dialog) {
    return Run("AxisListEditor", dialog);
}
DialogResult ScriptedShell::RunModal(IntensityAxisEditor& dialog) {
    return Run("IntensityAxisEditor", dialog);
}
DialogResult ScriptedShell::RunModal(CaptureColumnChoice& dialog) {
    return Run("CaptureColumnChoice", dialog);
}
DialogResult ScriptedShell::RunModal(AboutBox& dialog) {
    return Run("AboutBox", dialog);
}
void ScriptedShell::ShowQualityReport(const QualityReport& report) {
    // Logs no Answer entry, because nothing is returned; the report is kept for tests to inspect.
    OpenPrompt("shell.ShowQualityReport");
    reports.push_back(report);
}

std::optional<std::string> ScriptedShell::AskSaveFileName() {
    OpenPrompt("shell.AskSaveFileName()");
    std::optional<std::string> path;
    // A queued nullopt also counts as cancelled and is logged as "<cancelled>".
    if (!savePaths.empty()) {
        path = savePaths.front();
        savePaths.pop_front();
    }
    log_.Add("shell.Answer(" + path.value_or("<cancelled>") + ")");
    return path;
}

void ScriptedShell::EnableMenuCommand(int commandId, bool enabled) {
    log_.Add(Call("shell.EnableMenuCommand", commandId, enabled));
    menuEnabled[commandId] = enabled;
}

bool ScriptedShell::HasSystemMenu() {
    return hasSystemMenu;
}

void ScriptedShell::AppendSystemMenuSeparator() {
    log_.Add("shell.AppendSystemMenuSeparator()");
}

void ScriptedShell::AppendSystemMenuEntry(int commandId, const std::string& text) {
    log_.Add(Call("shell.AppendSystemMenuEntry", commandId, text));
}

std::string ScriptedShell::LoadStringResource(int resourceId) {
    // Only resource 101 gives `aboutString`; every other id gives an empty string.
    return resourceId == 101 ? aboutString : std::string();
}

void ScriptedShell::SetWindowIcon() {
    log_.Add("shell.SetWindowIcon()");
}

void ScriptedShell::SetWindowTitle(const std::string& title) {
    log_.Add(Call("shell.SetWindowTitle", title));
    windowTitle = title;
}

void ScriptedShell::CreateStatusBar(const Rect& rect, const std::array<int, 4>& paneRightEdges) {
    log_.Add(Call("shell.CreateStatusBar", RectText(rect), paneRightEdges[0], paneRightEdges[1],
                  paneRightEdges[2], paneRightEdges[3]));
    statusBarCreated = true;
    paneEdges = paneRightEdges;
    childRects[ChildWindow::StatusBar] = rect;
    childVisible[ChildWindow::StatusBar] = true;
}

void ScriptedShell::SetStatusPaneText(int pane, const std::string& text) {
    log_.Add(Call("shell.SetStatusPaneText", pane, text));
    statusPanes[pane] = text;
}

void ScriptedShell::StartTimer(int timerId, int periodMs) {
    log_.Add(Call("shell.StartTimer", timerId, periodMs));
    timerPeriod = periodMs;
}

void ScriptedShell::StartSingleShotTimer(int timerId, int delayMs) {
    // Not logged, and only one start is pending; a later call replaces it.
    singleShot = std::make_pair(timerId, delayMs);
}

void ScriptedShell::ShowProgress(ProgressJob job, const JobProgress& shown) {
    progress[job] = shown;
    // Skips a text equal to the last one recorded: "A", "A", "B", "A" records "A", "B", "A".
    if (progressTexts.empty() || progressTexts.back() != shown.text) {
        progressTexts.push_back(shown.text);
    }
}

void ScriptedShell::EndProgress(ProgressJob job) {
    progress.erase(job);
}

void ScriptedShell::PostCloseRequest() {
    log_.Add("shell.PostCloseRequest()");
    closeRequested = true;
}

// Reading clears the flag, so one press gives true once and false after that.
bool ScriptedShell::CloseRequestedByEscape() {
    bool pressed = escapePressed;
    escapePressed = false;
    return pressed;
}

int ScriptedShell::CaptionHeight() {
    // Each queued height is used once, in order: with {30} queued and `captionHeight` 23, reads
    // give 30 and then 23.
    if (!captionHeightReads.empty()) {
        int height = captionHeightReads.front();
        captionHeightReads.pop_front();
        return height;
    }
    return captionHeight;
}
int ScriptedShell::MenuBarHeight() {
    return menuBarHeight;
}
Rect ScriptedShell::WindowRect() {
    return windowRect;
}

void ScriptedShell::SetWindowSize(int width, int height) {
    log_.Add(Call("shell.SetWindowSize", width, height));
    // Keeps left and top and moves right and bottom, so the origin stays where it was.
    windowRect.right = windowRect.left + width;
    windowRect.bottom = windowRect.top + height;
}

Rect ScriptedShell::ClientRect() {
    // Origin at 0,0 and width less 6: the default 376 by 372 window gives 0 0 370 372.
    return Rect{0, 0, windowRect.Width() - 6, windowRect.Height()};
}

Rect ScriptedShell::ChildRect(ChildWindow child) {
    // A child never moved or created gets a default-constructed Rect added to the map.
    return childRects[child];
}

void ScriptedShell::MoveChild(ChildWindow child, const Rect& rect, bool repaint) {
    log_.Add(Call("shell.MoveChild", ChildName(child), RectText(rect), repaint));
    childRects[child] = rect;
}

void ScriptedShell::ShowChild(ChildWindow child, bool visible) {
    log_.Add(Call("shell.ShowChild", ChildName(child), visible));
    childVisible[child] = visible;
}

void ScriptedShell::ParentStripChartToTabPanel() {
    log_.Add("shell.ParentStripChartToTabPanel()");
}

std::optional<Size> ScriptedShell::LoadBitmap(int resourceId) {
    auto found = bitmaps.find(resourceId);
    // An id not in `bitmaps` gives nullopt.
    if (found == bitmaps.end()) {
        return std::nullopt;
    }
    return found->second;
}

void ScriptedShell::InvalidateAll() {
    log_.Add("shell.InvalidateAll()");
}

void ScriptedShell::RepaintBackground() {
    log_.Add("shell.RepaintBackground()");
}

}  // namespace varden::testing
