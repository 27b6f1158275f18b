/*
 * Keeps the accounts and everything tied to them in one SQLite file. The methods that other
 * classes call take the mutex, prepare a cached statement, bind, step and read; writes that belong
 * together share a transaction, which an early return rolls back. Helpers such as
 * relation_unlocked, insert_items, rows and row_of take no lock, because their callers already
 * hold it. A method that stops on a row resets the statement or steps it to its end before
 * returning, so no read or write stays open on the shared connection.
 */
#include "server/sqlite_store.h"

#include <cstdio>

namespace tarvenza::server {

namespace {

// Each step brings a database from the version before it to its own.
constexpr const char* FIRST_SCHEMA = R"sql(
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
CREATE TABLE friend_codes (
    player_id TEXT PRIMARY KEY REFERENCES accounts(player_id) ON DELETE CASCADE,
    code TEXT NOT NULL UNIQUE
);
CREATE TABLE friends (
    from_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    to_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    accepted INTEGER NOT NULL,
    at INTEGER NOT NULL,
    PRIMARY KEY (from_id, to_id)
);
CREATE INDEX friends_to ON friends(to_id);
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

// The one-time form tickets of the browser pages, and best runs checked by driving their pedals
// again.
constexpr const char* SECOND_SCHEMA = R"sql(
CREATE TABLE tickets (
    digest TEXT PRIMARY KEY,
    purpose TEXT NOT NULL,
    payload TEXT NOT NULL,
    expires INTEGER NOT NULL
);
CREATE INDEX tickets_expires ON tickets(expires);
ALTER TABLE scores ADD COLUMN verified INTEGER NOT NULL DEFAULT 0;
PRAGMA user_version = 2;
)sql";

// The index is the version a step starts from: a new file has user_version 0 and runs both, a file
// at version 1 runs only MIGRATIONS[1]. Later changes go in as a new step at the end, since a
// database past an old step does not run it again.
constexpr const char* MIGRATIONS[] = {FIRST_SCHEMA, SECOND_SCHEMA};
// Adding a step without raising SCHEMA_VERSION, or the reverse, stops the build here.
static_assert(std::size(MIGRATIONS) == SqliteStore::SCHEMA_VERSION);

// Hit counters older than this are of no window any more.
constexpr std::int64_t HIT_KEEP_SECONDS = 2 * 86400;

// read_account reads these columns by position, so their order is fixed by it. An account without
// an e-mail holds NULL there, which comes out as an empty string.
constexpr const char* ACCOUNT_COLUMNS =
    "SELECT player_id, name, COALESCE(email, ''), country, password_hash, livery FROM accounts ";

// A board's players: of a country (?2) or the world (NULL), and among the friends of a
// player (?4) and that player, or everybody (NULL).
#define IN_SCOPE                                                                   \
    " (?2 IS NULL OR a.country = ?2) AND (?4 IS NULL OR a.player_id IN (SELECT ?4" \
    " UNION SELECT to_id FROM friends WHERE from_id = ?4 AND accepted = 1"         \
    " UNION SELECT from_id FROM friends WHERE to_id = ?4 AND accepted = 1))"

// The ranked rows of one map's board: ?1 the map.
#define MAP_RANKED                                                                  \
    "WITH ranked AS (SELECT s.player_id, a.name, a.country, 0 AS stars, s.dist,"    \
    " s.verified, ROW_NUMBER() OVER (ORDER BY s.dist DESC, s.at, s.player_id) AS r" \
    " FROM scores s JOIN accounts a ON a.player_id = s.player_id"                   \
    " WHERE s.map = ?1 AND" IN_SCOPE ") "

// The overall board: stars of every map (a map's thresholds, or 500, 1500 and 3000 metres),
// then the distances summed; verified when every best run of the player is. ?1 is unused.
#define OVERALL_RANKED                                                                   \
    "WITH totals AS (SELECT s.player_id, SUM((s.dist >= COALESCE(t.first, 500))"         \
    " + (s.dist >= COALESCE(t.second, 1500)) + (s.dist >= COALESCE(t.third, 3000)))"     \
    " AS stars, SUM(s.dist) AS dist, MIN(s.verified) AS verified"                        \
    " FROM scores s LEFT JOIN star_thresholds t ON t.map = s.map GROUP BY s.player_id)," \
    " ranked AS (SELECT t.player_id, a.name, a.country, t.stars, t.dist, t.verified,"    \
    " ROW_NUMBER() OVER (ORDER BY t.stars DESC, t.dist DESC, t.player_id) AS r"          \
    " FROM totals t JOIN accounts a ON a.player_id = t.player_id"                        \
    " WHERE ?1 IS ?1 AND" IN_SCOPE ") "

// read_row picks these columns by number, so a column added in the middle would shift its indexes.
#define RANKED_ROWS "SELECT player_id, name, country, stars, dist, r, verified FROM ranked "

}  // namespace

