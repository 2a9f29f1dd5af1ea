#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/clock.h"
#include "gui/cli/command_line.h"
#include "gui/cli/progress_line.h"
#include "gui/cli/unattended_shell.h"

namespace varden {

class PanelParts;
class MainWindow;

// What a job works with: the panel's parts, the hidden window whose controls it presses as an
// operator would, and where it reports.
struct UnattendedContext {
    PanelParts& parts;
    MainWindow& window;
    UnattendedShell& shell;
    Clock& clock;
    ProgressLine& progress;
    std::FILE* out;
};

// One unattended job. The runner calls AfterTick after every poll tick until it returns the
// exit status; Interrupt ends it early on a signal, saving what was measured.
class UnattendedJob {
  public:
    UnattendedJob(UnattendedContext context, UnattendedRequest request);
    virtual ~UnattendedJob() = default;
    UnattendedJob(const UnattendedJob&) = delete;
    UnattendedJob& operator=(const UnattendedJob&) = delete;

    // The first call checks the output folder; then the job's own steps.
    std::optional<int> AfterTick();
    virtual int Interrupt() = 0;

  protected:
    virtual std::optional<int> Step() = 0;
    // Prints a line on its own, after the progress line.
    void Say(const std::string& text);
    // Still waiting for the instruments; true once `--wait` has run out.
    bool WaitedTooLong() const;
    // Writes the export with `write`, then the summary; returns `status`, or the status of an
    // output that could not be written.
    template <typename Write>
    int Save(Write write, const std::string& summary, int status);
    // A message (not a question) the panel showed since the last call.
    bool TakeMessageSeen();
    // Gives a command of the window's menu, agreeing to what it asks.
    void GiveCommand(int commandId);
    // Why the output cannot be written where it is asked for, or nothing; checked before a long
    // run rather than after it.
    std::optional<std::string> OutputFolderProblem() const;

    UnattendedContext context_;
    const UnattendedRequest request_;
    const int64_t startedAt_;
    bool messageSeen_ = false;
    bool outputChecked_ = false;
};

std::unique_ptr<UnattendedJob> MakeUnattendedJob(UnattendedContext context,
                                                 const UnattendedRequest& request);

// The capture's columns as positions in the two lists, from the labels or 1-based positions
// the command line gave ("10X", "405nm", "2"); an error naming what is not in the lists.
struct ResolvedColumns {
    std::vector<std::pair<uint16_t, uint16_t>> columns;  // magnification, filter set
    std::string error;
};
ResolvedColumns ResolveColumns(const UnattendedRequest& request,
                               const std::vector<uint16_t>& magnifications,
                               const std::vector<uint16_t>& filterSets);

}  // namespace varden
