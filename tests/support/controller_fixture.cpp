/*
 * Implements ControllerHarness. The tab panel's raised events go to the panel. Tests drive time
 * themselves by moving the fake clock and calling the panel's poll tick or timer handler.
 */
#include "support/controller_fixture.h"

namespace varden::testing {

ControllerHarness::ControllerHarness() {
    tab.raiseEvent = [this](int event, uint32_t a, uint32_t b, uint32_t c) {
        panel.OnTabPanelEvent(event, a, b, c);
    };
}

void ControllerHarness::InstallDrivers() {
    fake.InstallInto(panel);
    log.Clear();
}

void ControllerHarness::Ticks(int count) {
    for (int i = 0; i < count; ++i) {
        // Milliseconds carry into whole seconds: from 900 a tick reaches 1000, now gains 1 and
        // milliseconds return to 0.
        clock.milliseconds += 100;
        clock.now += clock.milliseconds / 1000;
        clock.milliseconds %= 1000;
        panel.Parts().Poll().Tick();
    }
}

int ControllerHarness::RunSingleShotTimer(int limit) {
    int expiries = 0;
    while (shell.singleShot && expiries < limit) {
        const auto [timerId, delayMs] = *shell.singleShot;
        // Cleared before OnTimer, so a timer the handler sets again shows as pending on the next
        // pass.
        shell.singleShot.reset();
        if (delayMs > 0) {
            clock.SleepMs(delayMs);
        }
        panel.OnTimer(timerId);
        ++expiries;
    }
    return expiries;
}

}  // namespace varden::testing