// The first text lists the top of a scope, the second finds one player in it. Both rank the whole
// scope before they filter, so a player in 40th place gets r = 40 from the second even when a
// limit of 10 keeps them off the list. ?3 is the limit in the first and the player in the second.
const SqliteStore::BoardQueries SqliteStore::MAP_QUERIES = {
    MAP_RANKED RANKED_ROWS "ORDER BY r LIMIT ?3", MAP_RANKED RANKED_ROWS "WHERE player_id = ?3"};
// On a map without thresholds of its own, a best of 1600 metres earns 1 + 1 + 0 = 2 stars. Add a
// second such map with 400 metres and the player stands at 2 stars and 2000 metres. One unchecked
// run makes the minimum of verified 0, and so the whole row unverified.
const SqliteStore::BoardQueries SqliteStore::OVERALL_QUERIES = {
    OVERALL_RANKED RANKED_ROWS "ORDER BY r LIMIT ?3",
    OVERALL_RANKED RANKED_ROWS "WHERE player_id = ?3"};

namespace {

// The board queries take NULL as "no restriction". An empty string bound as text would instead be
// compared with the column and shut out the players of every real country.
void bind_text_or_null(SqliteDb::Statement& query, int index, std::string_view text) {
    if (text.empty())
        query.bind_null(index);
    else
        query.bind(index, text);
}

// Reads the row the statement stands on, so next() must have returned true just before. The column
// numbers are those of RANKED_ROWS.
BoardRow read_row(const SqliteDb::Statement& query) {
    return {.rank = static_cast<int>(query.int64(5)),
            .player_id = query.text(0),
            .name = query.text(1),
            .country = query.text(2),
            .stars = static_cast<int>(query.int64(3)),
            .dist = query.real(4),
            .verified = query.int64(6) != 0};
}

}  // namespace

// Hands out a store only once the file's schema is at SCHEMA_VERSION; the other methods rely on
// that and do not check it again.
std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    auto db = SqliteDb::open(file);
    if (!db) return nullptr;
    std::unique_ptr<SqliteStore> store(new SqliteStore(std::move(db)));
    if (!store->migrate()) return nullptr;
    return store;
}

// The transaction takes the write lock before the version is read. When two processes start on the
// same new file, the second waits, then finds the finished schema instead of creating the tables
// twice. The version number is part of the transaction too, so a failing step leaves the database
// at the version it had.
bool SqliteStore::migrate() {
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return false;
    auto& version = db_->prepare("PRAGMA user_version");
    const int found = version.next() ? static_cast<int>(version.int64(0)) : -1;
    version.reset();
    if (found == SCHEMA_VERSION) return true;
    // A database written by a newer service is refused, because this code cannot know what its
    // tables mean by now. -1 stands for a version that could not be read.
    if (found < 0 || found > SCHEMA_VERSION) {
        std::printf("SERVER the database has schema %d, this service knows %d\n", found,
                    SCHEMA_VERSION);
        return false;
    }
    for (int step = found; step < SCHEMA_VERSION; ++step)
        if (!db_->exec(MIGRATIONS[step])) return false;
    return tx.commit();
}

