#pragma once
// One SQLite connection with its prepared statements. Values reach SQL only as bound
// parameters: statement texts are fixed strings of the code.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tarvenza::server {

class SqliteDb {
public:
    // A prepared statement, reset and cleared each time it is handed out.
    class Statement {
    public:
        explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        Statement& bind(int index, std::int64_t value);
        Statement& bind(int index, int value) { return bind(index, std::int64_t{value}); }
        Statement& bind(int index, double value);
        Statement& bind(int index, std::string_view text);
        Statement& bind_null(int index);

        // True while a row is ready; false at the end or on an error (see failed()).
        bool next();
        // Steps to the end; false on an error.
        bool run();
        bool failed() const { return failed_; }

        std::int64_t int64(int column) const;
        double real(int column) const;
        std::string text(int column) const;
        bool is_null(int column) const;

        void reset();

    private:
        sqlite3_stmt* stmt_;
        bool failed_ = false;
    };

    // Ends with a rollback unless committed: a failure half-way leaves nothing behind. A
    // Write transaction takes the write lock at once, so two processes cannot both read a
    // value and then both write what they computed from it; a Read one only holds a snapshot.
    class Transaction {
    public:
        enum class Kind { Read, Write };
        explicit Transaction(SqliteDb& db, Kind kind = Kind::Write);
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
        bool started() const { return started_; }
        bool commit();

    private:
        SqliteDb& db_;
        bool started_ = false;
        bool done_ = false;
    };

    // Opens (creating) the file in WAL mode with foreign keys on; nothing when it fails.
    static std::unique_ptr<SqliteDb> open(const std::filesystem::path& file);
    SqliteDb(const SqliteDb&) = delete;
    SqliteDb& operator=(const SqliteDb&) = delete;
    ~SqliteDb();

    // Runs fixed statements (the schema); false on an error.
    bool exec(const char* sql);
    // The statement for this fixed text, prepared once per connection.
    Statement& prepare(const char* sql);
    // Whether the last step broke a UNIQUE constraint.
    bool unique_violated() const;
    int changes() const;

private:
    explicit SqliteDb(sqlite3* db) : db_(db) {}

    sqlite3* db_;
    std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
};

}  // namespace tarvenza::server
