// The bench description: an INI file that says which units are attached and how they start.
//
//   [bench]       transmission, seed
//   [lamp N]      a lamp source at unit N
//   [led N]       an LED source at unit N
//   [meter N]     a power meter at unit N
//
// A family without any section keeps its default (a lamp at 0, a meter at 0, no LED source).
// Lines that cannot be used are reported on stderr and skipped; the rest still applies.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "sim/bench_model.h"
#include "sim/text_values.h"

namespace varden::sim {

namespace {

// Highest unit number a section header accepts.
constexpr long long kHighestUnit = 253;

// With a problems list the message is collected for the caller; otherwise it goes to stderr, for
// example 'bench.ini:12: expected name = value; line ignored'.
void Report(const std::string& origin, int line, const std::string& why,
            std::vector<std::string>* problems) {
    const std::string text = origin + ':' + std::to_string(line) + ": " + why + "; line ignored";
    if (problems != nullptr) {
        problems->push_back(text);
    } else {
        std::cerr << "varden bench: " << text << '\n';
    }
}

// The section the parser is in; its kind is kNone before the first header.
struct Section {
    enum Kind { kNone, kBench, kUnit } kind = kNone;
    Family family = Family::kLamp;
    uint16_t unit = 0;
};

// "[bench]", "[lamp 2]", "[meter 0]", "[led 1]"; empty when the header is not one of these.
std::optional<Section> ParseHeader(std::string_view inside) {
    // Case and outer blanks are ignored, so '[ BENCH ]' reads as bench. A family name with no
    // number after it, such as '[lamp]', is refused.
    const std::string text = Lower(Trim(inside));
    Section section;
    if (text == "bench") {
        section.kind = Section::kBench;
        return section;
    }
    const std::size_t blank = text.find_first_of(" \t");
    if (blank == std::string::npos) {
        return std::nullopt;
    }
    const std::string_view name = std::string_view(text).substr(0, blank);
    if (name == "lamp") {
        section.family = Family::kLamp;
    } else if (name == "meter") {
        section.family = Family::kMeter;
    } else if (name == "led") {
        section.family = Family::kLed;
    } else {
        return std::nullopt;
    }
    auto unit = ParseWhole(std::string_view(text).substr(blank), 0, kHighestUnit);
    if (!unit) {
        return std::nullopt;
    }
    section.kind = Section::kUnit;
    section.unit = static_cast<uint16_t>(*unit);
    return section;
}

}  // namespace

// Clears the bench first, so any unit not named in the text is gone afterwards. Returns how many
// lines were skipped.
int Bench::LoadDescription(std::string_view text, const std::string& origin,
                           std::vector<std::string>* problems) {
    Clear();
    // Indexed by the Family's number. It records which families had a section, so defaults are
    // added only for the others.
    bool described[3] = {false, false, false};
    Section section;
    bool sectionUsable = true;
    int skipped = 0;
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    std::string rawLine;
    while (std::getline(lines, rawLine)) {
        ++lineNumber;
        std::string_view line = Trim(rawLine);
        // Only the first line is checked for a byte-order mark.
        if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") {
            line = Trim(line.substr(3));  // a byte-order mark left by some editors
        }
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            continue;
        }
        // A header must end in ']'; otherwise it is treated as unknown.
        if (line.front() == '[') {
            auto header =
                line.back() == ']' ? ParseHeader(line.substr(1, line.size() - 2)) : std::nullopt;
            if (!header) {
                Report(origin, lineNumber,
                       "unknown section (expected [bench], [lamp N], [led N] or [meter N] with N "
                       "from 0 to 253), so are the lines up to the next section",
                       problems);
                // After an unknown header only that line is reported; the lines below it, up to
                // the next header, are counted as skipped without a message.
                ++skipped;
                section = Section{};
                sectionUsable = false;
                continue;
            }
            section = *header;
            sectionUsable = true;
            if (section.kind == Section::kUnit) {
                described[static_cast<int>(section.family)] = true;
                // A unit is attached as soon as its header is read, so a section with no values
                // still adds it and the lookups below find it.
                Attach(section.family, section.unit);
            }
            continue;
        }
        if (!sectionUsable) {
            ++skipped;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            Report(origin, lineNumber, "expected name = value", problems);
            ++skipped;
            continue;
        }
        // Keys are lowercased but values are only trimmed, so the case of a value is left to the
        // setters.
        const std::string key = Lower(Trim(line.substr(0, equals)));
        const std::string_view value = Trim(line.substr(equals + 1));
        std::string refusal;
        switch (section.kind) {
            // A value before the first header is refused.
            case Section::kNone: refusal = "value outside any section"; break;
            case Section::kBench: refusal = SetBenchValue(key, value); break;
            case Section::kUnit:
                refusal =
                    section.family == Family::kMeter
                        ? SetMeterValue(*KnownMeter(section.unit), key, value)
                        : SetSourceValue(*KnownSource(section.family, section.unit), key, value);
                break;
        }
        if (!refusal.empty()) {
            Report(origin, lineNumber, "'" + key + "' " + refusal, problems);
            ++skipped;
        }
    }
    // Lamp 0 and meter 0 are added only when their family had no section; the LED family gets no
    // default unit.
    if (!described[static_cast<int>(Family::kLamp)]) {
        Attach(Family::kLamp, 0);
    }
    if (!described[static_cast<int>(Family::kMeter)]) {
        Attach(Family::kMeter, 0);
    }
    return skipped;
}

// Reads the whole file with no size limit. If the file cannot be opened, it falls back to the
// default bench and returns -1.
int Bench::LoadDescriptionFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        std::cerr << "varden bench: cannot read the bench description " << path
                  << "; using the default bench\n";
        LoadDefaults();
        return -1;
    }
    std::ostringstream content;
    content << file.rdbuf();
    return LoadDescription(content.str(), path);
}

// Makes the same choice as bench_reset but takes no lock and returns no count.
void Bench::LoadFromEnvironment() {
    const char* path = std::getenv(kBenchFileVariable);
    if (path == nullptr || *path == '\0') {
        LoadDefaults();
        return;
    }
    LoadDescriptionFile(path);
}

}  // namespace varden::sim
