/*
 * Parses and runs the bench's steering commands. Words splits a line, RunBenchCommand dispatches
 * on the first word, and commands on one unit go through UnitCommand, which parses KIND N with
 * ParseUnit and checks that the unit is known before changing it. Every branch that reads or
 * changes the bench takes the lock of Bench::Instance(); every one except clock advance then calls
 * Refresh before touching state. Answers are CommandAnswer values built by Done or Refused. Status
 * text is assembled from SourceStatus and MeterStatus using locale-independent number formatting.
 * Load rolls the bench back to its saved units when any line of the description is refused.
 */
#include "sim/bench_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "sim/bench_model.h"
#include "sim/text_values.h"

namespace varden::sim {

namespace {

// Highest unit number a command accepts; Status scans meters from 0 up to it.
constexpr long long kHighestUnit = 253;
// A bench description is a page of text; anything far larger is not one.
constexpr std::streamsize kMaxDescriptionBytes = 1 << 20;

// Builds an answer with status kCommandRefused, whose text says why nothing was done.
CommandAnswer Refused(std::string why) {
    return {kCommandRefused, std::move(why)};
}

CommandAnswer Done(std::string what) {
    return {kCommandDone, std::move(what)};
}

// Numbers with a full stop whatever the locale of the process the bench runs in.
std::string Fixed(double value, int decimals) {
    // to_chars writes no terminating zero, so the string runs from text up to the end pointer it
    // returns.
    char text[64];
    auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

// Shortest round-trip form, so 0.5 prints as 0.5 and 35 prints as 35.
std::string Plain(double value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Four significant digits in general form: 0.00123456 becomes 0.001235 and 123456 becomes
// 1.235e+05.
std::string Significant(double value) {
    char text[64];
    return std::string(
        text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4).ptr);
}

// Splits epoch seconds with PowerMeter::Calendar; the 23-character result fits the 32-byte buffer.
std::string UtcText(double seconds) {
    CalendarTime time = PowerMeter{}.Calendar(seconds);  // offset 0: UTC
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", time.year, time.month,
                  time.day, time.hour, time.minute, time.second);
    return text;
}

// Splits on runs of spaces and tabs after Trim strips the front, and a blank line gives no words.
// The views point into `line`, so its text must outlive the result.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (true) {
        line = Trim(line);
        if (line.empty()) {
            return words;
        }
        std::size_t end = 0;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t') {
            ++end;
        }
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
}

// The words from `first` on, as they were typed (single spaces between them).
std::string Rest(const std::vector<std::string_view>& words, std::size_t first) {
    // A value made of several words arrives here rebuilt, not as a substring of the original line.
    std::string rest;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (!rest.empty()) {
            rest += ' ';
        }
        rest += words[i];
    }
    return rest;
}

// A parsed unit address together with its canonical text, which serves as the subject of every
// answer.
struct UnitName {
    Family family;
    uint16_t unit;
    std::string text;  // "lamp 0"
};

// The trailing return covers a Family value outside the three cases.
const char* FamilyWord(Family family) {
    switch (family) {
        case Family::kLamp: return "lamp";
        case Family::kLed: return "led";
        case Family::kMeter: return "meter";
    }
    return "?";
}

// "lamp 0", "led 1", "meter 0"; a refusal that says what was expected otherwise.
std::optional<UnitName> ParseUnit(std::string_view kind, std::string_view number,
                                  std::string* why) {
    // The kind is case-insensitive, so 'LED 1' and 'led 1' parse alike. The text is rebuilt from
    // the canonical word, so answers say 'led 1'.
    const std::string word = Lower(kind);
    Family family;
    if (word == "lamp") {
        family = Family::kLamp;
    } else if (word == "led") {
        family = Family::kLed;
    } else if (word == "meter") {
        family = Family::kMeter;
    } else {
        *why = "unknown unit kind '" + std::string(kind) + "' (expected lamp, led or meter)";
        return std::nullopt;
    }
    // A number that is out of range or not numeric is refused here, before the bench is locked.
    auto unit = ParseWhole(number, 0, kHighestUnit);
    if (!unit) {
        *why = "unit number '" + std::string(number) + "' is not a whole number from 0 to 253";
        return std::nullopt;
    }
    return UnitName{family, static_cast<uint16_t>(*unit),
                    std::string(FamilyWord(family)) + ' ' + std::to_string(*unit)};
}

