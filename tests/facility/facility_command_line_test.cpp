// `sync` and `history` of the real executable against a real server: runs of two computers'
// stores sent (one while the server is down), every run listed once by `history --csv` from
// either computer and from one with an empty store, and the statuses a script relies on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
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

    // Runs the panel with `arguments` and the extra `environment`, and waits for it.
    Outcome Run(std::vector<std::string> arguments,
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

        const std::string outPath = (home_ / "out.txt").string();
        const std::string errPath = (home_ / "err.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        Outcome outcome;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "could not start " << argv[0] << ": " << std::strerror(spawned);
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        outcome.out = Slurp(outPath);
        outcome.err = Slurp(errPath);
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

}  // namespace
}  // namespace varden::testing