// Expects a bound statement whose columns are ACCOUNT_COLUMNS. Nothing is returned both when no
// account matches and when the read fails.
std::optional<Account> SqliteStore::read_account(SqliteDb::Statement& query) {
    if (!query.next()) return std::nullopt;
    Account account{.player_id = query.text(0),
                    .name = query.text(1),
                    .email = query.text(2),
                    .country = query.text(3),
                    .password_hash = query.text(4)};
    // With the last argument false a parse error gives a discarded value instead of an exception.
    // That is not an object, so the account keeps its initial livery.
    Json livery = Json::parse(query.text(5), nullptr, false);
    if (livery.is_object()) account.livery = std::move(livery);
    query.reset();
    return account;
}

// Creates the account with its first items and best runs, all or nothing. The write lock is held
// from the start, so nobody can take the name between the check and the insert. The check comes
// first because a broken constraint would not tell which value clashed; when several do, the
// e-mail is reported before the name, and the name before the id.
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

    // NULLIF stores a missing e-mail as NULL. UNIQUE lets many NULLs stand side by side, whereas a
    // second empty string would be refused as a duplicate.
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
    // The same map may come twice in fresh.bests: 900 and then 700 metres leave 900, whichever
    // comes first.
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
    // Static because prepare caches by address: a string built anew on each call could sit at
    // another address, or at one already cached for a different text.
    static const std::string sql = std::string(ACCOUNT_COLUMNS) + "WHERE player_id = ?1";
    auto& query = db_->prepare(sql.c_str());
    query.bind(1, player_id);
    return read_account(query);
}

// Upper and lower case of ASCII letters count as equal here, as the NOCASE columns ask. The order
// puts a match by e-mail (1) before one by name alone (0, or NULL for an account without an
// e-mail).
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

// Leaves the check for a taken name to the UNIQUE constraint, so a single statement is enough. An
// id that matches no account changes nothing and still gives Done.
Outcome SqliteStore::rename(std::string_view player_id, std::string_view name) {
    std::lock_guard lock(mutex_);
    auto& update = db_->prepare("UPDATE accounts SET name = ?2 WHERE player_id = ?1");
    if (update.bind(1, player_id).bind(2, name).run()) return Outcome::Done;
    return db_->unique_violated() ? Outcome::NameTaken : Outcome::Failed;
}

// True says that the statement ran, not that an account was found; the same holds for set_livery.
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

// Changing the password ends every session of the player, including the one that asked for it.
// Both happen in one transaction, so a new password cannot be stored while old sessions live on.
bool SqliteStore::set_password(std::string_view player_id, std::string_view password_hash) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    auto& update = db_->prepare("UPDATE accounts SET password_hash = ?2 WHERE player_id = ?1");
    if (!tx.started() || !update.bind(1, player_id).bind(2, password_hash).run()) return false;
    auto& sessions = db_->prepare("DELETE FROM sessions WHERE player_id = ?1");
    return sessions.bind(1, player_id).run() && tx.commit();
}

// The cascades depend on the foreign_keys setting that SqliteDb::open switches on for its
// connection; by default SQLite does not enforce them. The transaction keeps the daily results if
// removing the account fails.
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

// The foreign key refuses a session for an id without an account, and the primary key a digest
// stored before; both come back as false.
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
    // A link ends at its expiry second: with expires 1000 it still works at 999 and no longer at
    // 1000. A late link is deleted as well, but the caller gets nothing.
    const bool live = take.int64(1) > now;
    // Stepping to the end completes the statement, and with it the delete, as no transaction is
    // open around it.
    take.run();
    return live ? std::optional(player) : std::nullopt;
}

// Stores a ticket after clearing out those that have expired, which keeps the table small and
// needs no separate clean-up.
bool SqliteStore::put_ticket(const Ticket& ticket, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return false;
    auto& prune = db_->prepare("DELETE FROM tickets WHERE expires <= ?1");
    if (!prune.bind(1, now).run()) return false;
    auto& insert = db_->prepare(
        "INSERT INTO tickets (digest, purpose, payload, expires) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT DO NOTHING");
    if (!insert.bind(1, ticket.digest)
             .bind(2, ticket.purpose)
             .bind(3, ticket.payload)
             .bind(4, ticket.expires)
             .run())
        return false;
    // A digest already present is skipped without an error, so only the number of changed rows
    // shows it. In that case the method returns false and the rollback brings the pruned tickets
    // back too.
    return db_->changes() == 1 && tx.commit();
}

