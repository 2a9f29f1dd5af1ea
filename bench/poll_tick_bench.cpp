// The cost of one poll tick with a lamp source, an LED source and a power meter attached, next to
// the cost of making the same number of calls to empty functions. Drivers, panels, shell and
// clock answer at once, so what remains is the tick's own work around its calls.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>

#include "core/app/control_panel.h"

namespace varden {
namespace {

// Calls made by the tick, counted only by the counting variant of the collaborators.
uint64_t g_calls = 0;

// Count is fixed at compile time, so in the Bench<false> instance the increment vanishes and the
// timed ticks pay nothing for counting. The Bench<true> instance adds one to g_calls for every
// collaborator call.
template <bool Count>
inline void Tally() {
    if constexpr (Count) {
        ++g_calls;
    }
}

// ---- In-process drivers: one lamp, one LED and one meter at unit 0 ----

template <typename T>
inline void Put(T* target, T value) {
    *target = value;
}

// Each entry counts its call, writes fixed values into its outputs and returns 1 (except Factor),
// so every driver call seems to succeed at once and every tick reads the same figures.
template <bool Count>
struct Drivers {
    static int Count0() { return Tally<Count>(), 1; }
    static int Refresh() { return Tally<Count>(), 1; }
    // Only unit 0 answers as active, so with Count0 reporting one device each instrument has
    // exactly one live unit.
    static int Active(unsigned short unit) { return Tally<Count>(), unit == 0 ? 1 : 0; }
    static int Command(unsigned short) { return Tally<Count>(), 1; }
    // Writes the same six flags (0, 1, 0, 1, 1, 0) on every call, so the status the tick compares
    // never changes from tick to tick.
    static int UnitStatus(unsigned short, int* a, int* b, int* c, int* d, int* e, int* f) {
        Tally<Count>();
        Put(a, 0), Put(b, 1), Put(c, 0), Put(d, 1), Put(e, 1), Put(f, 0);
        return 1;
    }
    static int UnitStatusExt(unsigned short, int* a, int* b, int* c, int* d) {
        Tally<Count>();
        Put(a, 1), Put(b, 0), Put(c, 1), Put(d, 1);
        return 1;
    }
    // Every 16-bit reading mapped to Word (level, power, hours, serial, version, wavelength) comes
    // back as 1234.
    static int Word(unsigned short, unsigned short* value) {
        return Tally<Count>(), Put(value, static_cast<unsigned short>(1234)), 1;
    }
    static int Byte(unsigned short, unsigned char* value) {
        return Tally<Count>(), Put(value, static_cast<unsigned char>(42)), 1;
    }
    static int TwoBytes(unsigned short, unsigned char* a, unsigned char* b) {
        Tally<Count>();
        Put(a, static_cast<unsigned char>(40)), Put(b, static_cast<unsigned char>(45));
        return 1;
    }
    static int ThreeBytes(unsigned short, unsigned char* a, unsigned char* b, unsigned char* c) {
        Tally<Count>();
        Put(a, static_cast<unsigned char>(1)), Put(b, static_cast<unsigned char>(2));
        Put(c, static_cast<unsigned char>(3));
        return 1;
    }
    // Unlike the other entries, the value itself (10000) is the return value rather than a status
    // with an output pointer.
    static int Factor(unsigned short) { return Tally<Count>(), 10000; }
    // Serves both the meter's output power and its reference, so the two read the same 0.0125.
    static int Watts(unsigned short, float* watts) {
        return Tally<Count>(), Put(watts, 0.0125f), 1;
    }
    // Three favourite wavelengths (405, 488, 532) and two empty slots (0).
    static int Favourites(unsigned short, unsigned short* a, unsigned short* b, unsigned short* c,
                          unsigned short* d, unsigned short* e) {
        Tally<Count>();
        Put(a, static_cast<unsigned short>(405)), Put(b, static_cast<unsigned short>(488));
        Put(c, static_cast<unsigned short>(532)), Put(d, static_cast<unsigned short>(0));
        Put(e, static_cast<unsigned short>(0));
        return 1;
    }
    // Writes only a terminating NUL into the first character, so the text reads as empty; the
    // length argument is ignored.
    static int Text(unsigned short, char* text, int) { return Tally<Count>(), Put(text, '\0'), 1; }

