/*
 * Adds a Help-menu action that opens the simulated bench window, but only when a bench control
 * link is found for the three bound driver libraries' device-count functions. The action reuses
 * the window while it is open and makes a new one once it has been closed.
 */
#include "gui/bench/simulated_bench_menu.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <memory>

#include "core/drivers/driver_libraries.h"
#include "gui/bench/bench_control_link.h"
#include "gui/bench/simulated_bench_window.h"
#include "gui/main_window.h"

namespace varden {

void OfferSimulatedBench(MainWindow& window, const DriverLibraries& drivers) {
    const std::optional<BenchControlLink> link =
        BenchControlLink::Find({reinterpret_cast<void*>(drivers.Lamp().GetNumDevicesConnected),
                                reinterpret_cast<void*>(drivers.Meter().GetNumDevicesConnected),
                                reinterpret_cast<void*>(drivers.Led().GetNumDevicesConnected)});
    // With no link or no Help menu, the menu stays as it is.
    if (!link || window.HelpMenu() == nullptr) {
        return;
    }
    QAction* action = window.HelpMenu()->addAction(QStringLiteral("Simulated &Bench..."));
    action->setObjectName(QStringLiteral("simulatedBench"));
    // The lambda's copies share this one guarded pointer, which becomes null once the window
    // deletes itself on close.
    auto benchWindow = std::make_shared<QPointer<SimulatedBenchWindow>>();
    QObject::connect(action, &QAction::triggered, &window, [&window, link, benchWindow] {
        if (benchWindow->isNull()) {
            *benchWindow = new SimulatedBenchWindow(*link, &window);
            (*benchWindow)->setAttribute(Qt::WA_DeleteOnClose);
        }
        (*benchWindow)->show();
        (*benchWindow)->raise();
        (*benchWindow)->activateWindow();
    });
}

}  // namespace varden
