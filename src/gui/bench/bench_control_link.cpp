#include "gui/bench/bench_control_link.h"

#ifndef _WIN32
#include <dlfcn.h>
#endif

namespace varden {

std::optional<BenchControlLink> BenchControlLink::Find(std::initializer_list<void*> driverEntries) {
#ifdef _WIN32
    // The Windows bench links its model into each driver and exports no steering.
    (void)driverEntries;
    return std::nullopt;
#else
    for (void* entry : driverEntries) {
        Dl_info info{};
        if (entry == nullptr || dladdr(entry, &info) == 0 || info.dli_fname == nullptr) {
            continue;
        }
        // The library is loaded already; this only takes another reference to it, and a
        // lookup through it also searches the libraries it depends on.
        void* library = dlopen(info.dli_fname, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
        if (library == nullptr) {
            continue;
        }
        BenchControlLink link;
        link.command_ = reinterpret_cast<decltype(link.command_)>(dlsym(library, "bench_command"));
        link.units_ = reinterpret_cast<decltype(link.units_)>(dlsym(library, "bench_units"));
        link.get_ = reinterpret_cast<decltype(link.get_)>(dlsym(library, "bench_get"));
        if (link.command_ != nullptr && link.units_ != nullptr && link.get_ != nullptr) {
            return link;  // the reference stays: the drivers are never unloaded either
        }
        dlclose(library);
    }
    return std::nullopt;
#endif
}

BenchControlLink::Answer BenchControlLink::Command(const QString& line) const {
    char text[8192] = {};
    const int status = command_(line.toUtf8().constData(), text, sizeof text);
    return {status, QString::fromUtf8(text)};
}

std::vector<int> BenchControlLink::Units(int family) const {
    unsigned short units[254] = {};
    const int count = units_(family, units, 254);
    return std::vector<int>(units, units + std::min(count, 254));
}

std::optional<double> BenchControlLink::Value(int family, int unit, const char* name) const {
    double value = 0.0;
    if (get_(family, static_cast<unsigned short>(unit), name, &value) == 0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace varden
