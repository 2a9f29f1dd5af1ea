/*
 * Turns the program's arguments into an outcome for the caller: a help or version text, a usage
 * error, an unattended measurement request, or a facility database request. AsksForCommandLine
 * decides from the first argument alone whether ReadCommandLine is needed at all. ReadCommandLine
 * registers every option with one QCommandLineParser and sends sync and history to
 * ReadFacilityRequest. It passes the other modes through a table that rejects options belonging
 * elsewhere; recover then continues in ReadRecover, and record, capture and download-log are
 * checked in place. Each check returns at the first problem found, through UsageError, so only one
 * problem is ever reported per run.
 */
#include "gui/cli/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include "facility/facility_settings.h"
#include "gui/cli/duration_text.h"
#include "gui/cli/exit_status.h"

namespace varden {

namespace {

const QString kRecord = QStringLiteral("record");
const QString kCapture = QStringLiteral("capture");
const QString kDownloadLog = QStringLiteral("download-log");
const QString kRecover = QStringLiteral("recover");
const QString kSync = QStringLiteral("sync");
const QString kHistory = QStringLiteral("history");

// Shown by --help above the generated option list; of the exit statuses it lists, this file itself
// returns only success and the usage error.
const char* const kDescription =
    "Control panel for microscope illumination: a lamp or LED light source and an optical\n"
    "power meter. Without a mode it opens the window. A mode runs without a window:\n"
    "\n"
    "  record --duration D --output FILE [--interval D] [--measured-by monitor|meter]\n"
    "         [--report PDF]\n"
    "      a stability recording of D (\"2h\", \"90m\", \"1h30m\", \"45s\"), then the stability\n"
    "      export; measured by the lamp's monitor under closed-loop feedback, or by the power\n"
    "      meter at the sample (the default without a lamp; --interval 0 samples every\n"
    "      100 ms); SIGINT or SIGTERM stops it and saves what was recorded\n"
    "  capture --output FILE (--all | --magnification M... --filter-set F...)\n"
    "          [--increment N] [--report PDF]\n"
    "      the automatic power capture of each chosen magnification and filter set (a label\n"
    "      such as 10X or 405nm, or a position in the list from 1), then the snapshot export\n"
    "  download-log --output FILE\n"
    "      the power meter's stored data log, then its export\n"
    "  record, capture and download-log also take [--microscope NAME] [--facility-db CONN]:\n"
    "      the run is stamped with the microscope it is taken on (else the one its light\n"
    "      source was last used on, else the one set, else the host name) and sent to the\n"
    "      facility database as it ends, waiting 10 s at most (it waits for the next sync\n"
    "      when the database cannot be reached; the exit status stays the run's)\n"
    "  recover --list\n"
    "      the stability records kept in the measurement store that were never written\n"
    "      to a file, newest first, one line each: id, start, length, samples\n"
    "  recover --output FILE [--run ID]\n"
    "      writes the newest such record (or record ID) as the stability export; it is\n"
    "      then no longer offered\n"
    "  sync [--facility-db CONN] [--microscope NAME]\n"
    "      sends the measurement store's runs that wait to the facility database (CONN: a\n"
    "      libpq connection string or service=NAME; else VARDEN_FACILITY_DB, else the one\n"
    "      set in the window)\n"
    "  history [--csv] [--facility-db CONN] [--microscope NAME]\n"
    "      every microscope's history with its warnings, from the facility database and\n"
    "      this computer's store; --csv: one row per run\n"
    "\n"
    "Exit status: 0 done, 1 stopped by SIGINT or SIGTERM (what was measured is saved),\n"
    "2 usage error, 3 driver libraries not bound, 4 instrument absent or lost during the\n"
    "run (what was measured so far is saved) or nothing to recover, 5 output not written,\n"
    "6 another panel is already running.\n"
    "sync and history: 0 done, 1 runs still wait or the facility database could not be\n"
    "read (history then shows this computer's runs), 2 usage error, no facility database\n"
    "set (sync) or store unusable, 7 the facility database was made by a newer version.";

// One instance serves each parse; each option's last name, such as "output" for {o, output}, is
// what the error messages print.
struct Options {
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("The file the export is written to."),
                              QStringLiteral("file")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Also write the quality report as a PDF."),
                              QStringLiteral("pdf")};
    QCommandLineOption duration{QStringLiteral("duration"),
                                QStringLiteral("How long to record (record)."),
                                QStringLiteral("time")};
    // Because of the "10s" default, parser.value returns a value even when the option is not set;
    // isSet still tells the two apart, and the interval-versus-duration message relies on that.
    QCommandLineOption interval{
        QStringLiteral("interval"),
        QStringLiteral("Sampling interval, 1s to 1h and at most the duration, or 0 for every "
                       "tick of the power meter (record; 10s)."),
        QStringLiteral("time"), QStringLiteral("10s")};
    QCommandLineOption measuredBy{QStringLiteral("measured-by"),
                                  QStringLiteral("What measures the recording: monitor (the "
                                                 "lamp's) or meter (the power meter) (record)."),
                                  QStringLiteral("monitor|meter")};
    // The 60s default applies to record, capture and download-log alike.
    QCommandLineOption wait{QStringLiteral("wait"),
                            QStringLiteral("How long to wait for the instruments (60s)."),
                            QStringLiteral("time"), QStringLiteral("60s")};
    QCommandLineOption increment{QStringLiteral("increment"),
                                 QStringLiteral("Intensity step in percent, 1 to 100 (capture)."),
                                 QStringLiteral("percent")};
    QCommandLineOption magnification{
        QStringLiteral("magnification"),
        QStringLiteral("A magnification to capture; repeat for more (capture)."),
        QStringLiteral("label-or-position")};
    QCommandLineOption filterSet{QStringLiteral("filter-set"),
                                 QStringLiteral("A filter set to capture; repeat for more "
                                                "(capture)."),
                                 QStringLiteral("label-or-position")};
    QCommandLineOption all{QStringLiteral("all"),
                           QStringLiteral("Capture every magnification and filter set.")};
    QCommandLineOption list{QStringLiteral("list"),
                            QStringLiteral("List the records there are to recover (recover).")};
    QCommandLineOption run{QStringLiteral("run"),
                           QStringLiteral("The record to recover, by its id (recover)."),
                           QStringLiteral("id")};
    QCommandLineOption facilityDb{
        QStringLiteral("facility-db"),
        QStringLiteral("The facility database (sync, history, and where a run is sent)."),
        QStringLiteral("conn")};
    QCommandLineOption microscope{
        QStringLiteral("microscope"),
        QStringLiteral("This microscope's name (every mode but recover)."), QStringLiteral("name")};
    QCommandLineOption csv{QStringLiteral("csv"),
                           QStringLiteral("The history as a table, one row per run.")};
};

// Sets the outcome's third field to true, unlike help and version, and always exits with
// kExitUsage; the hint to --help is appended to every message.
CommandLineOutcome UsageError(const QString& text) {
    return CommandLineOutcome{std::nullopt,
                              text + QStringLiteral("\nTry '--help' for more information."), true,
                              kExitUsage};
}

// Reads a time option; `minimum` and `maximum` in seconds.
std::optional<int64_t> TimeOption(const QCommandLineParser& parser,
                                  const QCommandLineOption& option, int64_t minimum,
                                  int64_t maximum, QString& error) {
    const QString text = parser.value(option);
    const std::optional<int64_t> seconds = ParseDurationSeconds(text.toStdString());
    // The bounds are inclusive: with the wait range 0 to 86400, exactly 24 h passes and anything
    // longer fails, as does text that does not parse.
    if (!seconds || *seconds < minimum || *seconds > maximum) {
        // The message quotes the text as typed, not the parsed number.
        error = QStringLiteral("Invalid --%1: '%2'.").arg(option.names().constLast(), text);
        return std::nullopt;
    }
    return seconds;
}

// recover: --list, or --output FILE with --run ID when given.
CommandLineOutcome ReadRecover(const QCommandLineParser& parser, const Options& o,
                               UnattendedRequest& request) {
    request.list = parser.isSet(o.list);
    // An --output given with an empty value counts as not writing.
    const bool writing = parser.isSet(o.output) && !parser.value(o.output).isEmpty();
    // Exactly one of listing and writing must be asked for; asking for both and asking for neither
    // fail alike.
    if (request.list == writing) {
        return UsageError(QStringLiteral("recover needs --list, or --output FILE."));
    }
    if (request.list && parser.isSet(o.run)) {
        return UsageError(QStringLiteral("--run does not apply to recover --list."));
    }
    // For --list this is empty, since a non-empty --output has already been refused.
    request.output = parser.value(o.output);
    if (parser.isSet(o.run)) {
        bool number = false;
        const qlonglong run = parser.value(o.run).toLongLong(&number);
        // Ids start at 1: "0", "-3" or "abc" are rejected.
        if (!number || run < 1) {
            return UsageError(QStringLiteral("Invalid --run: '%1'.").arg(parser.value(o.run)));
        }
        request.run = run;
    }
    return CommandLineOutcome{request, QString(), false, kExitSuccess};
}

// sync and history take the facility's options only.
CommandLineOutcome ReadFacilityRequest(const QCommandLineParser& parser, const Options& o,
                                       const QString& mode) {
    FacilityRequest request;
    // Any mode other than sync is read as history; ReadCommandLine passes only those two.
    request.mode = mode == kSync ? FacilityRequest::Mode::Sync : FacilityRequest::Mode::History;
    // Every record, capture and recover option is refused here; only --facility-db, --microscope
    // and --csv get past this loop.
    for (const QCommandLineOption* option :
         {&o.output, &o.report, &o.duration, &o.interval, &o.measuredBy, &o.wait, &o.increment,
          &o.magnification, &o.filterSet, &o.all, &o.list, &o.run}) {
        if (parser.isSet(*option)) {
            return UsageError(QStringLiteral("--%1 does not apply to %2.")
                                  .arg(option->names().constLast(), mode));
        }
    }
    // --csv belongs to history only.
    if (parser.isSet(o.csv) && request.mode == FacilityRequest::Mode::Sync) {
        return UsageError(QStringLiteral("--csv does not apply to sync."));
    }
    request.csv = parser.isSet(o.csv);
    // Surrounding spaces are dropped; an empty value means none was given and skips the check.
    request.connection = parser.value(o.facilityDb).trimmed();
    if (!request.connection.isEmpty()) {
        const std::string problem = ConnectionStringProblem(request.connection.toStdString());
        // A non-empty problem text from ConnectionStringProblem rejects the value, quoting both
        // the value and the problem.
        if (!problem.empty()) {
            return UsageError(QStringLiteral("Invalid --facility-db '%1': %2.")
                                  .arg(request.connection, QString::fromStdString(problem)));
        }
    }
    request.microscope = parser.value(o.microscope).trimmed();
    // A --microscope of only spaces trims to empty and is refused rather than read as unset.
    if (parser.isSet(o.microscope) && request.microscope.isEmpty()) {
        return UsageError(QStringLiteral("--microscope needs a name."));
    }
    // Only the facility request is filled in; the outcome's other fields stay default-constructed.
    CommandLineOutcome outcome;
    outcome.facility = request;
    return outcome;
}

}  // namespace

