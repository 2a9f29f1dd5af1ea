#pragma once

#include <string>

#include "core/app/program_version.h"

namespace varden {

// The About box: the program's name and version and a line on what it is for.
class AboutBox {
  public:
    std::string caption = "About Orvane Control Panel";
    std::string title = "Orvane Control Panel";
    std::string version = std::string("Version ") + ProgramVersion();
    std::string detail = "Light source and power meter control for microscope illumination";
};

}  // namespace varden
