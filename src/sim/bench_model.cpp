/*
 * Runs the bench model behind the single shared instance. The bench has a clock that is either
 * wall time or a simulated time moved by hand, maps of lamps, LEDs and meters keyed by unit
 * number, and one seeded noise generator that every noisy reading draws from. Refresh carries
 * attached sources forward by the time elapsed since the last refresh, and the clock switches call
 * it first so no interval is lost or counted twice. A meter reading sums the output of every
 * attached source whose shutter is open and whose light guide is in. Seeding fixes both the noise
 * sequence and each source's drift phases.
 */
#include "sim/bench_model.h"
#include "sim/process_shared_bench.h"
#ifndef _WIN32
#include "sim/control_socket.h"
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

namespace varden::sim {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr uint64_t kDefaultSeed = 20130314;
constexpr double kDefaultTransmission = 0.8;

// Monitor photodiode of a light source: a dark offset plus counts proportional to the light,
// about 52000 counts at full output.
constexpr double kMonitorDarkCounts = 60.0;
constexpr double kMonitorFullScale = 52000.0;
constexpr double kMonitorReadNoise = 3.0;

// The meter's own noise: a fraction of the reading and a dark floor in watts.
constexpr double kMeterNoise = 0.0005;
constexpr double kMeterDarkNoise = 2e-9;

// Scrambles a 64-bit value so that a change in any input bit alters the whole output. The same
// input always gives the same output, which keeps the drift phases reproducible for a given seed.
uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// Takes the top 53 bits as a fraction in [0, 1) and scales it to a phase in [0, 2π). For example,
// bits with only the top bit set give 2^52 / 2^53 = 0.5, a phase of π.
double PhaseFrom(uint64_t bits) {
    return static_cast<double>(bits >> 11) / static_cast<double>(1ull << 53) * 2.0 * kPi;
}

// Clamps to the 16-bit range before rounding, so a negative value gives 0 and 70000 gives 65535.
// std::lround rounds halves away from zero, so 12.5 gives 13.
uint16_t ToCounts(double value) {
    return static_cast<uint16_t>(std::lround(std::clamp(value, 0.0, 65535.0)));
}

}  // namespace

// In wall mode this returns seconds since the system clock's epoch as a double. In simulated mode
// it returns the stored time, which moves only through UseSimulated and Advance.
double SimClock::Now() const {
    if (simulated_) {
        return simulatedNow_;
    }
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceEpoch).count();
}

// Starting lastRefresh_ at the present time means the first Refresh counts only the time since
// construction, not the whole time since the epoch.
Bench::Bench() : noise_(kDefaultSeed) {
    lastRefresh_ = clock_.Now();
}

Bench& Bench::Instance() {
    // Never destroyed: driver libraries may still call in while the process winds down.
    static Bench* const bench = [] {
        // A captureless lambda, so it converts to the plain function pointer that
        // ProcessSharedBench takes. It builds the bench and loads its description before anyone
        // gets the reference.
        Bench* (*make)() = [] {
            Bench* created = new Bench;
            created->LoadFromEnvironment();
            return created;
        };
#ifdef _WIN32
        return ProcessSharedBench(make);
#else
        // The bench exists and is loaded before the control socket starts, so anything arriving on
        // the socket finds a ready model. The enclosing static is initialised once, even when
        // several threads call Instance at the same time.
        Bench* made = make();
        StartControlSocket();
        return made;
#endif
    }();
    return *bench;
}

void Bench::Refresh() {
    const double now = clock_.Now();
    const double elapsed = now - lastRefresh_;
    // The stamp moves even when the elapsed time is zero or negative. A clock that steps backwards
    // therefore re-bases the model instead of leaving a debt that later intervals would have to
    // pay off.
    lastRefresh_ = now;
    if (elapsed <= 0.0) {
        return;
    }
    // Only sources age here. Detached sources keep their state frozen until they are plugged back
    // in, and meters are not advanced at all.
    for (auto* sources : {&lamps_, &leds_}) {
        for (auto& [unit, source] : *sources) {
            if (source.link.attached) {
                source.Advance(elapsed);
            }
        }
    }
}