bool AsksForCommandLine(const QStringList& arguments) {
    // Index 0 is the program itself, so no further argument means the window.
    if (arguments.size() < 2) {
        return false;
    }
    const QString& first = arguments.at(1);
    static const QStringList kInformation{QStringLiteral("-h"), QStringLiteral("--help"),
                                          QStringLiteral("-?"), QStringLiteral("--help-all"),
                                          QStringLiteral("-v"), QStringLiteral("--version")};
    // Any first argument not starting with '-' counts as a mode, known or not, so a misspelt mode
    // still reaches ReadCommandLine and fails there; other dash-led arguments open the window
    // instead.
    return !first.startsWith(QLatin1Char('-')) || kInformation.contains(first);
}

CommandLineOutcome ReadCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    // In this mode "-output" is read as "--output", so single-dash words are never split into
    // one-letter flags.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("mode"),
                                 QStringLiteral("record, capture, download-log, recover, sync or "
                                                "history."),
                                 QStringLiteral("[mode]"));
    const Options o;
    parser.addOptions({o.output, o.report, o.duration, o.interval, o.measuredBy, o.wait,
                       o.increment, o.magnification, o.filterSet, o.all, o.list, o.run,
                       o.facilityDb, o.microscope, o.csv});

    // Unknown options and missing option values stop here with the parser's own message.
    if (!parser.parse(arguments)) {
        return UsageError(parser.errorText());
    }
    // Help wins over every later check, even when no mode or a wrong one is given.
    if (parser.isSet(help)) {
        return CommandLineOutcome{std::nullopt, parser.helpText(), false, kExitSuccess};
    }
    if (parser.isSet(version)) {
        // The version text is the application name and version set on QCoreApplication, followed
        // by a newline.
        return CommandLineOutcome{std::nullopt,
                                  QCoreApplication::applicationName() + QLatin1Char(' ') +
                                      QCoreApplication::applicationVersion() + QLatin1Char('\n'),
                                  false, kExitSuccess};
    }
    const QStringList positional = parser.positionalArguments();
    // Extra words after the mode, such as a stray file name, make two positional arguments and
    // fail as "Only one mode at a time."
    if (positional.size() != 1) {
        return UsageError(positional.isEmpty() ? QStringLiteral("No mode given.")
                                               : QStringLiteral("Only one mode at a time."));
    }

    UnattendedRequest request;
    const QString& mode = positional.constFirst();
    // sync and history are dispatched before the mode table, so they follow their own rules for
    // which options belong.
    if (mode == kSync || mode == kHistory) {
        return ReadFacilityRequest(parser, o, mode);
    }
    // Mode names must match exactly, case included; "Record" is an unknown mode.
    if (mode == kRecord) {
        request.mode = UnattendedMode::Record;
    } else if (mode == kCapture) {
        request.mode = UnattendedMode::Capture;
    } else if (mode == kDownloadLog) {
        request.mode = UnattendedMode::DownloadLog;
    } else if (mode == kRecover) {
        request.mode = UnattendedMode::Recover;
    } else {
        return UsageError(QStringLiteral("Unknown mode '%1'.").arg(mode));
    }

    // Options that belong to another mode are a mistake worth telling, not something to ignore.
    const bool recording = request.mode == UnattendedMode::Record;
    const bool capturing = request.mode == UnattendedMode::Capture;
    const bool recovering = request.mode == UnattendedMode::Recover;
    // Each entry holds a reference into `o`, which outlives the loop, and says whether that option
    // may be given in this mode.
    const struct {
        const QCommandLineOption& option;
        bool allowed;
    } belonging[] = {
        {o.report, recording || capturing},
        {o.duration, recording},
        {o.interval, recording},
        {o.measuredBy, recording},
        {o.increment, capturing},
        {o.magnification, capturing},
        {o.filterSet, capturing},
        {o.all, capturing},
        {o.wait, !recovering},
        {o.list, recovering},
        {o.run, recovering},
        {o.facilityDb, !recovering},
        {o.microscope, !recovering},
        {o.csv, false},
    };
    // --csv is never allowed here, since only history takes it; the first option found out of
    // place is the one reported.
    for (const auto& entry : belonging) {
        if (!entry.allowed && parser.isSet(entry.option)) {
            return UsageError(QStringLiteral("--%1 does not apply to %2.")
                                  .arg(entry.option.names().constLast(), mode));
        }
    }

    // recover skips the --output, --wait and --microscope reading below; ReadRecover takes over
    // the request built so far.
    if (recovering) {
        return ReadRecover(parser, o, request);
    }
    // An --output given with an empty value is treated as missing.
    if (!parser.isSet(o.output) || parser.value(o.output).isEmpty()) {
        return UsageError(QStringLiteral("%1 needs --output FILE.").arg(mode));
    }
    request.output = parser.value(o.output);
    request.report = parser.value(o.report);
    request.connection = parser.value(o.facilityDb).trimmed();
    request.microscope = parser.value(o.microscope).trimmed();
    if (parser.isSet(o.microscope) && request.microscope.isEmpty()) {
        return UsageError(QStringLiteral("--microscope needs a name."));
    }

    QString error;
    // Read for every mode except recover, with the 60s default and a range of 0 s to 24 h.
    const std::optional<int64_t> wait = TimeOption(parser, o.wait, 0, 24 * 3600, error);
    if (!wait) {
        return UsageError(error);
    }
    request.waitSeconds = *wait;

    if (recording) {
        if (!parser.isSet(o.duration)) {
            return UsageError(QStringLiteral("record needs --duration TIME."));
        }
        // The duration may run from 1 s to 100 days; its error is reported only after
        // --measured-by is checked, so a bad --measured-by is reported first.
        const std::optional<int64_t> duration =
            TimeOption(parser, o.duration, 1, 100LL * 24 * 3600, error);
        if (parser.isSet(o.measuredBy)) {
            const QString by = parser.value(o.measuredBy);
            if (by != QStringLiteral("monitor") && by != QStringLiteral("meter")) {
                return UsageError(
                    QStringLiteral("Invalid --measured-by: '%1' (monitor or meter).").arg(by));
            }
            // When --measured-by is not given, measuredBy keeps the request's own value, and the
            // check below sees that value.
            request.measuredBy =
                by == QStringLiteral("meter") ? MeasuredBy::Meter : MeasuredBy::Monitor;
        }
        const std::optional<int64_t> interval = TimeOption(parser, o.interval, 0, 3600, error);
        // If both times are invalid, `error` holds the interval's message, because the later
        // TimeOption call overwrote it.
        if (!duration || !interval) {
            return UsageError(error);
        }
        // The monitor averages its reading over the interval; only the meter reads every tick.
        if (*interval == 0 && request.measuredBy == MeasuredBy::Monitor) {
            return UsageError(QStringLiteral(
                "--interval 0 (every tick) needs --measured-by meter: the monitor samples every "
                "1s at least."));
        }
        // A sample is taken once an interval has passed: a longer interval than the whole
        // recording would record for the interval instead, and hold no sample in the duration.
        if (*interval > *duration) {
            // With --duration 5s and no --interval, this reads "--interval 10s (the default) is
            // longer than --duration 5s."
            return UsageError(
                QStringLiteral("--interval %1%2 is longer than --duration %3.")
                    .arg(parser.value(o.interval).trimmed(),
                         parser.isSet(o.interval) ? QString() : QStringLiteral(" (the default)"),
                         parser.value(o.duration).trimmed()));
        }
        // An interval equal to the duration passes the check above.
        request.durationSeconds = *duration;
        request.intervalSeconds = *interval;
    }

    if (capturing) {
        // Without --increment, the request keeps its own default step.
        if (parser.isSet(o.increment)) {
            bool number = false;
            const int increment = parser.value(o.increment).toInt(&number);
            // Accepts 1 to 100 inclusive; "0", "150" and "5%" fail.
            if (!number || increment < 1 || increment > 100) {
                return UsageError(QStringLiteral("Invalid --increment: '%1' (1 to 100).")
                                      .arg(parser.value(o.increment)));
            }
            request.increment = increment;
        }
        request.allColumns = parser.isSet(o.all);
        // Repeated options give lists in command-line order; labels and positions are passed on
        // unchecked.
        request.magnifications = parser.values(o.magnification);
        request.filterSets = parser.values(o.filterSet);
        const bool someChosen = !request.magnifications.isEmpty() || !request.filterSets.isEmpty();
        const bool bothChosen = !request.magnifications.isEmpty() && !request.filterSets.isEmpty();
        // With --all nothing else may be chosen; without it both lists need at least one entry, so
        // --magnification 10X alone fails.
        if (request.allColumns ? someChosen : !bothChosen) {
            return UsageError(QStringLiteral(
                "capture needs --all, or at least one --magnification and one --filter-set."));
        }
    }
    // Reached only by record, capture and download-log once every check has passed.
    return CommandLineOutcome{request, QString(), false, kExitSuccess};
}

}  // namespace varden
