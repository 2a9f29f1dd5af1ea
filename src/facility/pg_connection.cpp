/*
 * Wraps libpq so that callers see one connection and its results as small objects with plain error
 * text. PgConnection owns the PGconn and a matching cancel handle; every command goes through Exec
 * or Run, and Note records the outcome in problem_ and problemState_ so Problem() and
 * ProblemState() always describe the last command. PgResult owns one PGresult, freed with PQclear,
 * and reads its cells as text, integers or reals. Cancel may come from another thread, so the
 * cancel handle is replaced and used only under cancelMutex_.
 */
#include "facility/pg_connection.h"

#include <charconv>
#include <cmath>

namespace varden {

namespace {

// libpq's messages end with a line break and may hold several lines.
std::string OneLine(const char* message) {
    std::string text = message != nullptr ? message : "";
    // Trailing breaks and spaces go first, then inner breaks and tabs become spaces: "ERROR:
    // x\nDETAIL: y\n" becomes "ERROR: x DETAIL: y".
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    for (char& c : text) {
        if (c == '\n' || c == '\t') {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

bool PgResult::Ok() const {
    // A null result, which libpq can return when memory runs out, counts as a fatal error.
    const ExecStatusType status = result_ ? PQresultStatus(result_.get()) : PGRES_FATAL_ERROR;
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

long long PgResult::Int(int row, int column) const {
    const std::string_view text = View(row, column);
    long long value = 0;
    // On empty, NULL or unparsable text from_chars leaves value untouched, so the result is 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double PgResult::Real(int row, int column) const {
    if (IsNull(row, column)) {
        return NAN;
    }
    // strtod would stop at the full stop under a locale that writes a decimal comma, which
    // QCoreApplication takes from the environment.
    const std::string_view text = View(row, column);
    double value = NAN;
    // A failed parse leaves value untouched, so it stays NaN.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string PgResult::State() const {
    const char* state = result_ ? PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr ? state : "";
}

bool PgConnection::Connect(const std::string& connection) {
    if (cancelled_) {
        problem_ = "cancelled";
        return false;
    }
    const std::string timeout = std::to_string(kConnectTimeoutSeconds);
    // Defaults first: the string, expanded in place of dbname, overrides them.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {timeout.c_str(), "varden-panel", connection.c_str(), nullptr};
    // The final 1 tells libpq to expand the dbname value as a whole connection string.
    PGconn* made = PQconnectdbParams(keys, values, 1);
    {
        // Cancel reads cancel_ from another thread, so both handles are replaced under the same
        // lock; a failed connection gets no cancel handle.
        std::lock_guard lock(cancelMutex_);
        conn_.reset(made);
        cancel_.reset(conn_ && PQstatus(made) == CONNECTION_OK ? PQgetCancel(made) : nullptr);
    }
    if (Connected()) {
        problem_.clear();
        return true;
    }
    // A null PGconn means libpq could not even allocate one, so there is no message to read.
    problem_ = conn_ ? OneLine(PQerrorMessage(conn_.get())) : "out of memory";
    return false;
}

bool PgConnection::Connected() const {
    return conn_ && PQstatus(conn_.get()) == CONNECTION_OK;
}

void PgConnection::Cancel() {
    cancelled_ = true;
    std::lock_guard lock(cancelMutex_);
    if (cancel_) {
        char why[256];
        PQcancel(cancel_.get(), why, sizeof why);
    }
}

bool PgConnection::Note(const PgResult& result) {
    if (result.Ok()) {
        problem_.clear();
        problemState_.clear();
        return true;
    }
    problem_ = conn_ ? OneLine(PQerrorMessage(conn_.get())) : "not connected";
    problemState_ = result.State();
    return false;
}

PgResult PgConnection::Exec(const std::string& sql,
                            const std::vector<std::optional<std::string>>& params) {
    if (!conn_ || cancelled_) {
        problem_ = cancelled_ ? "cancelled" : "not connected";
        problemState_.clear();
        return PgResult();
    }
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) {
        // A null pointer is how PQexecParams receives a SQL NULL.
        values.push_back(param ? param->c_str() : nullptr);
    }
    // No parameter types are given, so the server infers them; values and results travel as text.
    PgResult result(PQexecParams(conn_.get(), sql.c_str(), static_cast<int>(values.size()), nullptr,
                                 values.data(), nullptr, nullptr, 0));
    Note(result);
    return result;
}

bool PgConnection::Run(const std::string& sql) {
    if (!conn_ || cancelled_) {
        problem_ = cancelled_ ? "cancelled" : "not connected";
        problemState_.clear();
        return false;
    }
    // PQexec may run several semicolon-separated commands and returns the last one's result.
    return Note(PgResult(PQexec(conn_.get(), sql.c_str())));
}

}  // namespace varden