// Looks at a ticket without using it up; take_ticket does that. The purpose has to match, so a
// ticket made for one form does not open another.
std::optional<std::string> SqliteStore::ticket(std::string_view digest, std::string_view purpose,
                                               std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare(
        "SELECT payload FROM tickets WHERE digest = ?1 AND purpose = ?2 AND expires > ?3");
    if (!query.bind(1, digest).bind(2, purpose).bind(3, now).next()) return std::nullopt;
    std::string payload = query.text(0);
    query.reset();
    return payload;
}

// Unlike take_reset, the expiry is part of the condition: a ticket that is late or has another
// purpose stays in the table, and put_ticket prunes it once it has expired.
std::optional<std::string> SqliteStore::take_ticket(std::string_view digest,
                                                    std::string_view purpose, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Deleting and reading in one statement: two processes cannot both use one ticket.
    auto& take = db_->prepare(
        "DELETE FROM tickets WHERE digest = ?1 AND purpose = ?2 AND expires > ?3"
        " RETURNING payload");
    if (!take.bind(1, digest).bind(2, purpose).bind(3, now).next()) return std::nullopt;
    std::string payload = take.text(0);
    take.run();
    return payload;
}

std::optional<std::vector<std::string>> SqliteStore::items(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT item FROM items WHERE player_id = ?1 ORDER BY item");
    query.bind(1, player_id);
    std::vector<std::string> out;
    while (query.next()) out.push_back(query.text(0));
    // A failed read must not look like an empty list, which means that the player owns nothing.
    if (query.failed()) return std::nullopt;
    return out;
}

