// Windows has no SIGTERM: a program started from a console is told to end by a console control
// event (Ctrl+C, Ctrl+Break, the console closed). It arrives on a thread of its own and is handed
// to the event loop as an ordinary close of the window, so the light sources are released as at
// any other exit.
#include <windows.h>

#include <QMetaObject>
#include <atomic>

#include "gui/termination_signals.h"

namespace varden {

namespace {

std::atomic<TerminationSignals*> listening{nullptr};

BOOL WINAPI OnConsoleEvent(DWORD) {
    TerminationSignals* signals = listening.load();
    if (signals == nullptr) {
        return FALSE;  // the system's own handling: the process ends
    }
    QMetaObject::invokeMethod(signals, &TerminationSignals::TerminationRequested,
                              Qt::QueuedConnection);
    return TRUE;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    listening.store(this);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

TerminationSignals::~TerminationSignals() {
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    listening.store(nullptr);
}

}  // namespace varden
