#pragma once

#include <memory>

#include "core/drivers/entry_tables.h"
#include "core/platform/library.h"
#include "core/platform/shell.h"

namespace varden {

// The three driver libraries, never unloaded while the process runs, and the entry tables that
// binding fills from them. The parts call the drivers through the tables, which keep their
// addresses for the object's life.
class DriverLibraries {
  public:
    DriverLibraries(Shell& shell, LibraryLoader& loader) : shell_(shell), loader_(loader) {}

    // Load, version-check and bind one library into its table. Each shows its own failure
    // message, with the library's caption, and returns false.
    bool BindLamp();
    bool BindMeter();
    bool BindLed();
    // Before binding afresh: no library counts as bound.
    void ForgetBound() { lampBound_ = meterBound_ = ledBound_ = false; }

    bool LampBound() const { return lampBound_; }
    bool MeterBound() const { return meterBound_; }
    bool LedBound() const { return ledBound_; }
    bool AllBound() const { return lampBound_ && meterBound_ && ledBound_; }

    const LampApi& Lamp() const { return lampApi_; }
    const MeterApi& Meter() const { return meterApi_; }
    const LedApi& Led() const { return ledApi_; }

    // Tests put in tables of their own and mark libraries bound or unbound by hand (an unbound
    // library gets no shutdown calls).
    void InstallForTesting(const LampApi& lamp, const MeterApi& meter, const LedApi& led) {
        lampApi_ = lamp;
        meterApi_ = meter;
        ledApi_ = led;
    }
    void SetBoundForTesting(bool lamp, bool meter, bool led) {
        lampBound_ = lamp;
        meterBound_ = meter;
        ledBound_ = led;
    }

  private:
    Shell& shell_;
    LibraryLoader& loader_;
    std::unique_ptr<Library> lampLibrary_;
    std::unique_ptr<Library> meterLibrary_;
    std::unique_ptr<Library> ledLibrary_;
    LampApi lampApi_;
    MeterApi meterApi_;
    LedApi ledApi_;
    bool lampBound_ = false;
    bool meterBound_ = false;
    bool ledBound_ = false;
};

}  // namespace varden
