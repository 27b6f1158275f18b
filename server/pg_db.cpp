/*
 * Wraps a libpq connection, its results and its transactions in owning types. A statement's values
 * are passed as text beside the SQL, and the answer comes back as a Result that frees the libpq
 * object. Errors are not thrown: a failed Result reports no rows and no changes, and callers ask
 * ok() when they must tell failure from emptiness. A Transaction issues its BEGIN, COMMIT or
 * ROLLBACK over the same connection, so one connection carries one transaction at a time.
 */
#include "server/pg_db.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarvenza::server {

namespace {

constexpr const char* UNIQUE_VIOLATION = "23505";

bool result_ok(pg_result* result) {
    if (!result) return false;
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

}  // namespace

PgDb::Result::Result(pg_result* result) : result_(result), ok_(result_ok(result)) {}

PgDb::Result::Result(Result&& other) noexcept : result_(other.result_), ok_(other.ok_) {
    // Only one of the two may call PQclear; on the null left here it does nothing.
    other.result_ = nullptr;
}

PgDb::Result::~Result() { PQclear(result_); }

bool PgDb::Result::unique_violated() const {
    const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
    return state && std::strcmp(state, UNIQUE_VIOLATION) == 0;
}

int PgDb::Result::rows() const { return ok_ ? PQntuples(result_) : 0; }

int PgDb::Result::changed() const {
    if (!ok_) return 0;
    const char* count = PQcmdTuples(result_);
    int n = 0;
    // The count arrives as text and is empty for statements that touch no rows, which leaves n at
    // 0.
    std::from_chars(count, count + std::strlen(count), n);
    return n;
}

std::string PgDb::Result::text(int row, int column) const {
    return PQgetvalue(result_, row, column);
}

// SQL NULL reads as an empty string and so gives 0. The row must exist.
std::int64_t PgDb::Result::int64(int row, int column) const {
    const char* value = PQgetvalue(result_, row, column);
    std::int64_t n = 0;
    std::from_chars(value, value + std::strlen(value), n);
    return n;
}

double PgDb::Result::real(int row, int column) const {
    return std::strtod(PQgetvalue(result_, row, column), nullptr);
}

PgDb::Transaction::Transaction(PgDb& db, Kind kind) : db_(db) {
    if (kind == Kind::Read) {
        // Repeatable read keeps one snapshot for the queries of the transaction.
        started_ = db_.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY").ok();
        return;
    }
    // Writing transactions of every process take one lock in turn, as SQLite's write lock
    // does: none reads a value that another is about to change, and none has to be retried.
    started_ = db_.run("BEGIN").ok();
    if (started_ && !db_.run("SELECT pg_advisory_xact_lock(7361)").ok()) {
        // The destructor skips a transaction that is not started, so the open BEGIN is undone
        // here.
        db_.run("ROLLBACK");
        started_ = false;
    }
}

PgDb::Transaction::~Transaction() {
    if (started_ && !done_) db_.run("ROLLBACK");
}

bool PgDb::Transaction::commit() {
    if (!started_ || done_) return false;
    // Set before COMMIT runs, so the destructor sends no ROLLBACK after it, even when it fails.
    done_ = true;
    return db_.run("COMMIT").ok();
}

std::unique_ptr<PgDb> PgDb::open(const std::string& conninfo) {
    pg_conn* conn = PQconnectdb(conninfo.c_str());
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // libpq's message names the host and the cause, never the password.
        std::printf("SERVER cannot reach PostgreSQL: %s",
                    conn ? PQerrorMessage(conn) : "no memory\n");
        // libpq wants PQfinish for a failed connection too.
        PQfinish(conn);
        return nullptr;
    }
    std::unique_ptr<PgDb> db(new PgDb(conn));
    if (!db->run("SET client_min_messages = warning").ok()) return nullptr;
    return db;
}

PgDb::~PgDb() { PQfinish(conn_); }

PgDb::Result PgDb::run(const char* sql, const std::vector<Param>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // The pointers lead into params, which outlives the call; a null pointer is sent as SQL NULL.
    for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
    return Result(PQexecParams(conn_, sql, static_cast<int>(values.size()), nullptr, values.data(),
                               nullptr, nullptr, 0));
}

bool PgDb::run_script(const char* sql) {
    // PQexec takes several statements in one text, which PQexecParams does not.
    const Result result(PQexec(conn_, sql));
    if (!result.ok()) std::printf("SERVER PostgreSQL: %s", PQerrorMessage(conn_));
    return result.ok();
}

PgDb::Param pg_param(std::int64_t value) { return std::to_string(value); }

PgDb::Param pg_param(double value) {
    char buffer[32];
    // Gives the shortest text that reads back as the same double, which mark_verified's equality
    // test relies on.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

PgDb::Param pg_param(std::string_view text) { return std::string(text); }

PgDb::Param pg_text_or_null(std::string_view text) {
    return text.empty() ? PgDb::Param() : pg_param(text);
}

}  // namespace tarvenza::server
