// The history window on half a year of a lamp that loses 1 % a week, for a look or a
// screenshot: fading_lamp_window [store-file [--write-only]]. The store is written anew each
// time; --write-only ends once it is written (for the panel itself to show it).
#include <QApplication>
#include <filesystem>

#include "core/platform/system_clock.h"
#include "facility/facility_settings.h"
#include "facility/fading_lamp.h"
#include "gui/facility/facility_history_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string path =
        argc > 1 ? argv[1]
                 : (std::filesystem::temp_directory_path() / "fading_lamp.sqlite").string();
    std::filesystem::remove(path);
    varden::SystemClock clock;
    {
        varden::MeasurementStore store;
        if (!store.Open(path, clock)) {
            return 1;
        }
        varden::testing::WriteFadingLamp(store, "scope-1", 1767225600, 26 * 7, 7);
        varden::testing::WriteFadingLamp(store, "scope-2", 1767225600, 26 * 7, 14, 18.0);
    }
    if (argc > 2 && std::string(argv[2]) == "--write-only") {
        return 0;
    }
    varden::FacilityHistoryWindow window;
    window.resize(900, 640);
    window.Load(path, varden::FacilitySettings{varden::ChooseFacilityConnection("", ""), ""},
                clock);
    window.show();
    return app.exec();
}
