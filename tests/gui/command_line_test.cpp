// The command line of unattended runs: what is accepted, what is a usage error, and the
// duration texts people type.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gui/cli/command_line.h"
#include "gui/cli/duration_text.h"
#include "gui/cli/progress_line.h"

namespace varden::testing {
namespace {

// Builds the argument list as the program receives it, with a fixed program name first, so the
// words given start at index 1 as they do in argv.
QStringList Arguments(std::initializer_list<const char*> words) {
    QStringList arguments{QStringLiteral("VardenControlPanel")};
    for (const char* word : words) {
        arguments << QString::fromUtf8(word);
    }
    return arguments;
}

// Each case pairs a text with the seconds it must give, or nullopt where it must be refused. For
// example, "1d2h" is 86400 + 7200 = 93600, and "1h30m" is 3600 + 1800 = 5400. The refused texts
// pin down the rules. A bare number counts as seconds only when it stands alone, so "1h30" is
// refused. Units must go from larger to smaller and not repeat, as "30m1h" and "1h1h" show. There
// is no sign, no blank and no "w" unit, and too large a value is refused rather than wrapped.
TEST(DurationTextTest, ReadsWhatPeopleType) {
    const struct {
        const char* text;
        std::optional<int64_t> seconds;
    } cases[] = {
        {"2h", 7200},
        {"90m", 5400},
        {"1h30m", 5400},
        {"45s", 45},
        {"45", 45},
        {"1d2h", 93600},
        {"0s", 0},
        {"1h30", std::nullopt},
        {"", std::nullopt},
        {"h", std::nullopt},
        {"30m1h", std::nullopt},
        {"1h1h", std::nullopt},
        {"-5s", std::nullopt},
        {"5 s", std::nullopt},
        {"1w", std::nullopt},
        {"999999999999999999999s", std::nullopt},
        {"101d", std::nullopt},
    };
    for (const auto& c : cases) {
        // Streaming the text names the failing case in the test output.
        EXPECT_EQ(ParseDurationSeconds(c.text), c.seconds) << c.text;
    }
}

// "-platform xcb" stays with the window. Any listed first word goes to the command line, and so
// does the unknown mode "nonsense", so that it can be reported there as a usage error.
TEST(CommandLineTest, OnlyModesHelpAndVersionLeaveTheWindow) {
    EXPECT_FALSE(AsksForCommandLine(Arguments({})));
    EXPECT_FALSE(AsksForCommandLine(Arguments({"-platform", "xcb"})));
    for (const char* first :
         {"record", "capture", "download-log", "nonsense", "--help", "-h", "--version"}) {
        EXPECT_TRUE(AsksForCommandLine(Arguments({first}))) << first;
    }
}

// The record case gives no --wait, so waitSeconds holds its default of 60. In the capture case,
// --magnification given twice keeps both values in order, "-o" stands for --output and "5m"
// becomes 300. In the download-log case, the microscope is trimmed of its blanks and --facility-db
// lands in connection.
TEST(CommandLineTest, ReadsEachMode) {
    CommandLineOutcome record =
        ReadCommandLine(Arguments({"record", "--duration", "2h", "--interval", "10s", "--output",
                                   "run.csv", "--report", "run.pdf"}));
    // ASSERT stops before an empty request is dereferenced, and the outcome text is shown as the
    // reason.
    ASSERT_TRUE(record.request) << record.text.toStdString();
    EXPECT_EQ(record.request->mode, UnattendedMode::Record);
    EXPECT_EQ(record.request->durationSeconds, 7200);
    EXPECT_EQ(record.request->intervalSeconds, 10);
    EXPECT_EQ(record.request->waitSeconds, 60);
    EXPECT_EQ(record.request->output, QStringLiteral("run.csv"));
    EXPECT_EQ(record.request->report, QStringLiteral("run.pdf"));

    CommandLineOutcome capture = ReadCommandLine(
        Arguments({"capture", "--increment", "20", "--magnification", "10X", "--magnification", "2",
                   "--filter-set", "405nm", "-o", "snap.csv", "--wait", "5m"}));
    ASSERT_TRUE(capture.request) << capture.text.toStdString();
    EXPECT_EQ(capture.request->increment, 20);
    EXPECT_EQ(capture.request->magnifications, (QStringList{"10X", "2"}));
    EXPECT_EQ(capture.request->filterSets, QStringList{"405nm"});
    EXPECT_EQ(capture.request->waitSeconds, 300);

    CommandLineOutcome log =
        ReadCommandLine(Arguments({"download-log", "--output", "log.csv", "--microscope",
                                   " scope-3 ", "--facility-db", "service=facility"}));
    ASSERT_TRUE(log.request) << log.text.toStdString();
    EXPECT_EQ(log.request->mode, UnattendedMode::DownloadLog);
    EXPECT_EQ(log.request->microscope, QStringLiteral("scope-3"));
    EXPECT_EQ(log.request->connection, QStringLiteral("service=facility"));
}

// Every mistake must give no request, exit status 2 and error text containing the quoted part.
// When --interval is not given, the duration is checked against the default of 10s, and the
// message says so.
TEST(CommandLineTest, MistakesAreUsageErrorsThatSayWhat) {
    const struct {
        std::initializer_list<const char*> words;
        const char* says;
    } cases[] = {
        {{"record", "--output", "a.csv"}, "--duration"},
        {{"record", "--duration", "2h"}, "--output"},
        {{"record", "--duration", "2x", "-o", "a.csv"}, "'2x'"},
        {{"record", "--duration", "1h", "--interval", "2h", "-o", "a.csv"}, "'2h'"},
        {{"record", "--duration", "3s", "--interval", "10s", "-o", "a.csv"},
         "--interval 10s is longer than --duration 3s"},
        {{"record", "--duration", "3s", "-o", "a.csv"}, "--interval 10s (the default)"},
        {{"sync", "--facility-db", "hostx=bad"}, "Invalid --facility-db 'hostx=bad'"},
        {{"history", "--facility-db", "host='open"}, "--facility-db"},
        {{"record", "--duration", "1h", "-o", "a.csv", "--all"}, "--all does not apply"},
        {{"download-log", "-o", "a.csv", "--report", "r.pdf"}, "--report does not apply"},
        {{"capture", "-o", "a.csv"}, "--all"},
        {{"capture", "-o", "a.csv", "--all", "--magnification", "10X"}, "--all"},
        {{"capture", "-o", "a.csv", "--magnification", "10X"}, "--filter-set"},
        {{"capture", "-o", "a.csv", "--all", "--increment", "0"}, "--increment"},
        {{"capture", "-o", "a.csv", "--all", "--increment", "ten"}, "--increment"},
        {{"recrod", "-o", "a.csv"}, "Unknown mode 'recrod'"},
        {{"record", "--duration", "1h", "-o", "a.csv", "--microscope", " "}, "needs a name"},
        {{"recover", "--list", "--microscope", "scope-3"}, "--microscope does not apply"},
        {{"record", "capture"}, "one mode"},
        {{"--bogus"}, "bogus"},
    };
    // The case's expected text is streamed with each check, so a failure names its case.
    for (const auto& c : cases) {
        const CommandLineOutcome outcome = ReadCommandLine(Arguments(c.words));
        EXPECT_FALSE(outcome.request) << c.says;
        EXPECT_EQ(outcome.exitStatus, 2) << c.says;
        EXPECT_TRUE(outcome.textIsError);
        EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(c.says)))
            << c.says << " in: " << outcome.text.toStdString();
    }
}