// The caller holds the lock and an open transaction. Items already owned are skipped without an
// error. When one insert fails, those before it are in place until the caller's transaction rolls
// them back.
bool SqliteStore::insert_items(std::string_view player_id, std::span<const std::string> items) {
    auto& insert =
        db_->prepare("INSERT INTO items (player_id, item) VALUES (?1, ?2) ON CONFLICT DO NOTHING");
    for (const std::string& item : items) {
        // A statement that has run takes new values only after a reset, so each round begins with
        // one.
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

// With 900 metres stored, a run of 900 or less changes nothing and keeps the date and the verified
// mark, while 950 replaces all three values. True is returned either way, as it only says that the
// statement ran.
bool SqliteStore::keep_best_score(std::string_view player_id, const MapBest& run,
                                  std::int64_t now) {
    std::lock_guard lock(mutex_);
    // One statement: a better run posted at the same moment by another process cannot be
    // overwritten by a worse one. A new best is unchecked until its own pedals are driven.
    auto& upsert = db_->prepare(
        "INSERT INTO scores (player_id, map, dist, at) VALUES (?1, ?2, ?3, ?4)"
        " ON CONFLICT DO UPDATE SET dist = excluded.dist, at = excluded.at, verified = 0"
        " WHERE excluded.dist > scores.dist");
    return upsert.bind(1, player_id).bind(2, run.map).bind(3, run.dist).bind(4, now).run();
}

// The check of a tape can end after the player has set a better run. If 900 metres were checked
// and 950 are stored by then, no row matches and false is returned, so the new best does not
// inherit the mark. Distances are compared exactly: run.dist must be the very value that was
// stored.
bool SqliteStore::mark_verified(std::string_view player_id, const MapBest& run) {
    std::lock_guard lock(mutex_);
    auto& update = db_->prepare(
        "UPDATE scores SET verified = 1 WHERE player_id = ?1 AND map = ?2 AND dist = ?3");
    return update.bind(1, player_id).bind(2, run.map).bind(3, run.dist).run() && db_->changes() > 0;
}

std::vector<MapBest> SqliteStore::bests(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT map, dist FROM scores WHERE player_id = ?1 ORDER BY map");
    query.bind(1, player_id);
    std::vector<MapBest> out;
    while (query.next()) out.push_back({query.text(0), query.real(1)});
    return out;
}

// Ranks a distance as if it were the player's best, stored or not; the player's own row is left
// out so that it cannot stand ahead of itself. With other players at 1200, 1000, 1000 and 800
// metres, a run of 1000 has three ahead and places 4th.
std::optional<Standing> SqliteStore::placing(std::string_view map, std::string_view country,
                                             std::string_view player_id, double dist) {
    std::lock_guard lock(mutex_);
    // Equal distances reached earlier stay ahead of this run.
    auto& ahead = db_->prepare(
        "SELECT COUNT(*) + 1 FROM scores s JOIN accounts a ON a.player_id = s.player_id"
        " WHERE s.map = ?1 AND (?2 IS NULL OR a.country = ?2) AND s.player_id <> ?3"
        " AND s.dist >= ?4");
    // One statement serves both ranks. The reset at the start clears the bindings, so all four
    // parameters are bound again on each call.
    const auto rank = [&](std::string_view in_country) -> std::optional<int> {
        ahead.reset();
        ahead.bind(1, map).bind(3, player_id).bind(4, dist);
        bind_text_or_null(ahead, 2, in_country);
        if (!ahead.next()) return std::nullopt;
        const int r = static_cast<int>(ahead.int64(0));
        ahead.reset();
        return r;
    };
    // An empty country lifts the restriction and gives the world rank; a player without a country
    // therefore gets the same number twice.
    const auto world = rank("");
    const auto local = rank(country);
    if (!world || !local) return std::nullopt;
    return Standing{.world_rank = *world, .country_rank = *local, .dist = dist};
}

// Fills parameters 1, 2 and 4, which mean the same in all board texts. ?3 is left to rows and
// row_of, which use it for different things.
void SqliteStore::bind_scope(SqliteDb::Statement& query, std::string_view key,
                             const BoardScope& scope) {
    query.bind(1, key);
    bind_text_or_null(query, 2, scope.country);
    bind_text_or_null(query, 4, scope.circle);
}

// sql must be one of the texts in BoardQueries, as the parameters and columns are taken by their
// numbers. The caller holds the lock and the snapshot.
std::optional<std::vector<BoardRow>> SqliteStore::rows(const char* sql, std::string_view key,
                                                       const BoardScope& scope, int limit) {
    auto& query = db_->prepare(sql);
    bind_scope(query, key, scope);
    query.bind(3, limit);
    std::vector<BoardRow> out;
    while (query.next()) out.push_back(read_row(query));
    if (query.failed()) return std::nullopt;
    return out;
}

// Gives nothing when the player has no row in this scope, for example no run on the map, and also
// when the read fails.
std::optional<BoardRow> SqliteStore::row_of(const char* sql, std::string_view key,
                                            const BoardScope& scope, std::string_view player_id) {
    auto& query = db_->prepare(sql);
    bind_scope(query, key, scope);
    query.bind(3, player_id);
    if (!query.next()) return std::nullopt;
    const BoardRow row = read_row(query);
    // The row has been copied out by now; after the reset its columns can no longer be read.
    query.reset();
    return row;
}

// The two callbacks give the shared board building this store's queries. They neither lock nor
// open a transaction, since both are held here for as long as build_board runs.
std::optional<Board> SqliteStore::ranked_board(const BoardQueries& sql, std::string_view key,
                                               std::string_view country, std::string_view player_id,
                                               int limit) {
    std::lock_guard lock(mutex_);
    // One snapshot for the lists and the player's ranks.
    SqliteDb::Transaction tx(*db_, SqliteDb::Transaction::Kind::Read);
    if (!tx.started()) return std::nullopt;
    auto board = build_board(
        [&](const BoardScope& scope) { return rows(sql.rows, key, scope, limit); },
        [&](const BoardScope& scope) { return row_of(sql.row_of, key, scope, player_id); }, country,
        player_id);
    // Nothing was written, so the commit merely ends the snapshot; without a board the
    // destructor's rollback does the same.
    if (board) tx.commit();
    return board;
}

std::optional<FriendsBoard> SqliteStore::friends_board(std::string_view player_id,
                                                       std::string_view map, int limit) {
    // An empty map asks for the overall board; its text ignores the key, so the empty map can be
    // passed on as it is.
    const BoardQueries& sql = map.empty() ? OVERALL_QUERIES : MAP_QUERIES;
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_, SqliteDb::Transaction::Kind::Read);
    if (!tx.started()) return std::nullopt;
    auto board = build_friends_board(
        [&](const BoardScope& scope) { return rows(sql.rows, map, scope, limit); },
        [&](const BoardScope& scope) { return row_of(sql.row_of, map, scope, player_id); },
        player_id);
    if (board) tx.commit();
    return board;
}

std::optional<Board> SqliteStore::board(std::string_view map, std::string_view country,
                                        std::string_view player_id, int limit) {
    return ranked_board(MAP_QUERIES, map, country, player_id, limit);
}

std::optional<Board> SqliteStore::overall_board(std::string_view country,
                                                std::string_view player_id, int limit) {
    return ranked_board(OVERALL_QUERIES, "", country, player_id, limit);
}

// Replaces the whole table, so a map taken out of the settings goes back to the default distances.
// In one transaction no other process ranks by a half-filled table, and a failure keeps the old
// thresholds. When a map is listed twice, the later entry wins.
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

std::optional<std::string> SqliteStore::friend_code(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT code FROM friend_codes WHERE player_id = ?1");
    if (!query.bind(1, player_id).next()) return std::nullopt;
    std::string code = query.text(0);
    query.reset();
    return code;
}

// IdTaken covers two clashes: the code belongs to somebody else, or this player already has one.
// friend_code tells which it was.
Outcome SqliteStore::add_friend_code(std::string_view player_id, std::string_view code) {
    std::lock_guard lock(mutex_);
    auto& insert = db_->prepare("INSERT INTO friend_codes (player_id, code) VALUES (?1, ?2)");
    if (insert.bind(1, player_id).bind(2, code).run()) return Outcome::Done;
    return db_->unique_violated() ? Outcome::IdTaken : Outcome::Failed;
}

std::optional<std::string> SqliteStore::player_by_code(std::string_view code) {
    std::lock_guard lock(mutex_);
    auto& query = db_->prepare("SELECT player_id FROM friend_codes WHERE code = ?1");
    if (!query.bind(1, code).next()) return std::nullopt;
    std::string player = query.text(0);
    query.reset();
    return player;
}

// A pair is kept as one row, in the direction of the request. A row from A to B that is not
// accepted reads as Sent for A and Received for B; once accepted it is Friend for both. The
// primary key alone would allow a second row the other way round, so request_friend checks the
// relation under the write lock before it inserts. The caller holds the lock.
Relation SqliteStore::relation_unlocked(std::string_view player_id, std::string_view other) {
    auto& query = db_->prepare(
        "SELECT from_id = ?1, accepted FROM friends"
        " WHERE (from_id = ?1 AND to_id = ?2) OR (from_id = ?2 AND to_id = ?1)");
    if (!query.bind(1, player_id).bind(2, other).next()) return Relation::None;
    const Relation found = query.int64(1) != 0   ? Relation::Friend
                           : query.int64(0) != 0 ? Relation::Sent
                                                 : Relation::Received;
    query.reset();
    return found;
}

Relation SqliteStore::relation(std::string_view player_id, std::string_view other) {
    std::lock_guard lock(mutex_);
    return relation_unlocked(player_id, other);
}

// Counts friends in either direction and, when links is set, the player's own open requests as
// well. With 3 friends, 2 requests sent and 4 received the result is 5 with links and 3 without;
// requests received do not count, so others cannot fill up a player's limit.
int SqliteStore::count_links(std::string_view player_id, bool links) {
    auto& query = db_->prepare(
        "SELECT COUNT(*) FROM friends WHERE (accepted = 1 AND (from_id = ?1 OR to_id = ?1))"
        " OR (?2 AND accepted = 0 AND from_id = ?1)");
    const int count = query.bind(1, player_id).bind(2, links ? 1 : 0).next()
                          ? static_cast<int>(query.int64(0))
                          : 0;
    query.reset();
    return count;
}

// Asks for a friendship, or accepts one when the other player has already asked. The inner block
// ends the transaction and frees the mutex before respond_friend, which takes both itself. Should
// the request vanish in between, respond_friend looks at the relation again and answers NotFound.
FriendOutcome SqliteStore::request_friend(std::string_view player_id, std::string_view other,
                                          int limit, std::int64_t now) {
    {
        std::lock_guard lock(mutex_);
        SqliteDb::Transaction tx(*db_);
        if (!tx.started()) return FriendOutcome::Failed;
        switch (relation_unlocked(player_id, other)) {
            case Relation::Friend:
                return FriendOutcome::Friend;
            // Asking twice is harmless: the open request stands and no second row is added.
            case Relation::Sent:
                return FriendOutcome::Sent;
            case Relation::Received:
                break;
            case Relation::None: {
                // Open requests use up the limit too. With a limit of 50, a player with 48 friends
                // and 2 unanswered requests cannot send another.
                if (count_links(player_id, true) >= limit) return FriendOutcome::Limit;
                auto& insert = db_->prepare(
                    "INSERT INTO friends (from_id, to_id, accepted, at) VALUES (?1, ?2, 0, ?3)");
                if (!insert.bind(1, player_id).bind(2, other).bind(3, now).run() || !tx.commit())
                    return FriendOutcome::Failed;
                return FriendOutcome::Sent;
            }
        }
    }
    // Asking a player who asked first answers that request.
    return respond_friend(player_id, other, true, limit);
}

// Only a request the other player sent can be answered; one's own request or an existing
// friendship gives NotFound.
FriendOutcome SqliteStore::respond_friend(std::string_view player_id, std::string_view other,
                                          bool accept, int limit) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return FriendOutcome::Failed;
    if (relation_unlocked(player_id, other) != Relation::Received) return FriendOutcome::NotFound;
    // Accepting adds a friend on both sides, so neither may be full. Open requests are left out
    // here, otherwise a player who has sent many could not accept any. Declining is possible at
    // the limit as well.
    if (accept && (count_links(player_id, false) >= limit || count_links(other, false) >= limit))
        return FriendOutcome::Limit;
    // The answering player is the receiver, hence ?1 as to_id. Declining deletes the row, so the
    // other player may ask again.
    auto& answer =
        db_->prepare(accept ? "UPDATE friends SET accepted = 1 WHERE from_id = ?2 AND to_id = ?1"
                            : "DELETE FROM friends WHERE from_id = ?2 AND to_id = ?1");
    if (!answer.bind(1, player_id).bind(2, other).run() || !tx.commit())
        return FriendOutcome::Failed;
    return accept ? FriendOutcome::Friend : FriendOutcome::Declined;
}