// Refresh first settles the time passed under the old clock. Setting lastRefresh_ to the new time
// afterwards keeps the jump between the two clocks from counting as elapsed time.
void Bench::UseSimulatedClock(double epochSeconds) {
    Refresh();
    clock_.UseSimulated(epochSeconds);
    lastRefresh_ = epochSeconds;
}

void Bench::UseWallClock() {
    Refresh();
    clock_.UseWallClock();
    lastRefresh_ = clock_.Now();
}

// The first Refresh settles any time already passed. The second moves the sources on by exactly
// `seconds`. Under the wall clock, Advance does nothing, so the second Refresh covers only the
// moment between the two calls.
void Bench::AdvanceClock(double seconds) {
    Refresh();
    clock_.Advance(seconds);
    Refresh();
}

// The pointer refers into the map and stays valid while other units are added. Clear destroys the
// units, which also invalidates it.
LightSource* Bench::KnownSource(Family family, uint16_t unit) {
    auto& sources = Sources(family);
    auto found = sources.find(unit);
    return found == sources.end() ? nullptr : &found->second;
}

PowerMeter* Bench::KnownMeter(uint16_t unit) {
    auto found = meters_.find(unit);
    return found == meters_.end() ? nullptr : &found->second;
}

// Being attached and answering is enough here. Sources have no switched-off state, unlike meters.
LightSource* Bench::ActiveSource(Family family, uint16_t unit) {
    LightSource* source = KnownSource(family, unit);
    return source != nullptr && source->link.attached && source->link.answering ? source : nullptr;
}

// Counted already requires the meter to be attached and not switched off. Answering is checked on
// top of that.
PowerMeter* Bench::ActiveMeter(uint16_t unit) {
    PowerMeter* meter = KnownMeter(unit);
    return meter != nullptr && meter->Counted() && meter->link.answering ? meter : nullptr;
}

// Any family other than kMeter is looked up through Sources, which maps kLed to the LEDs and
// everything else to the lamps.
void Bench::CountUnanswered(Family family, uint16_t unit) {
    UnitLink* link = nullptr;
    if (family == Family::kMeter) {
        if (PowerMeter* meter = KnownMeter(unit)) {
            link = &meter->link;
        }
    } else if (LightSource* source = KnownSource(family, unit)) {
        link = &source->link;
    }
    // Unknown and unplugged units are not counted. Only an attached unit that ignores its driver
    // adds to its error packets.
    if (link != nullptr && link->attached) {
        ++link->errorPackets;
    }
}

// A source counts when it is attached, whether or not it answers. A meter counts only when it is
// attached and also not switched off.
int Bench::DeviceCount(Family family) const {
    if (family == Family::kMeter) {
        return static_cast<int>(
            std::count_if(meters_.begin(), meters_.end(),
                          [](const auto& entry) { return entry.second.Counted(); }));
    }
    const auto& sources = family == Family::kLed ? leds_ : lamps_;
    return static_cast<int>(std::count_if(sources.begin(), sources.end(), [](const auto& entry) {
        return entry.second.link.attached;
    }));
}

uint16_t Bench::MonitorReading(const LightSource& source, uint16_t samples) {
    // Averaging many conversions smooths the lamp's flicker and the converter's own noise.
    const double averaged = std::sqrt(static_cast<double>(std::clamp<int>(samples, 1, 4096)));
    // Output is scaled to counts against the source's full output. Half of maxOutputMw gives 26000
    // counts, plus the 60-count dark offset.
    const double light = source.OutputMw(Now()) / source.maxOutputMw * kMonitorFullScale;
    // Each call makes two noise draws, one for flicker and one for read noise, so monitor readings
    // move the shared noise sequence on.
    const double flicker = 1.0 + Gaussian() * source.NoiseFraction() / averaged;
    return ToCounts(kMonitorDarkCounts + light * flicker +
                    Gaussian() * kMonitorReadNoise / averaged);
}

