#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/platform/library.h"
#include "support/call_log.h"
#include "support/fake_instruments.h"

namespace varden::testing {

// Loads the real driver libraries through another loader and hands out entries that log each
// call ("lamp.SetPercentageLevel(0,50)", value arguments only) before passing it on to the
// real export, so a test sees every driver call the program makes, in order.
class TracingLibraryLoader : public LibraryLoader {
  public:
    TracingLibraryLoader(CallLog& log, LibraryLoader& real);

    std::optional<FileVersionRecord> ReadVersion(const std::string& fileName) override {
        return real_.ReadVersion(fileName);
    }
    LoadResult Load(const std::string& fileName) override;

  private:
    LibraryLoader& real_;
    FakeInstruments tracer_;
};

}  // namespace varden::testing
