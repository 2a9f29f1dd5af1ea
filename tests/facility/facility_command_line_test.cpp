// `sync` and `history` of the real executable against a real server: runs of two computers'
// stores sent (one while the server is down), every run listed once by `history --csv` from
// either computer and from one with an empty store, and the statuses a script relies on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pg_server.h"
#include "run_maker.h"
#include "support/temp_folder.h"

extern char** environ;

namespace varden::testing {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One computer: a profile and a data folder of its own, so its own measurement store.
class Computer {
  public:
    // A folder `name` in the test's `temp` folder.
    Computer(const TempFolder& temp, const std::string& name) : home_(temp / name) {
        fs::create_directories(StorePath().parent_path());
    }

    // The store the program uses: "measurements.sqlite" in its data folder.
    fs::path StorePath() const {
        return home_ / "data" / "Osterlin" / "VardenControlPanel" / "measurements.sqlite";
    }

    // The profile's facility section, as the window saves it.
    void SaveConnection(const std::string& connection) const {
        fs::create_directories(home_ / "config" / "Osterlin");
        std::ofstream(home_ / "config" / "Osterlin" / "VardenControlPanel.conf")
            << "[Facility]\nConnection=" << connection << "\nMicroscope=saved-scope\n";
    }

    // A simulated bench for the modes that measure: a lamp under feedback with serial 4711
    // and a meter with a short data log.
    void SetUpBench() const {
        fs::create_directories(home_ / "runtime");
        fs::permissions(home_ / "runtime", fs::perms::owner_all);
        std::ofstream(home_ / "bench.ini") << "[lamp 0]\nfeedback = yes\nserial = 4711\n"
                                              "[meter 0]\nstored_readings = 3\n"
                                              "answer_delay_calls = 0\n";
    }

    // Runs the panel with `arguments` and the extra `environment`, and waits for it.
    Outcome Run(std::vector<std::string> arguments,
                const std::vector<std::string>& environment = {}) const {
        return Wait(Start(std::move(arguments), environment));
    }

    // Starts the panel; Wait() waits for it.
    pid_t Start(std::vector<std::string> arguments,
                const std::vector<std::string>& environment = {}) const {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("VARDEN_FACILITY_DB=", 0) != 0) {
                env.push_back(entry);
            }
        }
        env.push_back("XDG_CONFIG_HOME=" + (home_ / "config").string());
        env.push_back("XDG_DATA_HOME=" + (home_ / "data").string());
        env.push_back("XDG_RUNTIME_DIR=" + (home_ / "runtime").string());
        env.push_back("VARDEN_BENCH_FILE=" + (home_ / "bench.ini").string());
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envp;
        for (std::string& e : env) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        arguments.insert(arguments.begin(), VARDEN_PANEL_EXECUTABLE);
        std::vector<char*> argv;
        for (std::string& a : arguments) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);

        const std::string outPath = (home_ / "out.txt").string();  // read by Wait
        const std::string errPath = (home_ / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "could not start " << argv[0] << ": " << std::strerror(spawned);
            return 0;
        }
        return pid;
    }

    Outcome Wait(pid_t pid) const {
        Outcome outcome;
        if (pid == 0) {
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.out = Slurp(home_ / "out.txt");
        outcome.err = Slurp(home_ / "err.txt");
        return outcome;
    }

  private:
    fs::path home_;
};

// How often each run (by UUID, the table's last column) is in a `history --csv` table.
std::map<std::string, int> RunsListed(const std::string& csv) {
    std::map<std::string, int> listed;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty()) {
            ++listed[line.substr(line.rfind(',') + 1)];
        }
    }
    return listed;
}

// Writes runs into a computer's store; their UUIDs.
std::vector<std::string> WriteRuns(const Computer& computer, bool withDataLog) {
    CallLog log;
    FakeClock clock{log};
    MeasurementStore store;
    EXPECT_TRUE(store.Open(computer.StorePath().string(), clock)) << store.Problem();
    RunMaker make{store};
    make.Stability(40);
    make.Capture(1363300000, 12.0);
    if (withDataLog) {
        make.DataLog(9);
    }
    std::vector<std::string> uuids;
    for (const StoredRun& run : store.FinishedRuns()) {
        uuids.push_back(run.uuid);
    }
    return uuids;
}

