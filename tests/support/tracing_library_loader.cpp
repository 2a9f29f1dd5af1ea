/*
 * Wraps a real loader so that each driver library it loads stays loaded while its exports are
 * answered by the tracer's entries, which forward to the real exports. Load picks the driver
 * family from the file name: lamp, meter, or led for any other name. It routes every entry of that
 * family's table that the real library exports to the real address. It then returns a
 * TracedLibrary that reports a symbol only when the real library has it.
 */
#include "support/tracing_library_loader.h"

#include "core/drivers/driver_abi.h"

namespace varden::testing {

namespace {

// The real library, kept loaded, whose exports are answered by the tracing entries.
class TracedLibrary : public Library {
  public:
    TracedLibrary(std::unique_ptr<Library> real, FakeInstruments& tracer, Family family)
        : real_(std::move(real)), tracer_(tracer), family_(family) {}

    void* Symbol(const char* exportName) override {
        if (real_->Symbol(exportName) == nullptr) {
            return nullptr;  // missing in the real library: the binding must see that
        }
        // The tracer's own entry for the name is returned in place of the real address, so calls
        // go through the tracer.
        return tracer_.Export(family_, exportName);
    }

  private:
    std::unique_ptr<Library> real_;
    FakeInstruments& tracer_;
    Family family_;
};

// Makes each entry of `Api` that the real library exports pass its calls on to it.
template <typename Api>
void ForwardEntries(FakeInstruments& tracer, Library& real);

// Expanded once per entry of a family's X-macro list. An entry the real library lacks is left
// unrouted, and Symbol then reports it as missing.
#define VARDEN_TRACE_FORWARD(ret, name, params)                                     \
    if (void* address = real.Symbol(#name)) {                                       \
        tracer.Override(&Api::name, reinterpret_cast<decltype(Api::name)>(address)); \
    }

template <>
void ForwardEntries<LampApi>(FakeInstruments& tracer, Library& real) {
    using Api = LampApi;
    LAMP_API_ENTRIES(VARDEN_TRACE_FORWARD)
}
template <>
void ForwardEntries<MeterApi>(FakeInstruments& tracer, Library& real) {
    using Api = MeterApi;
    METER_API_ENTRIES(VARDEN_TRACE_FORWARD)
}
template <>
void ForwardEntries<LedApi>(FakeInstruments& tracer, Library& real) {
    using Api = LedApi;
    LED_API_ENTRIES(VARDEN_TRACE_FORWARD)
}

#undef VARDEN_TRACE_FORWARD

}  // namespace

TracingLibraryLoader::TracingLibraryLoader(CallLog& log, LibraryLoader& real)
    : real_(real), tracer_(log) {}

LoadResult TracingLibraryLoader::Load(const std::string& fileName) {
    LoadResult loaded = real_.Load(fileName);
    // A failed load is passed back unchanged, keeping its error code.
    if (!loaded.library) {
        return loaded;
    }
    Family family = Family::Led;
    if (fileName == LAMP_LIBRARY_FILE) {
        family = Family::Lamp;
        ForwardEntries<LampApi>(tracer_, *loaded.library);
    } else if (fileName == METER_LIBRARY_FILE) {
        family = Family::Meter;
        ForwardEntries<MeterApi>(tracer_, *loaded.library);
    } else {
        ForwardEntries<LedApi>(tracer_, *loaded.library);
    }
    // The traced library takes ownership of the real one, which keeps it loaded as long as its
    // addresses are in use. Error code 0 marks success.
    return LoadResult{std::make_unique<TracedLibrary>(std::move(loaded.library), tracer_, family),
                      0};
}

}  // namespace varden::testing