uint16_t Bench::RawOutput(LightSource& source) {
    // The instrument's own output display averages away the flicker and moves only once the
    // output has moved by 0.1 % of full output: steady under feedback, following a drift.
    const double output = source.OutputMw(Now());
    // A negative readout means nothing has been shown yet, so the first reading is taken as it is.
    // After that, with maxOutputMw 50, the display moves only once the output has changed by 0.05
    // mW or more.
    if (source.readoutMw < 0.0 ||
        std::abs(output - source.readoutMw) >= source.maxOutputMw * 0.001) {
        source.readoutMw = output;
    }
    // The stored display value, not the live output, is converted to raw units. A reading
    // therefore stays put while the output only wobbles below the threshold.
    return ToCounts(source.readoutMw * source.RawPerMilliwatt());
}

double Bench::MeterReading(const PowerMeter& meter) {
    if (meter.asleep) {
        return 0.0;
    }
    // Noise around zero clipped at zero: about half of the dark readings are exactly 0.
    if (meter.dark) {
        return std::max(0.0, Gaussian() * kMeterDarkNoise);
    }
    // The meter corrects for its sensor's response at the wavelength it is set to; light of
    // another colour therefore reads high or low in proportion to the sensor's response.
    const double setResponse = SensorResponse(meter.wavelength);
    // Sources are visited lamps first, then LEDs, in unit order, and each contributing source
    // costs one noise draw. The seeded sequence therefore repeats only for the same set of
    // contributing sources and the same call order.
    double milliwatts = 0.0;
    for (const auto* sources : {&lamps_, &leds_}) {
        for (const auto& [unit, source] : *sources) {
            // Detached sources, closed shutters and withdrawn light guides add nothing. These are
            // the same three conditions MeterLevel checks, so the two stay in step.
            if (!source.link.attached || !source.shutterOpen || !source.lightGuideIn) {
                continue;
            }
            const double light =
                source.OutputMw(Now()) * (1.0 + Gaussian() * source.NoiseFraction());
            milliwatts += light * SensorResponse(source.wavelengthNm) / setResponse;
        }
    }
    // Converts milliwatts to watts, applies the bench's transmission and adds the meter's own
    // noise. For example, a 10 mW source at the meter's set wavelength with transmission 0.8 reads
    // about 0.008 W.
    double watts = milliwatts / 1000.0 * transmission_ * (1.0 + Gaussian() * kMeterNoise);
    // The calibration factor applies only when the map holds the exact set wavelength. Otherwise
    // the reading is left as it is.
    auto correction = meter.wavelengthCal.find(meter.wavelength);
    if (correction != meter.wavelengthCal.end()) {
        watts *= correction->second;
    }
    // The dark floor is added last and the sum is clipped, so a weak beam never reads negative.
    return std::max(0.0, watts + Gaussian() * kMeterDarkNoise);
}

// Follows MeterReading step by step but makes no noise draws. A status display can therefore poll
// it without disturbing the seeded sequence of readings.
double Bench::MeterLevel(const PowerMeter& meter) const {
    if (meter.asleep || meter.dark) {
        return 0.0;
    }
    const double setResponse = SensorResponse(meter.wavelength);
    double milliwatts = 0.0;
    for (const auto* sources : {&lamps_, &leds_}) {
        for (const auto& [unit, source] : *sources) {
            if (source.link.attached && source.shutterOpen && source.lightGuideIn) {
                milliwatts +=
                    source.OutputMw(Now()) * SensorResponse(source.wavelengthNm) / setResponse;
            }
        }
    }
    double watts = milliwatts / 1000.0 * transmission_;
    auto correction = meter.wavelengthCal.find(meter.wavelength);
    return correction != meter.wavelengthCal.end() ? watts * correction->second : watts;
}

