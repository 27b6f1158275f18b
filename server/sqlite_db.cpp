/*
 * Wraps one SQLite connection, its cached statements and its transactions. A caller prepares a
 * text, binds its parameters, then steps with next or run; a statement remembers a failed bind or
 * step until it is reset, so a chain of binds needs one check at the end. The connection is opened
 * without SQLite's own mutex, so its user must let in one thread at a time.
 */
#include "server/sqlite_db.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

namespace tarvenza::server {

namespace {

// Another service process may hold the write lock for a moment; wait for it that long.
constexpr int BUSY_WAIT_MS = 5000;

}  // namespace

SqliteDb::Statement::~Statement() { sqlite3_finalize(stmt_); }

SqliteDb::Statement& SqliteDb::Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) failed_ = true;
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. create_account needs that: it binds the
    // temporary from livery.dump() and runs the statement only later.
    if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        failed_ = true;
    return *this;
}

SqliteDb::Statement& SqliteDb::Statement::bind_null(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) failed_ = true;
    return *this;
}

// After a failed bind nothing is stepped, so a statement does not run with a parameter left out.
bool SqliteDb::Statement::next() {
    if (failed_) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) failed_ = true;
    return false;
}

// Rows are skipped on the way, which also lets a caller finish a RETURNING statement after reading
// its first row.
bool SqliteDb::Statement::run() {
    while (next()) {
    }
    return !failed_;
}

std::int64_t SqliteDb::Statement::int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteDb::Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

// The text is fetched before its size, because fetching may convert the value and change the byte
// count. NULL reads as an empty string.
std::string SqliteDb::Statement::text(int column) const {
    const auto* data = sqlite3_column_text(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
}

bool SqliteDb::Statement::is_null(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

// SQLite refuses new values on a statement that has been stepped and not reset. Clearing the
// bindings makes a parameter that is not bound again NULL instead of keeping its last value.
void SqliteDb::Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    failed_ = false;
}

SqliteDb::Transaction::Transaction(SqliteDb& db, Kind kind) : db_(db) {
    started_ = db_.exec(kind == Kind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

SqliteDb::Transaction::~Transaction() {
    if (started_ && !done_) db_.exec("ROLLBACK");
}

bool SqliteDb::Transaction::commit() {
    if (!started_ || done_) return false;
    // If COMMIT fails, done_ stays false and the destructor still rolls back.
    done_ = db_.exec("COMMIT");
    return done_;
}

std::unique_ptr<SqliteDb> SqliteDb::open(const std::filesystem::path& file) {
    // The file holds e-mail addresses and password hashes: made owner-only before SQLite
    // creates it (its journal files take the same mode).
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &raw, flags, nullptr) != SQLITE_OK) {
        std::printf("SERVER cannot open the database: %s\n", raw ? sqlite3_errmsg(raw) : "?");
        // A failed open can still hand out a connection, which has to be closed; closing null does
        // nothing.
        sqlite3_close(raw);
        return nullptr;
    }
    std::unique_ptr<SqliteDb> db(new SqliteDb(raw));
    sqlite3_busy_timeout(raw, BUSY_WAIT_MS);
    if (!db->exec("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL"))
        return nullptr;
    return db;
}

SqliteDb::~SqliteDb() {
    // sqlite3_close refuses while statements are alive, and the map itself would be destroyed only
    // after this body.
    statements_.clear();
    sqlite3_close(db_);
}

bool SqliteDb::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::printf("SERVER database error: %s\n", error ? error : "?");
    sqlite3_free(error);
    return false;
}

SqliteDb::Statement& SqliteDb::prepare(const char* sql) {
    // The key is the address of the text, not its characters. The text must therefore stay at one
    // address for as long as the connection lives, as literals and static strings do.
    auto& slot = statements_[sql];
    if (!slot) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
            SQLITE_OK)
            std::printf("SERVER cannot prepare a statement: %s\n", sqlite3_errmsg(db_));
        slot = std::make_unique<Statement>(stmt);
    }
    slot->reset();
    return *slot;
}

// Ask right after the failing step, since a later call on the connection replaces the code. A
// clash on a primary key has a code of its own, hence the two tests.
bool SqliteDb::unique_violated() const {
    return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
           sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY;
}

int SqliteDb::changes() const { return sqlite3_changes(db_); }

}  // namespace tarvenza::server
