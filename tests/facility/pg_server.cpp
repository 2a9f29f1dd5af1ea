#include "pg_server.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace varden::testing {

namespace {

// Fails every test, saying why, when the program was not started with a server.
class ServerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        if (std::getenv("PGHOST") == nullptr || std::getenv("PGVERSION") == nullptr) {
            FAIL() << "No PostgreSQL server: run this program through "
                      "tests/facility/with_postgresql.sh (pg_virtualenv), as ctest does.";
        }
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

int databases = 0;

// pg_virtualenv names its cluster "regress" and tells pg_ctlcluster where it is.
void Cluster(const char* action) {
    const std::string command = std::string("pg_ctlcluster ") + std::getenv("PGVERSION") +
                                " regress " + action + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace

std::string PgServer::NewDatabase() {
    const std::string name = "facility_" + std::to_string(++databases);
    PgConnection admin;
    EXPECT_TRUE(admin.Connect("dbname=postgres")) << admin.Problem();
    EXPECT_TRUE(admin.Run("CREATE DATABASE " + name)) << admin.Problem();
    return "dbname=" + name;
}

void PgServer::Stop() {
    Cluster("stop -m fast");
}

void PgServer::Start() {
    Cluster("start");
}

long long PgServer::Number(const std::string& connection, const std::string& sql) {
    PgConnection db;
    if (!db.Connect(connection)) {
        return -1;
    }
    PgResult result = db.Exec(sql);
    return result.Ok() && result.Rows() == 1 ? result.Int(0, 0) : -1;
}

}  // namespace varden::testing