    // Several entries share one function, e.g. Identify and SendIdentify both go to Command, and
    // GetPercentageLevel, GetOutputPower and GetLampHours all go to Word.
    static LampApi Lamp() {
        LampApi api;
        api.GetNumDevicesConnected = Count0;
        api.UpdateData = Refresh;
        api.DeviceActive = Active;
        api.Identify = Command;
        api.SendIdentify = Command;
        api.GetUnitStatus = UnitStatus;
        api.GetUnitStatusext = UnitStatusExt;
        api.GetPercentageLevel = Word;
        api.GetOutputPower = Word;
        api.GetMultiplicationFactor = Factor;
        api.GetCalibrationTime = Byte;
        api.GetLampHours = Word;
        api.ReturnTemperatureReading = Byte;
        api.GetUnitSerialNumber = Word;
        api.GetSoftwareVersion = Word;
        return api;
    }
    // The LED's temperature reading goes to TwoBytes (40 and 45), while the lamp's goes to Byte
    // (42), since the two entries take different outputs.
    static LedApi Led() {
        LedApi api;
        api.GetNumDevicesConnected = Count0;
        api.DeviceActive = Active;
        api.SendIdentify = Command;
        api.GetUnitStatus = UnitStatus;
        api.GetUnitStatusext = UnitStatusExt;
        api.GetPercentageLevel = Word;
        api.GetCalibrationTime = Byte;
        api.GetLampHours = Word;
        api.ReturnTemperatureReading = TwoBytes;
        api.GetUnitSerialNumber = Word;
        return api;
    }
    // The meter alone gets SetHexMode, the wavelength favourites and the text request.
    // GetOutputPower and RequestReference share Watts.
    static MeterApi Meter() {
        MeterApi api;
        api.GetNumDevicesConnected = Count0;
        api.UpdateData = Refresh;
        api.DeviceActive = Active;
        api.SetHexMode = Command;
        api.GetWaveLength = Word;
        api.GetFiveFreqSetPoints = Favourites;
        api.RequestLGC = Text;
        api.GetUnitStatus = UnitStatus;
        api.GetOutputPower = Watts;
        api.RequestReference = Watts;
        api.RequestSN = Word;
        api.GetSoftwareVersion = Word;
        return api;
    }
};

// ---- Panels, shell, profile, clock and loader that do nothing ----

#define BENCH_U8(name, ...)              \
    uint8_t name(__VA_ARGS__) override { \
        return Tally<Count>(), 0;        \
    }

// Each BENCH_U8 line stamps out an override with unnamed parameters that counts the call and
// returns 0. The macro names Count, so it only compiles inside these templates.
template <bool Count>
class BenchTabPanel : public TabPanel {
  public:
    BENCH_U8(SetCaptionHeight, uint16_t)
    BENCH_U8(EnablePage, TabPage, bool)
    BENCH_U8(SelectPage, TabPage)
    BENCH_U8(ShowPower, float)
    BENCH_U8(ShowReference, float)
    BENCH_U8(ShowWavelength, uint16_t)
    BENCH_U8(ShowFavouriteWavelengths, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t)
    BENCH_U8(ShowSerialNumber, int16_t)
    BENCH_U8(ShowContrast, int16_t)
    BENCH_U8(ShowMeterVersion, int16_t)
    BENCH_U8(ShowUnitStatusValue1, uint8_t)
    BENCH_U8(ShowUnitStatusValue2, uint8_t)
    BENCH_U8(ShowModeBit0Set, bool)
    BENCH_U8(ShowModeBit15Clear, bool)
    BENCH_U8(ShowModeBit3Clear, bool)
    BENCH_U8(ShowModeBit4Clear, bool)
    BENCH_U8(ShowModeBit8Set, bool)
    BENCH_U8(ShowModeBit9Set, bool)
    BENCH_U8(ShowModeBit10Set, bool)
    BENCH_U8(ShowModeBit12Set, bool)
    BENCH_U8(ShowCalibrationDue, uint8_t, uint8_t, uint8_t)
    BENCH_U8(ShowSecondCalibrationDue, uint8_t, uint8_t, uint8_t)
    BENCH_U8(ShowMeterDateTime, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t)
    BENCH_U8(AddDataLogRow, uint16_t, const std::string&, float, uint8_t, uint16_t)
    BENCH_U8(ClearDataLog)
    BENCH_U8(GetDataLogCount, uint16_t*)
    BENCH_U8(GetDataLogRow, uint16_t, std::string*, uint16_t*, float*, uint16_t*)
    BENCH_U8(EnableStabilityStart, bool)
    BENCH_U8(EnableStabilityPause, bool)
    BENCH_U8(EnableStabilityStop, bool)
    void ShowStabilityState(const std::string&) override { Tally<Count>(); }
    void ShowStabilityFigures(const std::string&) override { Tally<Count>(); }
    void ShowMeasurementChoice(const MeasurementChoice&) override { Tally<Count>(); }
    BENCH_U8(ShowMeterState, uint8_t)
    uint16_t GetSampleIntervalSeconds() override { return Tally<Count>(), 10; }
    // This is the one operation of the panel that does not call Tally, so it adds nothing to
    // calls_per_tick.
    void ShowSampleInterval(uint16_t) override {}
    BENCH_U8(SetMagnificationList, uint16_t, const int32_t*)
    BENCH_U8(SetFilterList, uint16_t, const int32_t*)
    BENCH_U8(GetMagnificationList, uint16_t*, int32_t*, uint16_t)
    BENCH_U8(GetFilterList, uint16_t*, int32_t*, uint16_t)
    uint16_t GetIntensityAxis() override { return Tally<Count>(), 10; }
    BENCH_U8(SetIntensityAxis, uint16_t)
    BENCH_U8(SetIntensityLabel, uint8_t, const std::string&)
    BENCH_U8(ClearCaptures)
    BENCH_U8(BeginCapture)
    BENCH_U8(EndCapture)
    BENCH_U8(SelectCaptureColumn, int16_t, int16_t)
    BENCH_U8(AddCapturePoint, int16_t, float)
    BENCH_U8(SetCaptureState, uint8_t)
    BENCH_U8(GetCapturePoint, uint16_t, uint16_t, uint16_t, float*)
};

// The readout and source-kind operations return void and are written out by hand. All the others
// come from BENCH_U8 and return 0.
template <bool Count>
class BenchButtonPanel : public SourceButtonPanel {
  public:
    BENCH_U8(SetUnitStatus6State, uint8_t)
    BENCH_U8(SetCalibrationState, uint8_t)
    BENCH_U8(SetFeedbackState, uint8_t)
    BENCH_U8(SetHoursLevel, uint8_t)
    void SetOutputReadout(uint8_t, uint16_t, uint8_t, uint16_t) override { Tally<Count>(); }
    void SetHoursReadout(uint16_t) override { Tally<Count>(); }
    BENCH_U8(SetLampState, uint8_t)
    BENCH_U8(SetLightGuideState, uint8_t)
    BENCH_U8(SetLockState, uint8_t)
    BENCH_U8(SetShutterState, uint8_t)
    BENCH_U8(SetTemperatureLevel, uint8_t)
    BENCH_U8(SetPanelState, uint8_t)
    void ShowSourceKind(SourceKind) override { Tally<Count>(); }
};

#undef BENCH_U8

// AddXValue always answers 0 for any value added.
template <bool Count>
class BenchStripChart : public StripChart {
  public:
    void SetYAxisRange(double, double) override { Tally<Count>(); }
    void SetXAxisRange(double, double) override { Tally<Count>(); }
    void ClearData() override { Tally<Count>(); }
    int32_t AddXValue(double) override { return Tally<Count>(), 0; }
    void SetYValue(int32_t, int32_t, double) override { Tally<Count>(); }
    void SetYAxisTitle(const std::string&) override { Tally<Count>(); }
};

// Messages are answered Ok, every modal dialog ends with Cancel, no save name is given and no
// bitmap loads. So any path through these dialogs ends at once.
template <bool Count>
class BenchShell : public Shell {
  public:
    MessageAnswer ShowMessage(const std::string&, const std::string&, MessageButtons) override {
        return Tally<Count>(), MessageAnswer::Ok;
    }
    DialogResult RunModal(IrisSettingDialog&) override { return Cancel(); }
    DialogResult RunModal(LightSourceInformation&) override { return Cancel(); }
    DialogResult RunModal(EventRemarkEntry&) override { return Cancel(); }
    DialogResult RunModal(AxisListEditor&) override { return Cancel(); }
    DialogResult RunModal(IntensityAxisEditor&) override { return Cancel(); }
    DialogResult RunModal(CaptureColumnChoice&) override { return Cancel(); }
    DialogResult RunModal(AboutBox&) override { return Cancel(); }
    void ShowQualityReport(const QualityReport&) override { Tally<Count>(); }
    std::optional<std::string> AskSaveFileName() override { return Tally<Count>(), std::nullopt; }
    void EnableMenuCommand(int, bool) override { Tally<Count>(); }
    bool HasSystemMenu() override { return Tally<Count>(), true; }
    void AppendSystemMenuSeparator() override { Tally<Count>(); }
    void AppendSystemMenuEntry(int, const std::string&) override { Tally<Count>(); }
    std::string LoadStringResource(int) override { return Tally<Count>(), std::string(); }
    void SetWindowIcon() override { Tally<Count>(); }
    void SetWindowTitle(const std::string&) override { Tally<Count>(); }
    void CreateStatusBar(const Rect&, const std::array<int, 4>&) override { Tally<Count>(); }
    // DoNotOptimize on the text makes the compiler treat the built status string as used, so its
    // formatting stays in the measured tick.
    void SetStatusPaneText(int, const std::string& text) override {
        Tally<Count>();
        benchmark::DoNotOptimize(text.data());
    }
    void StartTimer(int, int) override { Tally<Count>(); }
    void PostCloseRequest() override { Tally<Count>(); }
    void StartSingleShotTimer(int, int) override { Tally<Count>(); }
    void ShowProgress(ProgressJob, const JobProgress&) override { Tally<Count>(); }
    void EndProgress(ProgressJob) override { Tally<Count>(); }
    bool CloseRequestedByEscape() override { return Tally<Count>(), false; }
    // Fixed sizes, 23 for the caption and 20 for the menu bar; every rectangle asked for is empty.
    int CaptionHeight() override { return Tally<Count>(), 23; }
    int MenuBarHeight() override { return Tally<Count>(), 20; }
    Rect WindowRect() override { return Tally<Count>(), Rect{}; }
    void SetWindowSize(int, int) override { Tally<Count>(); }
    Rect ClientRect() override { return Tally<Count>(), Rect{}; }
    Rect ChildRect(ChildWindow) override { return Tally<Count>(), Rect{}; }
    void MoveChild(ChildWindow, const Rect&, bool) override { Tally<Count>(); }
    void ShowChild(ChildWindow, bool) override { Tally<Count>(); }
    void ParentStripChartToTabPanel() override { Tally<Count>(); }
    std::optional<Size> LoadBitmap(int) override { return Tally<Count>(), std::nullopt; }
    void InvalidateAll() override { Tally<Count>(); }
    void RepaintBackground() override { Tally<Count>(); }

