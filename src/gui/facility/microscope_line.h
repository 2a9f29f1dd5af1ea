#pragma once

#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "gui/facility/microscope_choice.h"

namespace varden {

class LightSources;

// The line below the panel that names the microscope the next run is stamped with
// ("Microscope: scope-3"), for the light source connected now; a click lets the operator name
// it, and the name is kept for that source.
class MicroscopeLine : public QPushButton {
    Q_OBJECT

  public:
    // The light source connected now: its kind ("lamp", "LED") and serial number, both empty
    // when none is.
    struct Source {
        std::string kind;
        std::string serial;
    };
    using SourceNow = std::function<Source()>;

    MicroscopeLine(MicroscopeChoice& choice, SourceNow sourceNow, QWidget* parent = nullptr);
    // The light source in front, as its runs name it, when one is connected.
    static Source ConnectedSource(LightSources& sources);

    // Shows the microscope of the source connected now (also once a second by itself, so that
    // a source that connects brings its microscope with it).
    void Refresh();
    // What a click does once the operator typed `name`; an empty name changes nothing.
    void Rename(const QString& name);

  private:
    void AskName();

    MicroscopeChoice& choice_;
    SourceNow sourceNow_;
    QTimer refresh_;
};

}  // namespace varden