// Help and version are not errors: they exit with 0 and their text is not marked as an error. The
// help text must also list the exit statuses, including status 5.
TEST(CommandLineTest, HelpListsTheModesAndExitStatuses) {
    const CommandLineOutcome help = ReadCommandLine(Arguments({"--help"}));
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_FALSE(help.textIsError);
    for (const char* part : {"record", "capture", "download-log", "--duration", "--output",
                             "Exit status", "5 output not written"}) {
        EXPECT_TRUE(help.text.contains(QString::fromUtf8(part))) << part;
    }
    const CommandLineOutcome version = ReadCommandLine(Arguments({"--version"}));
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_TRUE(version.text.contains(QCoreApplication::applicationVersion()));
}

// Without a terminal the progress comes one line per tenth; on one it is rewritten in place.
TEST(ProgressLineTest, OneLinePerTenthInALogAndOneRewrittenLineOnATerminal) {
    // open_memstream writes into a growing buffer. buffer and size are valid only after fclose,
    // and the buffer must be released with free.
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* log = open_memstream(&buffer, &size);
    {
        ProgressLine line(log, false);
        for (int step = 0; step <= 100; ++step) {
            line.Show(step / 100.0, "recording");
        }
        line.Finish();
    }
    std::fclose(log);
    const std::string logged(buffer, size);
    std::free(buffer);
    // 101 calls to Show with fractions from 0.00 to 1.00, plus Finish, give exactly 11 newlines,
    // so most calls print nothing. No carriage return appears when the output is not a terminal.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 11) << logged;
    EXPECT_EQ(logged.find('\r'), std::string::npos);

    // buffer and size are reused for the second stream after the first buffer was freed.
    std::FILE* terminal = open_memstream(&buffer, &size);
    {
        ProgressLine line(terminal, true);
        line.Show(0.05, "waiting for the meter");
        line.Show(0.5, "reading");
        line.Finish();
    }
    std::fclose(terminal);
    const std::string shown(buffer, size);
    std::free(buffer);
    // On a terminal each Show begins with \r to write over the line. "5 % waiting for the meter"
    // is 25 characters and "50 % reading" is 12, so 13 blanks clear what the longer text left
    // behind. Finish ends the line with \n.
    EXPECT_EQ(shown, "\r5 % waiting for the meter\r50 % reading" + std::string(13, ' ') + "\n");
}

}  // namespace
}  // namespace varden::testing