// Ends a friendship whoever asked for it, and withdraws a request the player sent. A request
// received but not accepted stays, as only the first half of the condition leaves accepted out;
// respond_friend declines that one.
bool SqliteStore::remove_friend(std::string_view player_id, std::string_view other) {
    std::lock_guard lock(mutex_);
    auto& remove = db_->prepare(
        "DELETE FROM friends WHERE (from_id = ?1 AND to_id = ?2)"
        " OR (from_id = ?2 AND to_id = ?1 AND accepted = 1)");
    return remove.bind(1, player_id).bind(2, other).run();
}

// Turns the numbers of the CASE in FRIEND_COLUMNS back into a Relation: 1 friend, 2 sent, 3
// received, 0 no link. The two lists have to change together.
std::optional<std::vector<FriendRow>> SqliteStore::read_friend_rows(SqliteDb::Statement& query) {
    std::vector<FriendRow> out;
    while (query.next()) {
        const std::int64_t relation = query.int64(4);
        out.push_back({.player_id = query.text(0),
                       .name = query.text(1),
                       .country = query.text(2),
                       .best = query.real(3),
                       .relation = relation == 1   ? Relation::Friend
                                   : relation == 2 ? Relation::Sent
                                   : relation == 3 ? Relation::Received
                                                   : Relation::None});
    }
    if (query.failed()) return std::nullopt;
    return out;
}

