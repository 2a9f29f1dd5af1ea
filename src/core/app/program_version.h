#pragma once

namespace varden {

// The program's version, as CMakeLists.txt gives it (and the packages carry it).
const char* ProgramVersion();

}  // namespace varden
