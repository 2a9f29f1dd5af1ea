#pragma once

namespace varden {

// What an unattended run tells the script that started it. The numbers are promised by
// --help and the manual page.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitFailure = 1,
    kExitUsage = 2,
    kExitNotBound = 3,
    kExitInstrumentAbsent = 4,
    kExitNotWritten = 5,
    // 6: another panel runs (InstanceLock::kAlreadyRunningStatus)
};

}  // namespace varden