// The columns of a friend row; ?1 is the player the relation is seen from.
#define FRIEND_COLUMNS                                                                        \
    "SELECT a.player_id, a.name, a.country,"                                                  \
    " COALESCE((SELECT MAX(dist) FROM scores WHERE player_id = a.player_id), 0),"             \
    " COALESCE((SELECT CASE WHEN f.accepted = 1 THEN 1 WHEN f.from_id = ?1 THEN 2 ELSE 3 END" \
    " FROM friends f WHERE (f.from_id = ?1 AND f.to_id = a.player_id)"                        \
    " OR (f.from_id = a.player_id AND f.to_id = ?1)), 0) AS relation FROM accounts a "

std::optional<std::vector<FriendRow>> SqliteStore::friend_rows(std::string_view player_id,
                                                               Relation which) {
    std::lock_guard lock(mutex_);
    auto& query =
        db_->prepare(FRIEND_COLUMNS "WHERE a.player_id <> ?1 AND relation = ?2 ORDER BY a.name");
    // These are the same numbers as in the CASE above. which should be Friend, Sent or Received,
    // since any other value is taken for 3.
    const int code = which == Relation::Friend ? 1 : which == Relation::Sent ? 2 : 3;
    query.bind(1, player_id).bind(2, code);
    return read_friend_rows(query);
}