  private:
    // Tallies once per dialog, so each RunModal counts as one call.
    DialogResult Cancel() { return Tally<Count>(), DialogResult::Cancel; }
};

// Every read finds no value and every write or delete is discarded, so the controller always sees
// an empty profile.
template <bool Count>
class BenchProfile : public ProfileStore {
  public:
    std::optional<long long> ReadInt(const std::string&, const std::string&) override {
        return Tally<Count>(), std::nullopt;
    }
    void WriteInt(const std::string&, const std::string&, long long) override { Tally<Count>(); }
    std::optional<std::string> ReadString(const std::string&, const std::string&) override {
        return Tally<Count>(), std::nullopt;
    }
    void WriteString(const std::string&, const std::string&, const std::string&) override {
        Tally<Count>();
    }
    void DeleteValue(const std::string&, const std::string&) override { Tally<Count>(); }
};

// Moves one second every ten readings, as it does across ten 100 ms ticks.
template <bool Count>
class BenchClock : public Clock {
  public:
    // Integer division with a post-increment: reads 0 to 9 return kStart, reads 10 to 19 return
    // kStart + 1, and so on.
    int64_t Now() override { return Tally<Count>(), kStart + static_cast<int64_t>(reads_++ / 10); }
    // Every time converts to a default LocalTime, whatever second is passed.
    LocalTime ToLocalTime(int64_t) override { return Tally<Count>(), LocalTime{}; }
    void SleepMs(int) override { Tally<Count>(); }

