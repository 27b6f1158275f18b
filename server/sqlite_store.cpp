#include "server/sqlite_store.h"

#include <cstdio>

namespace tarvenza::server {

namespace {

constexpr const char* SCHEMA = R"sql(
CREATE TABLE accounts (
    player_id TEXT PRIMARY KEY,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    email TEXT UNIQUE COLLATE NOCASE,
    country TEXT NOT NULL,
    password_hash TEXT NOT NULL DEFAULT '',
    livery TEXT NOT NULL DEFAULT '{}',
    created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
    token_digest TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
);
CREATE INDEX sessions_player ON sessions(player_id);
CREATE TABLE resets (
    token_digest TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    expires INTEGER NOT NULL
);
CREATE INDEX resets_player ON resets(player_id);
CREATE TABLE items (
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    item TEXT NOT NULL,
    PRIMARY KEY (player_id, item)
) WITHOUT ROWID;
CREATE TABLE scores (
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    map TEXT NOT NULL,
    dist REAL NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (player_id, map)
);
CREATE INDEX scores_map ON scores(map, dist DESC, at);
CREATE TABLE star_thresholds (
    map TEXT PRIMARY KEY,
    first REAL NOT NULL,
    second REAL NOT NULL,
    third REAL NOT NULL
);
CREATE TABLE daily (
    date TEXT NOT NULL,
    player_id TEXT NOT NULL,
    name TEXT NOT NULL,
    dist REAL NOT NULL,
    time REAL NOT NULL,
    car TEXT NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (date, player_id)
);
CREATE INDEX daily_player ON daily(player_id);
CREATE TABLE hits (
    bucket TEXT NOT NULL,
    address TEXT NOT NULL,
    slot INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (bucket, address, slot)
) WITHOUT ROWID;
CREATE INDEX hits_slot ON hits(slot);
PRAGMA user_version = 1;
)sql";

// Hit counters older than this are of no window any more.
constexpr std::int64_t HIT_KEEP_SECONDS = 2 * 86400;

constexpr const char* ACCOUNT_COLUMNS =
    "SELECT player_id, name, COALESCE(email, ''), country, password_hash, livery FROM accounts ";

// The ranked rows of one map's board: ?1 the map, ?2 a country or NULL for the world.
#define MAP_RANKED                                                               \
    "WITH ranked AS (SELECT s.player_id, a.name, a.country, 0 AS stars, s.dist," \
    " ROW_NUMBER() OVER (ORDER BY s.dist DESC, s.at, s.player_id) AS r"          \
    " FROM scores s JOIN accounts a ON a.player_id = s.player_id"                \
    " WHERE s.map = ?1 AND (?2 IS NULL OR a.country = ?2)) "

// The overall board: stars of every map (a map's thresholds, or 500, 1500 and 3000 metres),
// then the distances summed. ?1 is unused, ?2 a country or NULL.
#define OVERALL_RANKED                                                                   \
    "WITH totals AS (SELECT s.player_id, SUM((s.dist >= COALESCE(t.first, 500))"         \
    " + (s.dist >= COALESCE(t.second, 1500)) + (s.dist >= COALESCE(t.third, 3000)))"     \
    " AS stars, SUM(s.dist) AS dist"                                                     \
    " FROM scores s LEFT JOIN star_thresholds t ON t.map = s.map GROUP BY s.player_id)," \
    " ranked AS (SELECT t.player_id, a.name, a.country, t.stars, t.dist,"                \
    " ROW_NUMBER() OVER (ORDER BY t.stars DESC, t.dist DESC, t.player_id) AS r"          \
    " FROM totals t JOIN accounts a ON a.player_id = t.player_id"                        \
    " WHERE ?1 IS ?1 AND (?2 IS NULL OR a.country = ?2)) "

#define RANKED_ROWS "SELECT player_id, name, country, stars, dist, r FROM ranked "

constexpr const char* MAP_ROWS = MAP_RANKED RANKED_ROWS "ORDER BY r LIMIT ?3";
constexpr const char* MAP_ROW_OF = MAP_RANKED RANKED_ROWS "WHERE player_id = ?3";
constexpr const char* OVERALL_ROWS = OVERALL_RANKED RANKED_ROWS "ORDER BY r LIMIT ?3";
constexpr const char* OVERALL_ROW_OF = OVERALL_RANKED RANKED_ROWS "WHERE player_id = ?3";

void bind_country(SqliteDb::Statement& query, int index, std::string_view country) {
    if (country.empty())
        query.bind_null(index);
    else
        query.bind(index, country);
}

BoardRow read_row(const SqliteDb::Statement& query) {
    return {.rank = static_cast<int>(query.int64(5)),
            .player_id = query.text(0),
            .name = query.text(1),
            .country = query.text(2),
            .stars = static_cast<int>(query.int64(3)),
            .dist = query.real(4)};
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    auto db = SqliteDb::open(file);
    if (!db) return nullptr;
    std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(db)));
    if (!store->migrate()) return nullptr;
    return store;
}