// Meters and light sources are looked up in separate tables; a unit counts as known whether it is
// attached or not.
bool Known(Bench& bench, const UnitName& unit) {
    return unit.family == Family::kMeter ? bench.KnownMeter(unit.unit) != nullptr
                                         : bench.KnownSource(unit.family, unit.unit) != nullptr;
}

std::string NotOnBench(const UnitName& unit) {
    return "there is no " + unit.text + " on the bench (attach it first)";
}

// Gives, for example, 'plugged in, NOT answering'.
std::string LinkText(const UnitLink& link) {
    return std::string(link.attached ? "plugged in" : "unplugged") +
           (link.answering ? ", answering" : ", NOT answering");
}

// source.led chooses the family-specific parts of the line: only lamps report on or off, and only
// LEDs report a second temperature and droop. The iris is rounded to one decimal, so 35.26 shows
// as 35.3.
std::string SourceStatus(const Bench& bench, uint16_t unit, const LightSource& source) {
    std::string line = std::string(source.led ? "led " : "lamp ") + std::to_string(unit) + ": " +
                       LinkText(source.link);
    if (!source.led) {
        line += source.lampOn ? ", lamp on" : ", lamp off";
    }
    line += ", iris " + Plain(std::round(source.iris * 10.0) / 10.0) + " %";
    line += ", output " + Fixed(source.OutputMw(bench.Now()), 3) + " mW";
    line += ", " + Fixed(source.temperature, 1) + " C";
    if (source.led) {
        line += "/" + Fixed(source.temperature2, 1) + " C";
    }
    line += ", " + std::to_string(source.LampHours()) + " h";
    line += source.shutterOpen ? ", shutter open" : ", shutter closed";
    line += source.feedback ? ", feedback on" : ", feedback off";
    // Fading is shown while a rate is set or while any loss has built up, so a stopped fade still
    // reports what was lost.
    if (source.fadePerWeek > 0.0 || source.faded > 0.0) {
        line += ", fading " + Plain(source.fadePerWeek * 100.0) + " %/week (" +
                Fixed(source.faded * 100.0, 2) + " % lost)";
    }
    if (source.led) {
        line += ", droop " + Plain(source.droop * 100.0) + " %";
    }
    // Each fault text starts with a space, so the list reads 'faults: over-temperature alarm,
    // light guide out'; with no faults it reads 'faults: none'.
    std::string faults;
    if (source.alarm) {
        // An alarm is called an over-temperature alarm only at or above 60 C for an LED or 90 C
        // for a lamp; below that it is a plain alarm.
        faults +=
            source.temperature >= (source.led ? 60.0 : 90.0) ? " over-temperature alarm" : " alarm";
    }
    if (!source.lightGuideIn) {
        faults += faults.empty() ? " light guide out" : ", light guide out";
    }
    line += ", faults:" + (faults.empty() ? std::string(" none") : faults);
    return line;
}

std::string MeterStatus(const Bench& bench, uint16_t unit, const PowerMeter& meter) {
    std::string line = "meter " + std::to_string(unit) + ": " + LinkText(meter.link);
    // Switched off takes precedence over asleep.
    line += meter.switchedOff ? ", switched off" : meter.asleep ? ", asleep" : ", awake";
    line += ", " + std::to_string(meter.wavelength) + " nm";
    // A dark meter reports no level instead of asking the bench for one.
    line +=
        meter.dark ? ", sees no light" : ", light " + Significant(bench.MeterLevel(meter)) + " W";
    line += ", data log " + std::to_string(meter.log.size()) + " readings";
    return line;
}

// Lamps are listed before LEDs. Meters follow in ascending unit order because the loop tries every
// number up to kHighestUnit.
std::string Status(Bench& bench) {
    std::string text = "bench: transmission " + Plain(bench.Transmission()) + ", " +
                       (bench.SimulatedClock() ? "simulated clock " : "wall clock ") +
                       UtcText(bench.Now()) + '\n';
    for (Family family : {Family::kLamp, Family::kLed}) {
        for (const auto& [unit, source] : bench.Sources(family)) {
            text += SourceStatus(bench, unit, source) + '\n';
        }
    }
    for (uint16_t unit = 0; unit <= kHighestUnit; ++unit) {
        if (const PowerMeter* meter = bench.KnownMeter(unit)) {
            text += MeterStatus(bench, unit, *meter) + '\n';
        }
    }
    // Drops the final newline; the bench line is always present, so text is never empty here.
    text.pop_back();
    return text;
}

