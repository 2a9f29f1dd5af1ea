#pragma once

#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varden {

// A query's result, cleared with the object.
class PgResult {
  public:
    explicit PgResult(PGresult* result = nullptr) : result_(result, PQclear) {}

    // The command ran (and returned rows, or none).
    bool Ok() const;
    int Rows() const { return result_ ? PQntuples(result_.get()) : 0; }
    bool IsNull(int row, int column) const { return PQgetisnull(result_.get(), row, column) != 0; }
    std::string Text(int row, int column) const { return PQgetvalue(result_.get(), row, column); }
    // The text without a copy, valid while the result is.
    std::string_view View(int row, int column) const {
        return {PQgetvalue(result_.get(), row, column),
                static_cast<std::size_t>(PQgetlength(result_.get(), row, column))};
    }
    // Numbers are read as the server writes them, whatever the C locale's decimal separator.
    long long Int(int row, int column) const;
    // NaN for NULL.
    double Real(int row, int column) const;
    // The server's SQLSTATE, e.g. "42501" for a privilege refused; empty without one.
    std::string State() const;

  private:
    std::unique_ptr<PGresult, void (*)(PGresult*)> result_;
};

// One connection to the facility database through libpq. The connection string is libpq's own
// ("service=facility", "host=… dbname=… user=… sslmode=verify-full"): passwords and
// certificates come from where libpq looks for them (~/.pgpass, the service file, ~/.postgresql),
// never from the panel. One object is used by one thread at a time.
class PgConnection {
  public:
    // Parameters a string may leave out: connecting gives up after this many seconds.
    static constexpr int kConnectTimeoutSeconds = 5;

    PgConnection() = default;
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // False when no connection could be made; Problem() says why.
    bool Connect(const std::string& connection);
    bool Connected() const;
    // A parameter of NULL is nothing; texts are sent as they are, never put into the SQL.
    PgResult Exec(const std::string& sql,
                  const std::vector<std::optional<std::string>>& params = {});
    // Runs commands without parameters; false (and Problem() says why) when one fails.
    bool Run(const std::string& sql);
    // The server's last message, one line.
    const std::string& Problem() const { return problem_; }
    // The SQLSTATE of the last command that failed with one, empty when it had none (the
    // connection was lost) or the last command succeeded.
    const std::string& ProblemState() const { return problemState_; }
    // From another thread: stops the command under way and refuses every command from here
    // on, so that the thread using the connection ends soon. Before Connect has returned it
    // only refuses what follows.
    void Cancel();

  private:
    bool Note(const PgResult& result);

    std::unique_ptr<PGconn, void (*)(PGconn*)> conn_{nullptr, PQfinish};
    std::string problem_;
    std::string problemState_;
    std::atomic<bool> cancelled_{false};
    std::mutex cancelMutex_;
    std::unique_ptr<PGcancel, void (*)(PGcancel*)> cancel_{nullptr, PQfreeCancel};
};

}  // namespace varden