bool SqliteStore::migrate() {
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return false;
    auto& version = db_->prepare("PRAGMA user_version");
    const int found = version.next() ? static_cast<int>(version.int64(0)) : -1;
    version.reset();
    if (found == SCHEMA_VERSION) return true;
    if (found != 0) {
        std::printf("SERVER the database has schema %d, this service knows %d\n", found,
                    SCHEMA_VERSION);
        return false;
    }
    return db_->exec(SCHEMA) && tx.commit();
}

std::optional<Account> SqliteStore::read_account(SqliteDb::Statement& query) {
    if (!query.next()) return std::nullopt;
    Account account{.player_id = query.text(0),
                    .name = query.text(1),
                    .email = query.text(2),
                    .country = query.text(3),
                    .password_hash = query.text(4)};
    Json livery = Json::parse(query.text(5), nullptr, false);
    if (livery.is_object()) account.livery = std::move(livery);
    query.reset();
    return account;
}

Outcome SqliteStore::create_account(const NewAccount& fresh) {
    const Account& a = fresh.account;
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return Outcome::Failed;
    auto& taken = db_->prepare(
        "SELECT (SELECT COUNT(*) FROM accounts WHERE email = ?1),"
        " (SELECT COUNT(*) FROM accounts WHERE name = ?2),"
        " (SELECT COUNT(*) FROM accounts WHERE player_id = ?3)");
    taken.bind(1, a.email).bind(2, a.name).bind(3, a.player_id);
    if (!taken.next()) return Outcome::Failed;
    const Outcome clash = taken.int64(0) > 0   ? Outcome::EmailTaken
                          : taken.int64(1) > 0 ? Outcome::NameTaken
                          : taken.int64(2) > 0 ? Outcome::IdTaken
                                               : Outcome::Done;
    taken.reset();
    if (clash != Outcome::Done) return clash;

    auto& insert = db_->prepare(
        "INSERT INTO accounts (player_id, name, email, country, password_hash, livery, "
        "created_at) VALUES (?1, ?2, NULLIF(?3, ''), ?4, ?5, ?6, ?7)");
    insert.bind(1, a.player_id)
        .bind(2, a.name)
        .bind(3, a.email)
        .bind(4, a.country)
        .bind(5, a.password_hash)
        .bind(6, a.livery.dump())
        .bind(7, fresh.now);
    if (!insert.run() || !insert_items(a.player_id, fresh.items)) return Outcome::Failed;
    auto& best = db_->prepare(
        "INSERT INTO scores (player_id, map, dist, at) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT DO UPDATE SET dist = MAX(dist, excluded.dist)");
    for (const MapBest& b : fresh.bests) {
        best.reset();
        if (!best.bind(1, a.player_id).bind(2, b.map).bind(3, b.dist).bind(4, fresh.now).run())
            return Outcome::Failed;
    }
    return tx.commit() ? Outcome::Done : Outcome::Failed;
}

std::optional<Account> SqliteStore::account_by_id(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    static const std::string sql = std::string(ACCOUNT_COLUMNS) + "WHERE player_id = ?1";
    auto& query = db_->prepare(sql.c_str());
    query.bind(1, player_id);
    return read_account(query);
}

