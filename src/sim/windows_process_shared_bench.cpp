// Each driver DLL links the bench model statically, so that it needs no library beside it but the
// system's, wherever a program loads it from. The copies share one bench: the first leaves its
// address in a small memory section named after the process, which the others open. The section
// and its lock stay open for the life of the process, as the bench does.
#include <windows.h>

#include <string>

#include "sim/process_shared_bench.h"

namespace varden::sim {

Bench* ProcessSharedBench(Bench* (*make)()) {
    const std::wstring name =
        L"Local\\VardenSimulatedBench-" + std::to_wstring(GetCurrentProcessId());
    HANDLE lock = CreateMutexW(nullptr, FALSE, (name + L"-lock").c_str());
    if (lock != nullptr) {
        WaitForSingleObject(lock, INFINITE);
    }
    Bench* bench = nullptr;
    HANDLE section = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                        sizeof(Bench*), name.c_str());
    void* view = section != nullptr
                     ? MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(Bench*))
                     : nullptr;
    if (view != nullptr) {
        Bench** slot = static_cast<Bench**>(view);
        if (*slot == nullptr) {  // a new section is all zeros
            *slot = make();
        }
        bench = *slot;
    } else {
        bench = make();  // no section to share through: a bench of this copy's own
    }
    if (lock != nullptr) {
        ReleaseMutex(lock);
    }
    return bench;
}

}  // namespace varden::sim