// Finds players whose name contains the text, with ASCII letters matched in either case. Shorter
// names come first, so an exact match leads the list and is not cut off by the limit. Players
// without any link are included, with relation 0.
std::optional<std::vector<FriendRow>> SqliteStore::search_players(std::string_view player_id,
                                                                  std::string_view text,
                                                                  int limit) {
    std::lock_guard lock(mutex_);
    // instr, not LIKE: the text is matched as it is, "%" and "_" included.
    auto& query = db_->prepare(FRIEND_COLUMNS
                               "WHERE a.player_id <> ?1 AND instr(lower(a.name), lower(?2)) > 0"
                               " ORDER BY length(a.name), a.name LIMIT ?3");
    query.bind(1, player_id).bind(2, text).bind(3, limit);
    return read_friend_rows(query);
}

// A time of 0 means no finish. From 5000 metres without a finish, a run of 5000 in 62.5 takes the
// place, then one in 60; a later 5000 without a finish changes nothing. The name and the car
// change only together with the result. A run that does not win also returns true.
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
    // The order follows the rule of keep_best_daily. "time = 0" is 0 for a finish and 1 for none,
    // so at equal distance the times 60, 62.5 and 0 are listed in just that order. The earlier
    // result goes first when the times are equal too.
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

// Counts a request in a window that begins at a multiple of its length, and returns the count with
// this request included. The insert starts at 1 and later requests of the same window raise that
// row, so no read is needed beforehand.
std::optional<int> SqliteStore::count_hit(std::string_view bucket, std::string_view address,
                                          std::int64_t window, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteDb::Transaction tx(*db_);
    if (!tx.started()) return std::nullopt;
    auto& prune = db_->prepare("DELETE FROM hits WHERE slot < ?1");
    // A slot is the start of its window, so a window must be shorter than HIT_KEEP_SECONDS or its
    // counter would be deleted while still in use. The longest in RateLimits is 86400 seconds,
    // half of that.
    if (!prune.bind(1, now - HIT_KEEP_SECONDS).run()) return std::nullopt;
    auto& hit = db_->prepare(
        "INSERT INTO hits (bucket, address, slot, count) VALUES (?1, ?2, ?3, 1)"
        " ON CONFLICT DO UPDATE SET count = count + 1 RETURNING count");
    // With a window of 600 and now at 1234567 the remainder is 367 and the slot 1234200, shared by
    // all requests up to 1234799. Without a positive window there is nothing to divide by, and
    // each second is its own slot.
    const std::int64_t slot = window > 0 ? now - now % window : now;
    if (!hit.bind(1, bucket).bind(2, address).bind(3, slot).next()) return std::nullopt;
    const int count = static_cast<int>(hit.int64(0));
    // SQLite refuses to commit while a writing statement is unfinished, so the insert is stepped
    // to its end first.
    hit.run();
    if (!tx.commit()) return std::nullopt;
    return count;
}

}  // namespace tarvenza::server