std::optional<Account> SqliteStore::account_by_login(std::string_view login) {
    std::lock_guard lock(mutex_);
    // Names hold no "@", so an e-mail and a name never both match different accounts; the
    // e-mail is still preferred should an old row say otherwise.
    static const std::string sql = std::string(ACCOUNT_COLUMNS) +
                                   "WHERE email = ?1 OR name = ?1 ORDER BY email = ?1 DESC LIMIT 1";
    auto& query = db_->prepare(sql.c_str());
    query.bind(1, login);
    return read_account(query);
}

Outcome SqliteStore::rename(std::string_view player_id, std::string_view name) {
    std::lock_guard lock(mutex_);
    auto& update = db_->prepare("UPDATE accounts SET name = ?2 WHERE player_id = ?1");
    if (update.bind(1, player_id).bind(2, name).run()) return Outcome::Done;
    return db_->unique_violated() ? Outcome::NameTaken : Outcome::Failed;
}

bool SqliteStore::set_country(std::string_view player_id, std::string_view country) {
    std::lock_guard lock(mutex_);
    auto& update = db_->prepare("UPDATE accounts SET country = ?2 WHERE player_id = ?1");
    return update.bind(1, player_id).bind(2, country).run();
}

bool SqliteStore::set_livery(std::string_view player_id, const Json& livery) {
    std::lock_guard lock(mutex_);
    auto& update = db_->prepare("UPDATE accounts SET livery = ?2 WHERE player_id = ?1");
    return update.bind(1, player_id).bind(2, livery.dump()).run();
}

bool SqliteStore::set_password(std::string_view player_id, std::string_view password_hash) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    auto& update = db_->prepare("UPDATE accounts SET password_hash = ?2 WHERE player_id = ?1");
    if (!tx.started() || !update.bind(1, player_id).bind(2, password_hash).run()) return false;
    auto& sessions = db_->prepare("DELETE FROM sessions WHERE player_id = ?1");
    return sessions.bind(1, player_id).run() && tx.commit();
}

bool SqliteStore::delete_account(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return false;
    // Sessions, reset links, items and scores go with the account (ON DELETE CASCADE); daily
    // results are keyed by the bare id and go here.
    auto& daily = db_->prepare("DELETE FROM daily WHERE player_id = ?1");
    auto& account = db_->prepare("DELETE FROM accounts WHERE player_id = ?1");
    return daily.bind(1, player_id).run() && account.bind(1, player_id).run() && tx.commit();
}

bool SqliteStore::add_session(std::string_view token_digest, std::string_view player_id,
                              std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto& insert = db_->prepare(
        "INSERT INTO sessions (token_digest, player_id, created_at) VALUES (?1, ?2, ?3)");
    return insert.bind(1, token_digest).bind(2, player_id).bind(3, now).run();
}

std::optional<std::string> SqliteStore::session_player(std::string_view token_digest) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT player_id FROM sessions WHERE token_digest = ?1");
    if (!query.bind(1, token_digest).next()) return std::nullopt;
    std::string player = query.text(0);
    query.reset();
    return player;
}

bool SqliteStore::add_reset(std::string_view token_digest, std::string_view player_id,
                            std::int64_t expires) {
    std::lock_guard lock(mutex_);
    auto& insert =
        db_->prepare("INSERT INTO resets (token_digest, player_id, expires) VALUES (?1, ?2, ?3)");
    return insert.bind(1, token_digest).bind(2, player_id).bind(3, expires).run();
}

std::optional<std::string> SqliteStore::take_reset(std::string_view token_digest,
                                                   std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Deleting and reading in one statement: two processes cannot both use one link.
    auto& take = db_->prepare(
        "DELETE FROM resets WHERE token_digest = ?1 RETURNING player_id, "
        "expires");
    if (!take.bind(1, token_digest).next()) return std::nullopt;
    std::string player = take.text(0);
    const bool live = take.int64(1) > now;
    take.run();
    return live ? std::optional(player) : std::nullopt;
}