TEST(FacilityCommandLine, TwoMicroscopesRunsAreSentOnceAndListedOnceFromAnyComputer) {
    const std::string connection = PgServer::NewDatabase();
    TempFolder temp;
    Computer a(temp, "a");
    Computer b(temp, "b");
    Computer empty(temp, "empty");
    const std::vector<std::string> runsOfA = WriteRuns(a, false);
    const std::vector<std::string> runsOfB = WriteRuns(b, true);

    const Outcome sentA = a.Run({"sync", "--facility-db", connection, "--microscope", "scope-a"});
    EXPECT_EQ(sentA.status, 0) << sentA.err;
    EXPECT_NE(sentA.out.find("Sent 2 runs."), std::string::npos) << sentA.out;

    // B sends while the server is down: its runs wait, and are sent once it is back. B names
    // the database by the environment and itself by its profile.
    b.SaveConnection("dbname=elsewhere");
    const std::string variable = "VARDEN_FACILITY_DB=" + connection;
    PgServer::Stop();
    const Outcome down = b.Run({"sync"}, {variable});
    PgServer::Start();
    EXPECT_EQ(down.status, 1) << down.err;
    EXPECT_NE(down.out.find("Facility: 3 runs waiting"), std::string::npos) << down.out;
    EXPECT_NE(down.err.find("cannot be used"), std::string::npos) << down.err;
    const Outcome back = b.Run({"sync"}, {variable});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_NE(back.out.find("Sent 3 runs."), std::string::npos) << back.out;

    // Sending again sends nothing and doubles nothing.
    const Outcome again = a.Run({"sync", "--facility-db", connection});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Sent 0 runs."), std::string::npos) << again.out;
    EXPECT_EQ(PgServer::Number(connection, "SELECT count(*) FROM runs"), 5);
    EXPECT_EQ(PgServer::Number(connection, "SELECT count(DISTINCT microscope) FROM runs"), 2);
    EXPECT_EQ(
        PgServer::Number(connection, "SELECT count(*) FROM runs WHERE microscope = 'saved-scope'"),
        3);

    std::vector<std::string> all = runsOfA;
    all.insert(all.end(), runsOfB.begin(), runsOfB.end());
    for (const Computer* computer : {&a, &empty}) {
        const Outcome history = computer->Run({"history", "--csv", "--facility-db", connection});
        EXPECT_EQ(history.status, 0) << history.err;
        const std::map<std::string, int> listed = RunsListed(history.out);
        EXPECT_EQ(listed.size(), all.size()) << history.out;
        for (const std::string& uuid : all) {
            EXPECT_EQ(listed.count(uuid) ? listed.at(uuid) : 0, 1) << uuid << "\n" << history.out;
        }
    }
}

// Runs not sent yet are in the history once too, beside the facility's.
TEST(FacilityCommandLine, HistoryListsThisComputersRunsNotYetSent) {
    const std::string connection = PgServer::NewDatabase();
    TempFolder temp;
    Computer a(temp, "a");
    WriteRuns(a, false);
    ASSERT_EQ(a.Run({"sync", "--facility-db", connection}).status, 0);
    CallLog log;
    FakeClock clock{log};
    {
        MeasurementStore store;
        ASSERT_TRUE(store.Open(a.StorePath().string(), clock));
        RunMaker{store}.Capture(1363900000, 11.0);
    }
    const Outcome history = a.Run({"history", "--csv", "--facility-db", connection});
    EXPECT_EQ(history.status, 0) << history.err;
    const std::map<std::string, int> listed = RunsListed(history.out);
    EXPECT_EQ(listed.size(), 3u) << history.out;
    for (const auto& [uuid, times] : listed) {
        EXPECT_EQ(times, 1) << uuid;
    }
}

