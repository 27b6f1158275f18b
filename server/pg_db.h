#pragma once
// One PostgreSQL connection (libpq). Values reach SQL only as parameters of fixed statement
// texts, sent as text and cast by the statement where a type matters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tarvenza::server {

class PgDb {
public:
    // A parameter: text, or SQL NULL.
    using Param = std::optional<std::string>;

    // The rows of one statement, or its failure.
    class Result {
    public:
        explicit Result(pg_result* result);
        Result(Result&& other) noexcept;
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
        ~Result();

        bool ok() const { return ok_; }
        // Whether the statement broke a unique constraint.
        bool unique_violated() const;
        int rows() const;
        // Rows the statement inserted, updated or deleted.
        int changed() const;
        std::string text(int row, int column) const;
        std::int64_t int64(int row, int column) const;
        double real(int row, int column) const;

    private:
        pg_result* result_;
        bool ok_;
    };

    // Ends with a rollback unless committed.
    class Transaction {
    public:
        enum class Kind { Read, Write };
        explicit Transaction(PgDb& db, Kind kind = Kind::Write);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        bool started() const { return started_; }
        bool commit();

    private:
        PgDb& db_;
        bool started_ = false;
        bool done_ = false;
    };

    // Connects with a libpq connection string; nothing (with a line saying why) when it fails.
    static std::unique_ptr<PgDb> open(const std::string& conninfo);
    PgDb(const PgDb&) = delete;
    PgDb& operator=(const PgDb&) = delete;
    ~PgDb();

    Result run(const char* sql, const std::vector<Param>& params = {});
    // Runs fixed statements without parameters (the schema); false on an error.
    bool run_script(const char* sql);

private:
    explicit PgDb(pg_conn* conn) : conn_(conn) {}
    pg_conn* conn_;
};

// Integer and real parameters as libpq takes them.
PgDb::Param pg_param(std::int64_t value);
PgDb::Param pg_param(double value);
PgDb::Param pg_param(std::string_view text);
// NULL for "", as the boards take an empty scope.
PgDb::Param pg_text_or_null(std::string_view text);

}  // namespace tarvenza::server
