#pragma once

#include <string>

#include "facility/pg_connection.h"

namespace varden::testing {

// The server the test program was started with (tests/facility/with_postgresql.sh). Each test
// takes a database of its own.
class PgServer {
  public:
    // A new empty database; its connection string ("dbname=…", the rest from the environment).
    static std::string NewDatabase();
    // Stops and starts the server, as an outage does.
    static void Stop();
    static void Start();
    // The single number a query returns, -1 when it fails.
    static long long Number(const std::string& connection, const std::string& sql);
};

}  // namespace varden::testing