// The statuses of --help: a newer database is refused with 7 (the history still shows this
// computer's runs), no database set is 2, a server that cannot be reached leaves runs waiting.
TEST(FacilityCommandLine, ExitStatusesSayWhatHappened) {
    const std::string newer = PgServer::NewDatabase();
    TempFolder temp;
    Computer a(temp, "a");
    WriteRuns(a, false);
    {
        Computer first(temp, "first");
        ASSERT_EQ(first.Run({"sync", "--facility-db", newer}).status, 0);
        PgConnection db;
        ASSERT_TRUE(db.Connect(newer));
        ASSERT_TRUE(db.Run("UPDATE facility_schema SET version = 99"));
    }
    const std::string unreachable = "host=/nonexistent dbname=facility";
    const struct {
        std::vector<std::string> arguments;
        int status;
        const char* said;
        const char* written;
    } cases[] = {
        {{"sync", "--facility-db", newer}, 7, "newer version", "Facility: 2 runs waiting"},
        {{"history", "--csv", "--facility-db", newer}, 7, "newer version", ",stability,"},
        {{"history", "--facility-db", newer}, 7, "this computer's runs only", "runs"},
        {{"sync"}, 2, "No facility database is set", ""},
        {{"sync", "--facility-db", unreachable}, 1, "cannot be used", "2 runs waiting"},
        {{"history", "--csv", "--facility-db", unreachable},
         1,
         "this computer's runs only",
         ",capture,"},
        {{"sync", "--csv"}, 2, "--csv does not apply to sync", ""},
        {{"history", "--output", "x.csv"}, 2, "--output does not apply to history", ""},
    };
    for (const auto& c : cases) {
        const Outcome outcome = a.Run(c.arguments);
        const std::string shown = c.arguments[0] + " " + c.arguments.back();
        EXPECT_EQ(outcome.status, c.status) << shown << "\n" << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << shown << "\n" << outcome.err;
        EXPECT_NE(outcome.out.find(c.written), std::string::npos) << shown << "\n" << outcome.out;
    }
    EXPECT_EQ(PgServer::Number(newer, "SELECT count(*) FROM runs"), 0);
}

// The CSV's rows by run (its last column): the fields of each.
std::map<std::string, std::vector<std::string>> RowsByRun(const std::string& csv) {
    std::map<std::string, std::vector<std::string>> rows;
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);  // the header
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> fields;
        std::istringstream row(line);  // no field here holds a comma or a quote
        for (std::string field; std::getline(row, field, ',');) {
            fields.push_back(field);
        }
        if (!fields.empty()) {
            rows[fields.back()] = fields;
        }
    }
    return rows;
}

