#pragma once

namespace varden {

class DriverLibraries;
class MainWindow;

// Adds "Simulated Bench..." to the Help menu when the driver libraries the panel bound are the
// simulated bench's; it opens the bench window for courses. Nothing otherwise.
void OfferSimulatedBench(MainWindow& window, const DriverLibraries& drivers);

}  // namespace varden