// "7d", "90s", "2h", "30min", "1w"; seconds, or nothing.
std::optional<double> ParseDuration(std::string_view text) {
    // Once a suffix matches, the answer is final: a bad number returns nothing rather than trying
    // other suffixes. Values must be positive and at most 100 years (3,153,600,000 s). For
    // example, '7d' gives 7 × 86400 = 604800 s.
    static const std::pair<const char*, double> kUnits[] = {
        {"min", 60.0}, {"s", 1.0}, {"h", 3600.0}, {"d", 86400.0}, {"w", 604800.0}};
    for (const auto& [suffix, seconds] : kUnits) {
        const std::string_view unit(suffix);
        // Requiring text longer than the suffix refuses a bare 'h' or 'min'.
        if (text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit) {
            auto number = ParseNumber(text.substr(0, text.size() - unit.size()));
            if (number && *number > 0.0 && *number * seconds <= 100.0 * 365.0 * 86400.0) {
                return *number * seconds;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// "1%/week", "0.5 %/week", "0" or "off".
std::optional<double> ParseFadeRate(std::string text) {
    // Spaces are removed first, so '0.5 %/week' becomes '0.5%/week' and gives 0.005. '0' and 'off'
    // in any case stop fading.
    std::erase(text, ' ');
    if (text == "0" || Lower(text) == "off") {
        return 0.0;
    }
    const std::string suffix = "%/week";
    if (text.size() <= suffix.size() || text.substr(text.size() - suffix.size()) != suffix) {
        return std::nullopt;
    }
    auto percent = ParseNumber(std::string_view(text).substr(0, text.size() - suffix.size()));
    // Rates are percent per week from 0 to 100, returned as a fraction.
    if (!percent || *percent < 0.0 || *percent > 100.0) {
        return std::nullopt;
    }
    return *percent / 100.0;
}

CommandAnswer Load(std::string_view path) {
    // Only paths starting with '/' are accepted.
    if (path.empty() || path.front() != '/') {
        return Refused("load expects the absolute path of a bench description");
    }
    // The file is read before the bench lock is taken, so reading never holds the bench.
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) {
        return Refused("cannot read " + std::string(path) + "; the bench is unchanged");
    }
    // Reads one byte past the limit: a file of exactly 1048576 bytes loads, and one of 1048577
    // bytes is refused.
    std::string text(static_cast<std::size_t>(kMaxDescriptionBytes) + 1, '\0');
    file.read(text.data(), kMaxDescriptionBytes + 1);
    if (file.gcount() > kMaxDescriptionBytes) {
        return Refused(std::string(path) +
                       " is larger than a bench description can be; the "
                       "bench is unchanged");
    }
    // Shrinks the buffer to the bytes actually read.
    text.resize(static_cast<std::size_t>(file.gcount()));

    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    // The units are saved first because LoadDescription clears the bench. Passing `problems`
    // collects refused lines instead of printing them.
    const Bench::Units before = bench.Save();
    std::vector<std::string> problems;
    bench.LoadDescription(text, std::string(path), &problems);
    // Unlike bench_load, a single refused line rolls the whole bench back to the saved units.
    if (!problems.empty()) {
        bench.Restore(before);
        std::string why = "the bench is unchanged:";
        for (const std::string& problem : problems) {
            why += "\n  " + problem;
        }
        return Refused(why);
    }
    return Done("loaded " + std::string(path) + "\n" + Status(bench));
}

// Called only with a unit already checked as known, so the lookups below are dereferenced without
// a null check. Fault words are case-insensitive.
CommandAnswer Fault(Bench& bench, const UnitName& unit, std::string_view fault) {
    const std::string word = Lower(fault);
    if (unit.family == Family::kMeter) {
        PowerMeter& meter = *bench.KnownMeter(unit.unit);
        if (word == "asleep") {
            meter.asleep = true;
            return Done(unit.text + " has fallen asleep: it reads nothing and takes no settings");
        }
        if (word == "dark") {
            meter.dark = true;
            return Done(unit.text + " sees no light: it reads only its dark noise");
        }
        // Clear undoes both meter faults at once.
        if (word == "clear") {
            meter.asleep = false;
            meter.dark = false;
            return Done(unit.text + " is awake and sees the light again");
        }
        return Refused("unknown fault '" + std::string(fault) +
                       "' for a meter (expected asleep, dark or clear)");
    }
    LightSource& source = *bench.KnownSource(unit.family, unit.unit);
    // The answer reads back the temperature that Overheat left behind.
    if (word == "overheat") {
        source.Overheat();
        return Done(unit.text + ": over-temperature alarm, " +
                    (source.led ? "its light is cut" : "the lamp is off") + " at " +
                    Fixed(source.temperature, 1) + " C");
    }
    if (word == "light-guide") {
        source.lightGuideIn = false;
        return Done(unit.text + ": light guide pulled out");
    }
    // Clearing does not switch a lamp back on; the answer says so when the lamp is off.
    if (word == "clear") {
        source.alarm = false;
        source.lightGuideIn = true;
        return Done(unit.text + ": alarm cleared and light guide in" +
                    (source.led || source.lampOn ? "" : " (the lamp stays off until switched on)"));
    }
    return Refused("unknown fault '" + std::string(fault) + "' for a " + FamilyWord(unit.family) +
                   " (expected overheat, light-guide or clear)");
}

// Commands on one unit: "VERB KIND N ...".
CommandAnswer UnitCommand(const std::string& verb, const std::vector<std::string_view>& words) {
    // The caller guarantees at least three words, so words[1] and words[2] exist. The unit is
    // parsed before the lock is taken.
    std::string why;
    auto unit = ParseUnit(words[1], words[2], &why);
    if (!unit) {
        return Refused(why);
    }
    Bench& bench = Bench::Instance();
    auto lock = bench.Lock();
    bench.Refresh();
    // Attach is the only verb allowed on a unit the bench does not know yet. 'known' is read
    // before attaching, so the answer can say whether a new unit was created.
    if (verb == "attach") {
        if (words.size() != 3) {
            return Refused("attach expects KIND N");
        }
        const bool known = Known(bench, *unit);
        bench.Attach(unit->family, unit->unit);
        return Done(unit->text + " plugged in" +
                    (known ? "" : " (a new unit, in its default state)"));
    }
    // Every other verb needs a known unit, which keeps the dereferences below valid.
    if (!Known(bench, *unit)) {
        return Refused(NotOnBench(*unit));
    }
    // The link is fetched here for silence and answer, which only flip its answering flag.
    UnitLink& link = unit->family == Family::kMeter
                         ? bench.KnownMeter(unit->unit)->link
                         : bench.KnownSource(unit->family, unit->unit)->link;
    if (verb == "detach" || verb == "silence" || verb == "answer") {
        if (words.size() != 3) {
            return Refused(verb + " expects KIND N");
        }
        if (verb == "detach") {
            bench.Detach(unit->family, unit->unit);
            return Done(unit->text + " unplugged");
        }
        // 'answer' sets answering to true and 'silence' sets it to false.
        link.answering = verb == "answer";
        return Done(unit->text + (link.answering ? " answers its driver again"
                                                 : " has stopped answering its driver"));
    }
    if (verb == "set") {
        if (words.size() < 5) {
            return Refused("set expects KIND N NAME VALUE");
        }
        const std::string name = Lower(words[3]);
        // Everything after NAME is the value, so a value containing spaces passes through with
        // single spaces between its words.
        const std::string value = Rest(words, 4);
        // An empty refusal string means the value was taken.
        const std::string refusal =
            unit->family == Family::kMeter
                ? bench.SetMeterValue(*bench.KnownMeter(unit->unit), name, value)
                : bench.SetSourceValue(*bench.KnownSource(unit->family, unit->unit), name, value);
        if (!refusal.empty()) {
            return Refused(unit->text + ": '" + name + "' " + refusal);
        }
        return Done(unit->text + ": " + name + " = " + value);
    }
    if (verb == "fade") {
        if (unit->family == Family::kMeter) {
            return Refused("only a lamp or an LED fades");
        }
        // A missing rate is treated like an unparsable one and gets the same refusal.
        auto rate = words.size() >= 4 ? ParseFadeRate(Rest(words, 3)) : std::nullopt;
        if (!rate) {
            return Refused("fade expects a rate such as 1%/week (0 to 100), or off");
        }
        LightSource& source = *bench.KnownSource(unit->family, unit->unit);
        // The rate is stored as a fraction; the loss already built up in faded is kept.
        source.fadePerWeek = *rate;
        if (*rate == 0.0) {
            return Done(unit->text + " no longer fades (" + Fixed(source.faded * 100.0, 2) +
                        " % lost so far)");
        }
        return Done(unit->text + " fades by " + Plain(*rate * 100.0) + " % per week of burning (" +
                    Fixed(source.faded * 100.0, 2) + " % lost so far)");
    }
    // fault
    if (words.size() != 4) {
        return Refused("fault expects KIND N FAULT");
    }
    // Only 'fault' reaches this point: RunBenchCommand sends only the listed verbs, and every
    // other verb returns above.
    return Fault(bench, *unit, words[3]);
}

}  // namespace

// One command per line, with no trailing newline.
std::string BenchCommandHelp() {
    return "status                       every unit with its state and readings\n"
           "attach|detach KIND N         plug a unit in, or unplug it (KIND: lamp, led, meter)\n"
           "silence|answer KIND N        the unit stops answering its driver, or answers again\n"
           "set KIND N NAME VALUE        a value of the bench description, e.g. set lamp 0 iris "
           "35\n"
           "set bench NAME VALUE         transmission (0 to 1) or seed\n"
           "fade KIND N RATE             a source loses RATE per week of burning: 1%/week, off\n"
           "fault lamp|led N FAULT       overheat, light-guide (pulled out) or clear\n"
           "fault meter N FAULT          asleep, dark (sees no light) or clear\n"
           "clock advance DURATION       on the simulated clock only: 90s, 30min, 2h, 7d, 1w\n"
           "load FILE                    replace the bench with a description";
}

// Dispatches on the first word, compared case-insensitively. status and help take no arguments;
// with extra words they fall through to the unknown-command refusal.
CommandAnswer RunBenchCommand(std::string_view line) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
        return Refused("no command given");
    }
    const std::string verb = Lower(words[0]);
    if (verb == "status" && words.size() == 1) {
        Bench& bench = Bench::Instance();
        auto lock = bench.Lock();
        bench.Refresh();
        return Done(Status(bench));
    }
    if (verb == "help" && words.size() == 1) {
        return Done(BenchCommandHelp());
    }
    if (verb == "load") {
        // The path is cut from the raw line after the first word rather than rebuilt from words,
        // so runs of spaces inside a path survive: 'load /tmp/a  b.ini' keeps both spaces.
        return Load(Trim(line.substr(line.find(words[0]) + words[0].size())));
    }
    if (verb == "clock") {
        // Only the exact form 'clock advance DURATION' is accepted; anything else gets the usage
        // refusal.
        auto seconds = words.size() == 3 && Lower(words[1]) == "advance" ? ParseDuration(words[2])
                                                                         : std::nullopt;
        if (!seconds) {
            return Refused("clock expects: advance DURATION (such as 90s, 30min, 2h, 7d, 1w)");
        }
        Bench& bench = Bench::Instance();
        auto lock = bench.Lock();
        // The clock mode is bench state, so it is checked only after the lock is held.
        if (!bench.SimulatedClock()) {
            return Refused(
                "the bench runs on the wall clock; only a bench on the simulated clock "
                "([bench] simulated_clock) can be moved on");
        }
        bench.AdvanceClock(*seconds);
        return Done("bench clock moved on by " + std::string(words[2]) + " to " +
                    UtcText(bench.Now()));
    }
    // Handled before the unit verbs, where 'bench' would be refused as an unknown unit kind.
    if (verb == "set" && words.size() >= 2 && Lower(words[1]) == "bench") {
        if (words.size() < 4) {
            return Refused("set bench expects NAME VALUE");
        }
        const std::string name = Lower(words[2]);
        // An unknown name is refused here, before the bench is locked.
        if (name != "transmission" && name != "seed") {
            return Refused("unknown bench value '" + name + "' (expected transmission or seed)");
        }
        const std::string value = Rest(words, 3);
        Bench& bench = Bench::Instance();
        auto lock = bench.Lock();
        bench.Refresh();
        const std::string refusal = bench.SetBenchValue(name, value);
        if (!refusal.empty()) {
            return Refused("bench: '" + name + "' " + refusal);
        }
        return Done("bench: " + name + " = " + value);
    }
    // Fewer than three words cannot name a unit, and UnitCommand relies on this check.
    if (verb == "attach" || verb == "detach" || verb == "silence" || verb == "answer" ||
        verb == "set" || verb == "fade" || verb == "fault") {
        if (words.size() < 3) {
            return Refused(verb + " expects a unit: KIND N (lamp 0, led 1, meter 0)");
        }
        return UnitCommand(verb, words);
    }
    return Refused("unknown command '" + std::string(words[0]) + "'\n" + BenchCommandHelp());
}

}  // namespace varden::sim