std::optional<std::vector<std::string>> SqliteStore::items(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT item FROM items WHERE player_id = ?1 ORDER BY item");
    query.bind(1, player_id);
    std::vector<std::string> out;
    while (query.next()) out.push_back(query.text(0));
    if (query.failed()) return std::nullopt;
    return out;
}

bool SqliteStore::insert_items(std::string_view player_id, std::span<const std::string> items) {
    auto& insert =
        db_->prepare("INSERT INTO items (player_id, item) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    for (const std::string& item : items) {
        insert.reset();
        if (!insert.bind(1, player_id).bind(2, item).run()) return false;
    }
    return true;
}

bool SqliteStore::add_items(std::string_view player_id, std::span<const std::string> items) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    return tx.started() && insert_items(player_id, items) && tx.commit();
}

bool SqliteStore::keep_best_score(std::string_view player_id, const MapBest& run,
                                  std::int64_t now) {
    std::lock_guard lock(mutex_);
    // One statement: a better run posted at the same moment by another process cannot be
    // overwritten by a worse one.
    auto& upsert = db_->prepare(
        "INSERT INTO scores (player_id, map, dist, at) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT DO UPDATE SET dist = excluded.dist, at = excluded.at"
        " WHERE excluded.dist > scores.dist");
    return upsert.bind(1, player_id).bind(2, run.map).bind(3, run.dist).bind(4, now).run();
}

std::vector<MapBest> SqliteStore::bests(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT map, dist FROM scores WHERE player_id = ?1 ORDER BY map");
    query.bind(1, player_id);
    std::vector<MapBest> out;
    while (query.next()) out.push_back({query.text(0), query.real(1)});
    return out;
}

std::optional<Standing> SqliteStore::placing(std::string_view map, std::string_view country,
                                             std::string_view player_id, double dist) {
    std::lock_guard lock(mutex_);
    // Equal distances reached earlier stay ahead of this run.
    auto& ahead = db_->prepare(
        "SELECT COUNT(*) + 1 FROM scores s JOIN accounts a ON a.player_id = s.player_id"
        " WHERE s.map = ?1 AND (?2 IS NULL OR a.country = ?2) AND s.player_id <> ?3"
        " AND s.dist >= ?4");
    const auto rank = [&](std::string_view in_country) -> std::optional<int> {
        ahead.reset();
        ahead.bind(1, map).bind(3, player_id).bind(4, dist);
        bind_country(ahead, 2, in_country);
        if (!ahead.next()) return std::nullopt;
        const int r = static_cast<int>(ahead.int64(0));
        ahead.reset();
        return r;
    };
    const auto world = rank("");
    const auto local = rank(country);
    if (!world || !local) return std::nullopt;
    return Standing{.world_rank = *world, .country_rank = *local, .dist = dist};
}

std::optional<std::vector<BoardRow>> SqliteStore::rows(const char* sql, std::string_view key,
                                                       std::string_view country, int limit) {
    auto& query = db_->prepare(sql);
    query.bind(1, key).bind(3, limit);
    bind_country(query, 2, country);
    std::vector<BoardRow> out;
    while (query.next()) out.push_back(read_row(query));
    if (query.failed()) return std::nullopt;
    return out;
}

int SqliteStore::rank_of(const char* sql, std::string_view key, std::string_view country,
                         std::string_view player_id) {
    auto& query = db_->prepare(sql);
    query.bind(1, key).bind(3, player_id);
    bind_country(query, 2, country);
    const int rank = query.next() ? read_row(query).rank : 0;
    query.reset();
    return rank;
}

std::optional<Board> SqliteStore::ranked_board(const char* rows_sql, const char* rank_sql,
                                               std::string_view key, std::string_view country,
                                               std::string_view player_id, int limit) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);  // one snapshot for the lists and the player's ranks
    Board board;
    auto world = rows(rows_sql, key, "", limit);
    if (!tx.started() || !world) return std::nullopt;
    board.world = std::move(*world);
    if (!country.empty()) {
        auto local = rows(rows_sql, key, country, limit);
        if (!local) return std::nullopt;
        board.country = std::move(*local);
    }
    if (!player_id.empty()) {
        auto& query = db_->prepare(rank_sql);
        query.bind(1, key).bind(3, player_id).bind_null(2);
        if (query.next()) {
            const BoardRow me = read_row(query);
            board.me = {.world_rank = me.rank, .stars = me.stars, .dist = me.dist};
        }
        query.reset();
        if (board.me.world_rank > 0 && !country.empty())
            board.me.country_rank = rank_of(rank_sql, key, country, player_id);
    }
    tx.commit();
    return board;
}