double Bench::Gaussian() {
    return normal_(noise_);
}

void Bench::ApplyDriftPhases(LightSource& source, Family family, uint16_t unit) const {
    // The family is shifted above the 16-bit unit number so the two never overlap. Lamp 3 and LED
    // 3 thus get different phases, and each unit's phases depend only on the seed, its family and
    // its number, not on the order units were attached.
    const uint64_t base = Mix(seed_ ^ (static_cast<uint64_t>(family) << 32) ^ unit);
    source.driftPhase1 = PhaseFrom(base);
    // Mixing the base a second time gives a second, independent phase from the same key.
    source.driftPhase2 = PhaseFrom(Mix(base));
}

void Bench::Seed(uint64_t seed) {
    seed_ = seed;
    noise_.seed(seed);
    // Resetting the distribution discards any value it holds back. The draws after Seed then
    // depend on the seed alone.
    normal_.reset();
    for (Family family : {Family::kLamp, Family::kLed}) {
        for (auto& [unit, source] : Sources(family)) {
            ApplyDriftPhases(source, family, unit);
        }
    }
}

void Bench::Restore(const Units& units) {
    lamps_ = units.lamps;
    leds_ = units.leds;
    meters_ = units.meters;
    transmission_ = units.transmission;
    seed_ = units.seed;
    // Copying the engine and the distribution brings back the exact noise position, so draws
    // resume where Save left them.
    noise_ = units.noise;
    normal_ = units.normal;
    clock_ = units.clock;
    lastRefresh_ = units.lastRefresh;
}

void Bench::Clear() {
    lamps_.clear();
    leds_.clear();
    meters_.clear();
    transmission_ = kDefaultTransmission;
    // Seed also resets the noise generator; the clock is left as it is. With the maps already
    // empty, no drift phases are set.
    Seed(kDefaultSeed);
}

// at(0) cannot fail here because Attach has just created meter 0. The message SetMeterValue
// returns is not checked. Filling the log uses the present time and draws from the noise
// generator.
void Bench::LoadDefaults() {
    Clear();
    Attach(Family::kLamp, 0);
    Attach(Family::kMeter, 0);
    // The default meter has been in use: its data log holds the readings of a morning.
    SetMeterValue(meters_.at(0), "stored_readings", "24");
}

void Bench::Attach(Family family, uint16_t unit) {
    if (family == Family::kMeter) {
        // A new meter is default-built by try_emplace and then replaced with PowerMeter::Make. A
        // known meter keeps its settings and data log across the unplug.
        auto [entry, added] = meters_.try_emplace(unit);
        if (added) {
            entry->second = PowerMeter::Make(unit, Now());
        }
        // Power state is reset even for a known meter. Setting "attached" through SetMeterValue
        // does not do this.
        entry->second.link.attached = true;
        // Plugging a meter in powers it up.
        entry->second.switchedOff = false;
        entry->second.asleep = false;
        return;
    }
    auto& sources = Sources(family);
    auto [entry, added] = sources.try_emplace(unit);
    if (added) {
        // Drift phases are assigned only when the unit is first created; a known unit keeps its
        // own. Seed recomputes them for every known unit.
        entry->second = family == Family::kLed ? LightSource::Led(unit) : LightSource::Lamp(unit);
        ApplyDriftPhases(entry->second, family, unit);
    }
    entry->second.link.attached = true;
    // Plugged runs on every attach, including re-attaching a unit that is already attached.
    entry->second.Plugged();
}

// Only the attached flag changes, so the unit's settings survive until it is attached again.
// Unknown units are ignored.
void Bench::Detach(Family family, uint16_t unit) {
    if (family == Family::kMeter) {
        if (PowerMeter* meter = KnownMeter(unit)) {
            meter->link.attached = false;
        }
    } else if (LightSource* source = KnownSource(family, unit)) {
        source->link.attached = false;
    }
}

}  // namespace varden::sim