  private:
    static constexpr int64_t kStart = 1363269601;
    // Counts every Now call, including those of the untimed tick in the constructor, so the timed
    // loop starts part way into a second.
    uint64_t reads_ = 0;
};

// No library has a version record, and each load returns a default LoadResult.
template <bool Count>
class BenchLoader : public LibraryLoader {
  public:
    std::optional<FileVersionRecord> ReadVersion(const std::string&) override {
        return Tally<Count>(), std::nullopt;
    }
    LoadResult Load(const std::string&) override { return Tally<Count>(), LoadResult{}; }
};

// A controller with all three instruments connected by its first tick.
template <bool Count>
struct Bench {
    BenchShell<Count> shell;
    BenchProfile<Count> profile;
    BenchClock<Count> clock;
    BenchLoader<Count> loader;
    BenchTabPanel<Count> tab;
    BenchButtonPanel<Count> buttons;
    BenchStripChart<Count> chart;
    // Members are built in declaration order, so the fakes exist before panel takes references to
    // them, and panel is destroyed first.
    ControlPanel panel{ControlPanelEnvironment{shell, profile, clock, loader, tab, buttons, chart}};

    Bench() {
        // The order passed here is lamp, meter, LED, not the order in which Drivers declares them.
        panel.Parts().Drivers().InstallForTesting(Drivers<Count>::Lamp(), Drivers<Count>::Meter(),
                                                  Drivers<Count>::Led());
        // This first tick, outside any timing, is where the instruments connect. The timed ticks
        // then measure only steady polling.
        panel.Parts().Poll().Tick();
    }
};

// Ticks over which every slow reading recurs: the meter's page every 9, the LED's slow values
// every 11, the LED's hours in ten ticks of every 600.
constexpr int kCycleTicks = 9 * 11 * 600;

// Average number of calls a steady tick makes to drivers, panels, shell and clock.
double CallsPerTick() {
    // A static initialized by a lambda runs the counting pass once per process, though both
    // benchmarks ask for it. 59,400 ticks is a common multiple of 9, 11 and 600, so each slow
    // reading falls a whole number of times.
    static const double calls = [] {
        auto bench = std::make_unique<Bench<true>>();
        // Reset after construction, so the connecting tick and setup calls are left out of the
        // average.
        g_calls = 0;
        for (int tick = 0; tick < kCycleTicks; ++tick) {
            bench->panel.Parts().Poll().Tick();
        }
        // For example, 2,376,000 calls over 59,400 ticks gives 40 per tick.
        return static_cast<double>(g_calls) / kCycleTicks;
    }();
    return calls;
}

// Times the non-counting instance. The counter is computed after the loop, so the 59,400 counting
// ticks are never inside the timing.
void BM_PollTick(benchmark::State& state) {
    auto bench = std::make_unique<Bench<false>>();
    for (auto _ : state) {
        bench->panel.Parts().Poll().Tick();
    }
    state.counters["calls_per_tick"] = CallsPerTick();
}
BENCHMARK(BM_PollTick);

// An empty function called through a pointer the compiler cannot see through, like the driver
// entries and the panels' virtual operations.
[[gnu::noinline]] int Empty(unsigned short, void*) {
    return 0;
}

void BM_SameNumberOfEmptyCalls(benchmark::State& state) {
    // Adding 0.5 before the cast rounds to nearest, since the average is positive: 37.6 becomes
    // 38.1 and truncates to 38.
    const auto calls = static_cast<int>(CallsPerTick() + 0.5);
    int (*entry)(unsigned short, void*) = Empty;
    // Hiding the pointer from the optimizer, together with noinline on Empty, keeps each call a
    // real indirect call that cannot be folded away.
    benchmark::DoNotOptimize(entry);
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) {
            // Marking each result as used stops the compiler dropping calls whose result is never
            // read.
            benchmark::DoNotOptimize(entry(0, nullptr));
        }
    }
    // Published under the same counter name as BM_PollTick, so the two rows can be compared
    // directly.
    state.counters["calls_per_tick"] = calls;
}
BENCHMARK(BM_SameNumberOfEmptyCalls);

}  // namespace
}  // namespace varden

BENCHMARK_MAIN();
