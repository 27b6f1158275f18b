/*
 * Declares a Store backend that keeps accounts, sessions, tickets, items, scores, friends, daily
 * results and hit counts behind a single database connection. The constructor is private, so open
 * is the way in, and callers then work through the Store interface. mutex_ orders the threads of
 * this process but cannot reach other processes, so a change that depends on what it read must sit
 * in one statement or transaction. The boards share their helpers: a pair of SQL texts picks the
 * ranking, and a key and scope pick who is on it.
 */
#pragma once
// The store in one SQLite file (WAL), shared safely by several service processes on one host.
#include <filesystem>
#include <memory>
#include <mutex>

#include "server/board_builder.h"
#include "server/sqlite_db.h"
#include "server/store.h"

namespace tarvenza::server {

// The mutex member makes a store neither copyable nor movable, so it is handed around as the
// pointer from open or as a Store reference.
class SqliteStore final : public Store {
public:
    // The schema this code reads and writes; a file of a later one is refused.
    static constexpr int SCHEMA_VERSION = 2;

    // Opens or creates the store; nothing when the file cannot be used.
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file);

    Outcome create_account(const NewAccount& fresh) override;
    // The result cannot tell an unknown id from a query that failed; both would have to come back
    // empty.
    std::optional<Account> account_by_id(std::string_view player_id) override;
    std::optional<Account> account_by_login(std::string_view login) override;
    Outcome rename(std::string_view player_id, std::string_view name) override;
    bool set_country(std::string_view player_id, std::string_view country) override;
    bool set_livery(std::string_view player_id, const Json& livery) override;
    bool set_password(std::string_view player_id, std::string_view password_hash) override;
    bool delete_account(std::string_view player_id) override;

    bool add_session(std::string_view token_digest, std::string_view player_id,
                     std::int64_t now) override;
    std::optional<std::string> session_player(std::string_view token_digest) override;
    bool add_reset(std::string_view token_digest, std::string_view player_id,
                   std::int64_t expires) override;
    // Reading and using up must be one step, or two processes could both accept the same reset
    // link.
    std::optional<std::string> take_reset(std::string_view token_digest, std::int64_t now) override;

    bool put_ticket(const Ticket& ticket, std::int64_t now) override;
    std::optional<std::string> ticket(std::string_view digest, std::string_view purpose,
                                      std::int64_t now) override;
    std::optional<std::string> take_ticket(std::string_view digest, std::string_view purpose,
                                           std::int64_t now) override;

    std::optional<std::vector<std::string>> items(std::string_view player_id) override;
    bool add_items(std::string_view player_id, std::span<const std::string> items) override;

    bool keep_best_score(std::string_view player_id, const MapBest& run, std::int64_t now) override;
    // Example: a check of 812.4 ends after the player has posted 900.0. The held distance no
    // longer matches, so nothing is marked and the result is false.
    bool mark_verified(std::string_view player_id, const MapBest& run) override;
    // A plain vector, unlike items, so a caller cannot tell a failed read from a player without
    // runs.
    std::vector<MapBest> bests(std::string_view player_id) override;
    // dist need not be stored yet. With others at 900 and 700, a dist of 800 places second.
    std::optional<Standing> placing(std::string_view map, std::string_view country,
                                    std::string_view player_id, double dist) override;
    std::optional<Board> board(std::string_view map, std::string_view country,
                               std::string_view player_id, int limit) override;
    std::optional<Board> overall_board(std::string_view country, std::string_view player_id,
                                       int limit) override;
    bool set_star_thresholds(std::span<const StarThresholds> maps) override;

    std::optional<std::string> friend_code(std::string_view player_id) override;
    Outcome add_friend_code(std::string_view player_id, std::string_view code) override;
    std::optional<std::string> player_by_code(std::string_view code) override;
    Relation relation(std::string_view player_id, std::string_view other) override;
    // Friends and open requests share the limit: 40 friends and 9 unanswered requests count as 49.
    FriendOutcome request_friend(std::string_view player_id, std::string_view other, int limit,
                                 std::int64_t now) override;
    FriendOutcome respond_friend(std::string_view player_id, std::string_view other, bool accept,
                                 int limit) override;
    bool remove_friend(std::string_view player_id, std::string_view other) override;
    std::optional<std::vector<FriendRow>> friend_rows(std::string_view player_id,
                                                      Relation which) override;
    std::optional<std::vector<FriendRow>> search_players(std::string_view player_id,
                                                         std::string_view text, int limit) override;
    std::optional<FriendsBoard> friends_board(std::string_view player_id, std::string_view map,
                                              int limit) override;

    bool keep_best_daily(const DailyResult& run) override;
    std::optional<std::vector<DailyResult>> daily_top(std::string_view date, int limit) override;

    // Counting and reading back must be one step, or two processes could get the same number and
    // let one hit too many through.
    std::optional<int> count_hit(std::string_view bucket, std::string_view address,
                                 std::int64_t window, std::int64_t now) override;

private:
    explicit SqliteStore(std::unique_ptr<SqliteDb> db) : db_(std::move(db)) {}
    bool migrate();
    std::optional<Account> read_account(SqliteDb::Statement& query);
    // For callers already holding mutex_: std::mutex is not recursive, so locking it twice in one
    // thread is undefined behaviour.
    Relation relation_unlocked(std::string_view player_id, std::string_view other);
    // Friends plus unanswered requests sent (links true), or friends alone.
    int count_links(std::string_view player_id, bool links);
    std::optional<std::vector<FriendRow>> read_friend_rows(SqliteDb::Statement& query);
    bool insert_items(std::string_view player_id, std::span<const std::string> items);
    // The statements of one kind of board: its top rows, and one player's row.
    struct BoardQueries {
        // Both members are unowned pointers, so the SQL text must outlive every use. The two
        // statements must also rank alike, or a player's own rank would disagree with the listed
        // rows.
        const char* rows;
        const char* row_of;
    };
    static const BoardQueries MAP_QUERIES;
    // Stars come before distance here: 7 stars with 4000 m stand above 6 stars with 9000 m.
    static const BoardQueries OVERALL_QUERIES;
    // Who a board holds: a country's players ("" for all) among a player's friends ("" for
    // all).
    static void bind_scope(SqliteDb::Statement& query, std::string_view key,
                           const BoardScope& scope);
    std::optional<std::vector<BoardRow>> rows(const char* sql, std::string_view key,
                                              const BoardScope& scope, int limit);
    // Needed beside rows because the player may fall below the limit: at rank 312 with a limit of
    // 50, the list does not hold the player but the standing still needs the rank.
    std::optional<BoardRow> row_of(const char* sql, std::string_view key, const BoardScope& scope,
                                   std::string_view player_id);
    std::optional<Board> ranked_board(const BoardQueries& sql, std::string_view key,
                                      std::string_view country, std::string_view player_id,
                                      int limit);

    // One connection serves this process's request threads in turn.
    std::mutex mutex_;
    // Use it only with mutex_ held. A transaction belongs to the connection, not to a thread, so
    // another thread's statement would otherwise land inside it.
    std::unique_ptr<SqliteDb> db_;
};

}  // namespace tarvenza::server
