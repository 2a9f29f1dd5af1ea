/*
 * Owns one prepared SQLite statement through moves until it is finalized, runs statements that
 * return no rows and reads text columns; ExecSql runs raw SQL.
 */
#include "store/sqlite_statement.h"

namespace varden {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt_, nullptr) != SQLITE_OK) {
        // A failed prepare leaves the object unprepared, so Run() answers SQLITE_MISUSE instead of
        // stepping a null statement.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = other.stmt_;
        other.stmt_ = nullptr;
    }
    return *this;
}

int SqliteStatement::Run() {
    if (stmt_ == nullptr) {
        return SQLITE_MISUSE;
    }
    const int result = Step();
    Reset();
    // Reset runs before returning, so the statement can be bound again; a returned row still
    // counts as done.
    return result == SQLITE_ROW ? SQLITE_DONE : result;
}

std::string SqliteStatement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return text != nullptr
               ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
               : std::string();
}

int ExecSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

}  // namespace varden