// The runs of one store, as a later sync finds them.
std::vector<StoredRun> StoredRuns(const Computer& computer) {
    CallLog log;
    FakeClock clock{log};
    MeasurementStore store;
    EXPECT_TRUE(store.Open(computer.StorePath().string(), clock)) << store.Problem();
    std::vector<StoredRun> runs = store.FinishedRuns();
    for (StoredRun& run : store.UnexportedRuns()) {
        if (run.state == RunState::Open) {
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

// One laptop carried with the meter from microscope to microscope: each run is stamped where it
// was taken and sent as it ends (one while the server is down, sent by the next sync); a run
// killed mid-recording is closed as interrupted by the next start and sent; a damaged run is
// set aside while the others are sent. Every run is listed once, under its own microscope with
// the lamp's serial number, from the laptop and from a computer with an empty store.
TEST(FacilityCommandLine, RunsCarryTheirMicroscopeAndAreSentAsTheyEnd) {
    const std::string connection = PgServer::NewDatabase();
    TempFolder temp;
    Computer laptop(temp, "laptop");
    Computer empty(temp, "empty");
    laptop.SetUpBench();
    auto record = [&](const std::string& microscope, const std::string& file) {
        return std::vector<std::string>{"record",   "--duration",    "2s",        "--interval",
                                        "1s",       "--output",      temp / file, "--microscope",
                                        microscope, "--facility-db", connection};
    };

    const Outcome onA = laptop.Run(record("scope-a", "a.csv"));
    EXPECT_EQ(onA.status, 0) << onA.err;
    EXPECT_NE(onA.err.find("Sent 1 run to the facility database."), std::string::npos) << onA.err;

    PgServer::Stop();
    const Outcome onB = laptop.Run(record("scope-b", "b.csv"));
    PgServer::Start();
    EXPECT_EQ(onB.status, 0) << onB.err;
    EXPECT_NE(onB.err.find("Facility: 1 run waiting"), std::string::npos) << onB.err;

    // Sent by sync under the name it was taken under, not the one sync is given.
    const Outcome sync =
        laptop.Run({"sync", "--facility-db", connection, "--microscope", "somewhere-else"});
    EXPECT_EQ(sync.status, 0) << sync.err;
    EXPECT_NE(sync.out.find("Sent 1 run"), std::string::npos) << sync.out;

    // Killed once it holds a few samples; the next start closes it and sends it interrupted.
    const pid_t killed =
        laptop.Start({"record", "--duration", "10m", "--interval", "1s", "--output", temp / "c.csv",
                      "--microscope", "scope-c", "--facility-db", connection});
    auto samplesOfOpenRun = [&] {
        for (const StoredRun& run : StoredRuns(laptop)) {
            if (run.state == RunState::Open) {
                return run.items;
            }
        }
        return int64_t{0};
    };
    for (int tries = 0; tries < 600 && samplesOfOpenRun() < 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    kill(killed, SIGKILL);
    laptop.Wait(killed);
    // No --microscope: the lamp was last used on scope-c, so the data log is stamped scope-c.
    const Outcome log =
        laptop.Run({"download-log", "--output", temp / "log.csv", "--facility-db", connection});
    EXPECT_EQ(log.status, 0) << log.err;
    EXPECT_NE(log.err.find("Sent 2 runs to the facility database."), std::string::npos) << log.err;
    EXPECT_EQ(PgServer::Number(connection,
                               "SELECT count(*) FROM runs WHERE interrupted AND "
                               "microscope = 'scope-c' AND items >= 2"),
              1);
    EXPECT_EQ(PgServer::Number(connection,
                               "SELECT count(*) FROM runs WHERE kind = 'data log' "
                               "AND microscope = 'scope-c'"),
              1);

    // A damaged run waits aside, with its reason, and sync says so; the run after it goes.
    {
        CallLog callLog;
        FakeClock clock{callLog};
        MeasurementStore store;
        ASSERT_TRUE(store.Open(laptop.StorePath().string(), clock));
        RunInfo damaged;
        damaged.startedAt = 1797000000;
        damaged.microscope = "scope-b";
        damaged.intervalSeconds = 4000000000u;  // beyond what the database takes
        RunMaker{store}.Stability(3, damaged);
        RunMaker{store}.Capture(1797000100, 8.0, "scope-b");
    }
    const Outcome aside = laptop.Run({"sync", "--facility-db", connection});
    EXPECT_EQ(aside.status, 1) << aside.err << aside.out;
    EXPECT_NE(aside.out.find("Sent 1 run"), std::string::npos) << aside.out;
    EXPECT_NE(aside.out.find("Set aside, not sent: the stability run"), std::string::npos)
        << aside.out;

    std::map<std::string, std::string> microscopeOf;
    std::set<std::string> interrupted;
    for (const StoredRun& run : StoredRuns(laptop)) {
        if (run.setAside.empty()) {
            microscopeOf[run.uuid] = run.info.microscope;
        }
        if (run.interrupted) {
            interrupted.insert(run.uuid);
        }
    }
    ASSERT_EQ(microscopeOf.size(), 5u);
    ASSERT_EQ(interrupted.size(), 1u);
    for (const Computer* computer : {&laptop, &empty}) {
        const Outcome history = computer->Run({"history", "--csv", "--facility-db", connection});
        EXPECT_EQ(history.status, 0) << history.err;
        const std::map<std::string, int> listed = RunsListed(history.out);
        const auto rows = RowsByRun(history.out);
        for (const auto& [uuid, microscope] : microscopeOf) {
            EXPECT_EQ(listed.count(uuid) ? listed.at(uuid) : 0, 1) << uuid << "\n" << history.out;
            ASSERT_TRUE(rows.count(uuid)) << uuid;
            const std::vector<std::string>& row = rows.at(uuid);
            EXPECT_EQ(row[0], microscope) << history.out;
            // "Interrupted", just before the run's identity.
            EXPECT_EQ(row[row.size() - 2], interrupted.count(uuid) ? "yes" : "") << history.out;
        }
    }
    const auto rows = RowsByRun(empty.Run({"history", "--csv", "--facility-db", connection}).out);
    for (const StoredRun& run : StoredRuns(laptop)) {
        if (run.info.kind != RunKind::Capture && run.setAside.empty()) {
            EXPECT_EQ(rows.at(run.uuid)[2], "4711") << run.uuid;
        }
    }
}

}  // namespace
}  // namespace varden::testing