std::optional<Board> SqliteStore::board(std::string_view map, std::string_view country,
                                        std::string_view player_id, int limit) {
    return ranked_board(MAP_ROWS, MAP_ROW_OF, map, country, player_id, limit);
}

std::optional<Board> SqliteStore::overall_board(std::string_view country,
                                                std::string_view player_id, int limit) {
    return ranked_board(OVERALL_ROWS, OVERALL_ROW_OF, "", country, player_id, limit);
}

bool SqliteStore::set_star_thresholds(std::span<const StarThresholds> maps) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started() || !db_->exec("DELETE FROM star_thresholds")) return false;
    auto& insert = db_->prepare(
        "INSERT OR REPLACE INTO star_thresholds (map, first, second, third) VALUES (?1, ?2, ?3, "
        "?4)");
    for (const StarThresholds& t : maps) {
        insert.reset();
        if (!insert.bind(1, t.map).bind(2, t.first).bind(3, t.second).bind(4, t.third).run())
            return false;
    }
    return tx.commit();
}

bool SqliteStore::keep_best_daily(const DailyResult& run) {
    std::lock_guard lock(mutex_);
    // Farther wins; at the same distance a finish beats none and a quicker finish a slower.
    auto& upsert = db_->prepare(
        "INSERT INTO daily (date, player_id, name, dist, time, car, at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
        " ON CONFLICT DO UPDATE SET name = excluded.name, dist = excluded.dist,"
        " time = excluded.time, car = excluded.car, at = excluded.at"
        " WHERE excluded.dist > daily.dist OR (excluded.dist = daily.dist"
        " AND excluded.time > 0 AND (daily.time = 0 OR excluded.time < daily.time))");
    return upsert.bind(1, run.date)
        .bind(2, run.player_id)
        .bind(3, run.name)
        .bind(4, run.dist)
        .bind(5, run.time)
        .bind(6, run.car)
        .bind(7, run.now)
        .run();
}

std::optional<std::vector<DailyResult>> SqliteStore::daily_top(std::string_view date, int limit) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare(
        "SELECT player_id, name, dist, time, car, at FROM daily WHERE date = ?1"
        " ORDER BY dist DESC, time = 0, time, at, player_id LIMIT ?2");
    query.bind(1, date).bind(2, limit);
    std::vector<DailyResult> out;
    while (query.next()) {
        out.push_back({.date = std::string(date),
                       .player_id = query.text(0),
                       .name = query.text(1),
                       .dist = query.real(2),
                       .time = query.real(3),
                       .car = query.text(4),
                       .now = query.int64(5)});
    }
    if (query.failed()) return std::nullopt;
    return out;
}

std::optional<int> SqliteStore::count_hit(std::string_view bucket, std::string_view address,
                                          std::int64_t window, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return std::nullopt;
    auto& prune = db_->prepare("DELETE FROM hits WHERE slot < ?1");
    if (!prune.bind(1, now - HIT_KEEP_SECONDS).run()) return std::nullopt;
    auto& hit = db_->prepare(
        "INSERT INTO hits (bucket, address, slot, count) VALUES (?1, ?2, ?3, 1)"
        " ON CONFLICT DO UPDATE SET count = count + 1 RETURNING count");
    const std::int64_t slot = window > 0 ? now - now % window : now;
    if (!hit.bind(1, bucket).bind(2, address).bind(3, slot).next()) return std::nullopt;
    const int count = static_cast<int>(hit.int64(0));
    hit.run();
    if (!tx.commit()) return std::nullopt;
    return count;
}

}  // namespace tarvenza::server
