#pragma once

// The library loader of the platform the program is built for.
#ifdef _WIN32
#include "core/drivers/windows_library_loader.h"
namespace varden {
using SystemLibraryLoader = WindowsLibraryLoader;
}
#else
#include "core/drivers/linux_library_loader.h"
namespace varden {
using SystemLibraryLoader = LinuxLibraryLoader;
}
#endif
