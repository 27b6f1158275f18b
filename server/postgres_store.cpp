/*
 * Keeps accounts, sessions, tickets, scores, friends, daily results and hit counters in
 * PostgreSQL. Public methods lock mutex_ because the threads share one connection; helpers such as
 * rows, insert_items and relation_unlocked take no lock and expect the caller to hold it. Work of
 * several statements runs in a Transaction that rolls back on an early return, while single
 * statements rely on their own atomicity against other processes. Boards are not stored: their
 * ranks are computed by the query each time. open hands out a store only after migrate has made or
 * recognised the schema.
 */
#include "server/postgres_store.h"

#include <cstdio>

namespace tarvenza::server {

namespace {

using Params = std::vector<PgDb::Param>;

// Names and e-mails are unique whatever their case, as the SQLite store's NOCASE columns are.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE accounts (
    player_id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    email TEXT,
    country TEXT NOT NULL,
    password_hash TEXT NOT NULL DEFAULT '',
    livery TEXT NOT NULL DEFAULT '{}',
    created_at BIGINT NOT NULL
);
CREATE UNIQUE INDEX accounts_name ON accounts (lower(name));
CREATE UNIQUE INDEX accounts_email ON accounts (lower(email));
CREATE TABLE sessions (
    token_digest TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    created_at BIGINT NOT NULL
);
CREATE INDEX sessions_player ON sessions(player_id);
CREATE TABLE resets (
    token_digest TEXT PRIMARY KEY,
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    expires BIGINT NOT NULL
);
CREATE INDEX resets_player ON resets(player_id);
CREATE TABLE tickets (
    digest TEXT PRIMARY KEY,
    purpose TEXT NOT NULL,
    payload TEXT NOT NULL,
    expires BIGINT NOT NULL
);
CREATE INDEX tickets_expires ON tickets(expires);
CREATE TABLE items (
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    item TEXT NOT NULL,
    PRIMARY KEY (player_id, item)
);
CREATE TABLE scores (
    player_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    map TEXT NOT NULL,
    dist DOUBLE PRECISION NOT NULL,
    at BIGINT NOT NULL,
    verified INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (player_id, map)
);
CREATE INDEX scores_map ON scores(map, dist DESC, at);
CREATE TABLE star_thresholds (
    map TEXT PRIMARY KEY,
    first DOUBLE PRECISION NOT NULL,
    second DOUBLE PRECISION NOT NULL,
    third DOUBLE PRECISION NOT NULL
);
CREATE TABLE friend_codes (
    player_id TEXT PRIMARY KEY REFERENCES accounts(player_id) ON DELETE CASCADE,
    code TEXT NOT NULL UNIQUE
);
CREATE TABLE friends (
    from_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    to_id TEXT NOT NULL REFERENCES accounts(player_id) ON DELETE CASCADE,
    accepted INTEGER NOT NULL,
    at BIGINT NOT NULL,
    PRIMARY KEY (from_id, to_id)
);
CREATE INDEX friends_to ON friends(to_id);
CREATE TABLE daily (
    date TEXT NOT NULL,
    player_id TEXT NOT NULL,
    name TEXT NOT NULL,
    dist DOUBLE PRECISION NOT NULL,
    time DOUBLE PRECISION NOT NULL,
    car TEXT NOT NULL,
    at BIGINT NOT NULL,
    PRIMARY KEY (date, player_id)
);
CREATE INDEX daily_player ON daily(player_id);
CREATE TABLE hits (
    bucket TEXT NOT NULL,
    address TEXT NOT NULL,
    slot BIGINT NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY (bucket, address, slot)
);
CREATE INDEX hits_slot ON hits(slot);
INSERT INTO schema_version (version) VALUES (1);
)sql";

// Hit counters older than this are of no window any more.
constexpr std::int64_t HIT_KEEP_SECONDS = 2 * 86400;

// read_account reads these columns by position, so the order here and there must change together.
// An account without an e-mail reads as "".
#define ACCOUNT_COLUMNS \
    "SELECT player_id, name, COALESCE(email, ''), country, password_hash, livery FROM accounts "

// A board's players: of a country ($2) or the world (NULL), and among the friends of a
// player ($4) and that player, or everybody (NULL).
#define IN_SCOPE                                                                          \
    " ($2::text IS NULL OR a.country = $2::text) AND ($4::text IS NULL OR a.player_id IN" \
    " (SELECT $4::text UNION SELECT to_id FROM friends WHERE from_id = $4::text AND"      \
    " accepted = 1 UNION SELECT from_id FROM friends WHERE to_id = $4::text AND accepted = 1))"

// The ranked rows of one map's board: $1 the map.
#define MAP_RANKED                                                                           \
    "WITH ranked AS (SELECT s.player_id, a.name, a.country, 0 AS stars, s.dist, s.verified," \
    " ROW_NUMBER() OVER (ORDER BY s.dist DESC, s.at, s.player_id COLLATE \"C\") AS r"        \
    " FROM scores s JOIN accounts a ON a.player_id = s.player_id"                            \
    " WHERE s.map = $1::text AND" IN_SCOPE ") "

// The overall board: stars of every map (a map's thresholds, or 500, 1500 and 3000 metres),
// then the distances summed; verified when every best run of the player is. $1 is unused.
#define OVERALL_RANKED                                                                         \
    "WITH totals AS (SELECT s.player_id, SUM((s.dist >= COALESCE(t.first, 500))::int"          \
    " + (s.dist >= COALESCE(t.second, 1500))::int + (s.dist >= COALESCE(t.third, 3000))::int)" \
    " AS stars, SUM(s.dist) AS dist, MIN(s.verified) AS verified"                              \
    " FROM scores s LEFT JOIN star_thresholds t ON t.map = s.map GROUP BY s.player_id),"       \
    " ranked AS (SELECT t.player_id, a.name, a.country, t.stars, t.dist, t.verified,"          \
    " ROW_NUMBER() OVER (ORDER BY t.stars DESC, t.dist DESC, t.player_id COLLATE \"C\") AS r"  \
    " FROM totals t JOIN accounts a ON a.player_id = t.player_id"                              \
    " WHERE ($1::text IS NULL OR TRUE) AND" IN_SCOPE ") "

// read_row depends on this column order. r is computed in the ranked part, before a WHERE or LIMIT
// added after this text takes effect.
#define RANKED_ROWS "SELECT player_id, name, country, stars, dist, r, verified FROM ranked "

// The indexes follow RANKED_ROWS, not the order of the fields: the rank is column 5, after the
// distance.
BoardRow read_row(const PgDb::Result& result, int row) {
    return {.rank = static_cast<int>(result.int64(row, 5)),
            .player_id = result.text(row, 0),
            .name = result.text(row, 1),
            .country = result.text(row, 2),
            .stars = static_cast<int>(result.int64(row, 3)),
            .dist = result.real(row, 4),
            .verified = result.int64(row, 6) != 0};
}

// A failed statement also has no rows, so callers cannot tell an error from nothing found.
std::optional<std::string> single_text(const PgDb::Result& result) {
    if (result.rows() == 0) return std::nullopt;
    return result.text(0, 0);
}

}  // namespace

// Both texts take the map as $1, the country as $2 and the friends' circle as $4; $3 is the row
// limit in the first and the player in the second. The filter on the player comes after the
// ranking, so somebody in place 57 is returned alone but still with r = 57.
const PostgresStore::BoardQueries PostgresStore::MAP_QUERIES = {
    MAP_RANKED RANKED_ROWS "ORDER BY r LIMIT $3::bigint",
    MAP_RANKED RANKED_ROWS "WHERE player_id = $3::text"};
// Takes the same four parameters as the map queries, so the same code can run either. $1 is
// mentioned in the text only to give it a type, which PostgreSQL needs for a parameter it is sent.
// Worked example with the default thresholds: best runs of 1600 and 400 metres give 2 + 0 stars
// and a summed distance of 2000.
const PostgresStore::BoardQueries PostgresStore::OVERALL_QUERIES = {
    OVERALL_RANKED RANKED_ROWS "ORDER BY r LIMIT $3::bigint",
    OVERALL_RANKED RANKED_ROWS "WHERE player_id = $3::text"};

// If migrate refuses, the unique_ptr destroys the half-opened store and closes its connection.
std::unique_ptr<PostgresStore> PostgresStore::open(const std::string& conninfo) {
    auto db = PgDb::open(conninfo);
    if (!db) return nullptr;
    std::unique_ptr<PostgresStore> store(new PostgresStore(std::move(db)));
    if (!store->migrate()) return nullptr;
    return store;
}

// Brings an empty database to the current schema or checks the version of an existing one. The
// steps share one transaction, and PostgreSQL rolls back CREATE TABLE like other changes, so a
// failure halfway leaves no partial schema.
bool PostgresStore::migrate() {
    // The table may be made by two processes at once; the lock makes one wait for the other.
    PgDb::Transaction tx(*db_);
    if (!tx.started() ||
        !db_->run_script("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"))
        return false;
    // MAX over an empty table still returns one row, holding NULL, which text() gives as "". That
    // is how a new database is recognised.
    const auto version = db_->run("SELECT MAX(version) FROM schema_version");
    if (!version.ok()) return false;
    const std::string found = version.text(0, 0);
    // The script ends by inserting its version, so the next start takes the comparison below. That
    // inserted number and SCHEMA_VERSION have to stay equal, or a database made here would be
    // refused on the next open.
    if (found.empty()) return db_->run_script(SCHEMA) && tx.commit();
    // There are no upgrade steps: an older version is refused just as a newer one is.
    if (version.int64(0, 0) != SCHEMA_VERSION) {
        std::printf("SERVER the database has schema %s, this service knows %d\n", found.c_str(),
                    SCHEMA_VERSION);
        return false;
    }
    return tx.commit();
}

// Takes the first row of an ACCOUNT_COLUMNS query; no row, or a failed query, gives nothing.
std::optional<Account> PostgresStore::read_account(const PgDb::Result& result) {
    if (result.rows() == 0) return std::nullopt;
    Account account{.player_id = result.text(0, 0),
                    .name = result.text(0, 1),
                    .email = result.text(0, 2),
                    .country = result.text(0, 3),
                    .password_hash = result.text(0, 4),
                    .livery = Json::parse(result.text(0, 5), nullptr, false)};
    // With exceptions switched off, text that is no JSON parses to a discarded value. That and
    // valid JSON of another kind, such as an array, become an empty object, so callers can count
    // on an object.
    if (!account.livery.is_object()) account.livery = Json::object();
    return account;
}

// Creates the account with its items and best runs, or nothing at all. The write transaction holds
// the advisory lock from the check to the commit, so two calls, even in different processes,
// cannot both find a name free and then insert it.
Outcome PostgresStore::create_account(const NewAccount& fresh) {
    const Account& a = fresh.account;
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    if (!tx.started()) return Outcome::Failed;
    // The three counts come back as one row, so rows() is 1 unless the query failed. A blank
    // e-mail matches nobody, because accounts without one hold NULL, and NULL equals nothing.
    const auto taken = db_->run(
        "SELECT (SELECT COUNT(*) FROM accounts WHERE lower(email) = lower($1)),"
        " (SELECT COUNT(*) FROM accounts WHERE lower(name) = lower($2)),"
        " (SELECT COUNT(*) FROM accounts WHERE player_id = $3)",
        {pg_param(a.email), pg_param(a.name), pg_param(a.player_id)});
    if (taken.rows() != 1) return Outcome::Failed;
    // When several values are taken the e-mail is reported first, then the name, then the id.
    if (taken.int64(0, 0) > 0) return Outcome::EmailTaken;
    if (taken.int64(0, 1) > 0) return Outcome::NameTaken;
    if (taken.int64(0, 2) > 0) return Outcome::IdTaken;

    // NULLIF turns a blank e-mail into NULL. The unique index lets many NULLs stand side by side,
    // while a second '' would break it.
    if (!db_->run("INSERT INTO accounts (player_id, name, email, country, password_hash, livery,"
                  " created_at) VALUES ($1, $2, NULLIF($3, ''), $4, $5, $6, $7::bigint)",
                  {pg_param(a.player_id), pg_param(a.name), pg_param(a.email), pg_param(a.country),
                   pg_param(a.password_hash), pg_param(a.livery.dump()), pg_param(fresh.now)})
             .ok() ||
        !insert_items(a.player_id, fresh.items))
        return Outcome::Failed;
    for (const MapBest& b : fresh.bests) {
        // The list may name a map twice; the longer distance stays. For 1200 and then 900 the row
        // keeps 1200. verified is not set, so the runs start at its default of 0.
        if (!db_->run(
                    "INSERT INTO scores (player_id, map, dist, at)"
                    " VALUES ($1, $2, $3::float8, $4::bigint) ON CONFLICT (player_id, map)"
                    " DO UPDATE SET dist = GREATEST(scores.dist, excluded.dist)",
                    {pg_param(a.player_id), pg_param(b.map), pg_param(b.dist), pg_param(fresh.now)})
                 .ok())
            return Outcome::Failed;
    }
    return tx.commit() ? Outcome::Done : Outcome::Failed;
}

std::optional<Account> PostgresStore::account_by_id(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    return read_account(db_->run(ACCOUNT_COLUMNS "WHERE player_id = $1", {pg_param(player_id)}));
}

// Case is ignored through lower(), the same expression the unique indexes on names and e-mails are
// built on.
std::optional<Account> PostgresStore::account_by_login(std::string_view login) {
    std::lock_guard lock(mutex_);
    // Names hold no "@", so an e-mail and a name never both match different accounts; the
    // e-mail is still preferred should an old row say otherwise.
    return read_account(db_->run(ACCOUNT_COLUMNS
                                 "WHERE lower(email) = lower($1) OR lower(name) = lower($1)"
                                 " ORDER BY lower(email) = lower($1) DESC LIMIT 1",
                                 {pg_param(login)}));
}

// Does not ask first whether the name is free: the unique index decides within the UPDATE, so
// nothing can slip in between. Only the name changes, so a unique violation can only mean the
// name. A player may change just the case of their own name, as a row does not conflict with
// itself.
Outcome PostgresStore::rename(std::string_view player_id, std::string_view name) {
    std::lock_guard lock(mutex_);
    const auto update = db_->run("UPDATE accounts SET name = $2 WHERE player_id = $1",
                                 {pg_param(player_id), pg_param(name)});
    // ok() says that the statement ran, not that a row matched: an unknown player_id gives Done as
    // well.
    if (update.ok()) return Outcome::Done;
    return update.unique_violated() ? Outcome::NameTaken : Outcome::Failed;
}

// True for an unknown player too, since an UPDATE that matches no row succeeds.
bool PostgresStore::set_country(std::string_view player_id, std::string_view country) {
    std::lock_guard lock(mutex_);
    return db_
        ->run("UPDATE accounts SET country = $2 WHERE player_id = $1",
              {pg_param(player_id), pg_param(country)})
        .ok();
}

bool PostgresStore::set_livery(std::string_view player_id, const Json& livery) {
    std::lock_guard lock(mutex_);
    // Stored as JSON text, which read_account parses again.
    return db_
        ->run("UPDATE accounts SET livery = $2 WHERE player_id = $1",
              {pg_param(player_id), pg_param(livery.dump())})
        .ok();
}

// The new hash and the removal of the player's sessions are committed together, so no token issued
// under the old password outlives the change. If either statement fails, the old password and the
// sessions both stay.
bool PostgresStore::set_password(std::string_view player_id, std::string_view password_hash) {
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    return tx.started() &&
           db_->run("UPDATE accounts SET password_hash = $2 WHERE player_id = $1",
                    {pg_param(player_id), pg_param(password_hash)})
               .ok() &&
           db_->run("DELETE FROM sessions WHERE player_id = $1", {pg_param(player_id)}).ok() &&
           tx.commit();
}

// Friend codes and friend links also go by cascade, in whichever direction the link was made. One
// transaction covers both deletes, so daily results are not lost while the account remains.
bool PostgresStore::delete_account(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    // Sessions, reset links, items and scores go with the account (ON DELETE CASCADE); daily
    // results are keyed by the bare id and go here.
    return tx.started() &&
           db_->run("DELETE FROM daily WHERE player_id = $1", {pg_param(player_id)}).ok() &&
           db_->run("DELETE FROM accounts WHERE player_id = $1", {pg_param(player_id)}).ok() &&
           tx.commit();
}

// False also when the digest is already stored or the player does not exist, as the primary key
// and the foreign key refuse the row.
bool PostgresStore::add_session(std::string_view token_digest, std::string_view player_id,
                                std::int64_t now) {
    std::lock_guard lock(mutex_);
    return db_
        ->run(
            "INSERT INTO sessions (token_digest, player_id, created_at)"
            " VALUES ($1, $2, $3::bigint)",
            {pg_param(token_digest), pg_param(player_id), pg_param(now)})
        .ok();
}

// The table holds no expiry: a row lasts until set_password or the removal of the account deletes
// it.
std::optional<std::string> PostgresStore::session_player(std::string_view token_digest) {
    std::lock_guard lock(mutex_);
    return single_text(db_->run("SELECT player_id FROM sessions WHERE token_digest = $1",
                                {pg_param(token_digest)}));
}

// expires is a point in time on the same clock as the now given to take_reset, not a duration.
bool PostgresStore::add_reset(std::string_view token_digest, std::string_view player_id,
                              std::int64_t expires) {
    std::lock_guard lock(mutex_);
    return db_
        ->run(
            "INSERT INTO resets (token_digest, player_id, expires)"
            " VALUES ($1, $2, $3::bigint)",
            {pg_param(token_digest), pg_param(player_id), pg_param(expires)})
        .ok();
}

std::optional<std::string> PostgresStore::take_reset(std::string_view token_digest,
                                                     std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Deleting and reading in one statement: two processes cannot both use one link.
    const auto taken =
        db_->run("DELETE FROM resets WHERE token_digest = $1 RETURNING player_id, expires",
                 {pg_param(token_digest)});
    // The row is gone by now, expired or not. A link whose expires equals now no longer counts:
    // with both at 1000 the answer is nothing.
    if (taken.rows() == 0 || taken.int64(0, 1) <= now) return std::nullopt;
    return taken.text(0, 0);
}

// Clears expired tickets before inserting, which keeps the table small and frees a digest still
// held by an expired row. False when a live ticket already has the digest.
bool PostgresStore::put_ticket(const Ticket& ticket, std::int64_t now) {
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    if (!tx.started() ||
        !db_->run("DELETE FROM tickets WHERE expires <= $1::bigint", {pg_param(now)}).ok())
        return false;
    const auto insert = db_->run(
        "INSERT INTO tickets (digest, purpose, payload, expires) VALUES ($1, $2, $3, $4::bigint)"
        " ON CONFLICT DO NOTHING",
        {pg_param(ticket.digest), pg_param(ticket.purpose), pg_param(ticket.payload),
         pg_param(ticket.expires)});
    // A digest in use makes the INSERT do nothing and change 0 rows. The transaction then rolls
    // back, and the clearing above is undone with it.
    return insert.changed() == 1 && tx.commit();
}

// Reads without using the ticket up. The purpose has to match as well, so a ticket made for one
// purpose is not found under another.
std::optional<std::string> PostgresStore::ticket(std::string_view digest, std::string_view purpose,
                                                 std::int64_t now) {
    std::lock_guard lock(mutex_);
    return single_text(db_->run(
        "SELECT payload FROM tickets WHERE digest = $1 AND purpose = $2 AND expires > $3::bigint",
        {pg_param(digest), pg_param(purpose), pg_param(now)}));
}

std::optional<std::string> PostgresStore::take_ticket(std::string_view digest,
                                                      std::string_view purpose, std::int64_t now) {
    // Unlike take_reset, a ticket that has expired or has another purpose is not deleted by the
    // attempt; expired ones wait for the next put_ticket.
    std::lock_guard lock(mutex_);
    // Deleting and reading in one statement: two processes cannot both use one ticket.
    return single_text(
        db_->run("DELETE FROM tickets WHERE digest = $1 AND purpose = $2 AND expires > $3::bigint"
                 " RETURNING payload",
                 {pg_param(digest), pg_param(purpose), pg_param(now)}));
}

// Nothing means the query failed; a player who owns no items gets an empty list. The "C" collation
// sorts by bytes, so the order does not depend on the locale of the database.
std::optional<std::vector<std::string>> PostgresStore::items(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    const auto result =
        db_->run("SELECT item FROM items WHERE player_id = $1 ORDER BY item COLLATE \"C\"",
                 {pg_param(player_id)});
    if (!result.ok()) return std::nullopt;
    std::vector<std::string> out;
    for (int row = 0; row < result.rows(); ++row) out.push_back(result.text(row, 0));
    return out;
}

// The caller holds the lock and an open transaction. An item the player already has is skipped.
// The first error ends the loop, since PostgreSQL refuses further statements in a transaction once
// one has failed.
bool PostgresStore::insert_items(std::string_view player_id, std::span<const std::string> items) {
    for (const std::string& item : items) {
        if (!db_->run("INSERT INTO items (player_id, item) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                      {pg_param(player_id), pg_param(item)})
                 .ok())
            return false;
    }
    return true;
}

// All of the items are added or none.
bool PostgresStore::add_items(std::string_view player_id, std::span<const std::string> items) {
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    return tx.started() && insert_items(player_id, items) && tx.commit();
}

// With 1200 stored, a run of 1500 replaces it and clears verified, while 1200 or 900 changes
// nothing. The result is true in each of these cases; false means only that the statement failed.
bool PostgresStore::keep_best_score(std::string_view player_id, const MapBest& run,
                                    std::int64_t now) {
    std::lock_guard lock(mutex_);
    // One statement: a better run posted at the same moment by another process cannot be
    // overwritten by a worse one. A new best is unchecked until its own pedals are driven.
    return db_
        ->run(
            "INSERT INTO scores (player_id, map, dist, at)"
            " VALUES ($1, $2, $3::float8, $4::bigint) ON CONFLICT (player_id, map)"
            " DO UPDATE SET dist = excluded.dist, at = excluded.at, verified = 0"
            " WHERE excluded.dist > scores.dist",
            {pg_param(player_id), pg_param(run.map), pg_param(run.dist), pg_param(now)})
        .ok();
}

// The distance must equal the stored best exactly. If 1200 was being checked while the player
// posted 1500, nothing matches, the result is false, and the new best does not inherit the verdict
// on the old run.
bool PostgresStore::mark_verified(std::string_view player_id, const MapBest& run) {
    std::lock_guard lock(mutex_);
    const auto update = db_->run(
        "UPDATE scores SET verified = 1 WHERE player_id = $1 AND map = $2 AND dist = $3::float8",
        {pg_param(player_id), pg_param(run.map), pg_param(run.dist)});
    return update.ok() && update.changed() > 0;
}

// A failed query gives an empty list, the same as a player without runs.
std::vector<MapBest> PostgresStore::bests(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    const auto result =
        db_->run("SELECT map, dist FROM scores WHERE player_id = $1 ORDER BY map COLLATE \"C\"",
                 {pg_param(player_id)});
    std::vector<MapBest> out;
    for (int row = 0; row < result.rows(); ++row)
        out.push_back({result.text(row, 0), result.real(row, 1)});
    return out;
}

// Works out where a run of dist would stand in the world and in the country, without storing it.
// The player's own row is left out, so an earlier best does not count against the new run.
std::optional<Standing> PostgresStore::placing(std::string_view map, std::string_view country,
                                               std::string_view player_id, double dist) {
    std::lock_guard lock(mutex_);
    // Equal distances reached earlier stay ahead of this run.
    const auto rank = [&](std::string_view in_country) -> std::optional<int> {
        // Counts the others at the same distance or farther and adds one: with 3000, 2500, 2500
        // and 2000 on the board, a run of 2500 has three ahead and ranks fourth.
        const auto ahead = db_->run(
            "SELECT COUNT(*) + 1 FROM scores s JOIN accounts a ON a.player_id = s.player_id"
            " WHERE s.map = $1 AND ($2::text IS NULL OR a.country = $2::text)"
            " AND s.player_id <> $3 AND s.dist >= $4::float8",
            {pg_param(map), pg_text_or_null(in_country), pg_param(player_id), pg_param(dist)});
        if (ahead.rows() != 1) return std::nullopt;
        return static_cast<int>(ahead.int64(0, 0));
    };
    // An empty country becomes NULL in the query, which switches the country filter off.
    const auto world = rank("");
    const auto local = rank(country);
    if (!world || !local) return std::nullopt;
    return Standing{.world_rank = *world, .country_rank = *local, .dist = dist};
}

// Runs the list query of a BoardQueries; the parameter order has to match its $1 to $4. Needs the
// lock held by the caller.
std::optional<std::vector<BoardRow>> PostgresStore::rows(const char* sql, std::string_view key,
                                                         const BoardScope& scope, int limit) {
    const auto result =
        db_->run(sql, {pg_param(key), pg_text_or_null(scope.country), pg_param(std::int64_t{limit}),
                       pg_text_or_null(scope.circle)});
    if (!result.ok()) return std::nullopt;
    std::vector<BoardRow> out;
    for (int row = 0; row < result.rows(); ++row) out.push_back(read_row(result, row));
    return out;
}

// Shares its parameter positions with rows except that $3 is the player instead of the limit.
std::optional<BoardRow> PostgresStore::row_of(const char* sql, std::string_view key,
                                              const BoardScope& scope, std::string_view player_id) {
    const auto result = db_->run(sql, {pg_param(key), pg_text_or_null(scope.country),
                                       pg_param(player_id), pg_text_or_null(scope.circle)});
    // No row means that the player has no run within this scope; a failed query gives the same
    // answer.
    if (result.rows() == 0) return std::nullopt;
    return read_row(result, 0);
}

// Binds the chosen queries and key into two callbacks, one for a list and one for the player's own
// row, and lets build_board call them with the scopes it needs. The lock and the transaction are
// taken once here, as the callbacks take neither.
std::optional<Board> PostgresStore::ranked_board(const BoardQueries& sql, std::string_view key,
                                                 std::string_view country,
                                                 std::string_view player_id, int limit) {
    std::lock_guard lock(mutex_);
    // One snapshot for the lists and the player's ranks.
    PgDb::Transaction tx(*db_, PgDb::Transaction::Kind::Read);
    if (!tx.started()) return std::nullopt;
    auto board = build_board(
        [&](const BoardScope& scope) { return rows(sql.rows, key, scope, limit); },
        [&](const BoardScope& scope) { return row_of(sql.row_of, key, scope, player_id); }, country,
        player_id);
    // Nothing was written, so a commit and the destructor's rollback leave the same data; either
    // one ends the snapshot.
    if (board) tx.commit();
    return board;
}

std::optional<FriendsBoard> PostgresStore::friends_board(std::string_view player_id,
                                                         std::string_view map, int limit) {
    // An empty map asks for the overall board, whose query then ignores the map passed as its $1.
    const BoardQueries& sql = map.empty() ? OVERALL_QUERIES : MAP_QUERIES;
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_, PgDb::Transaction::Kind::Read);
    if (!tx.started()) return std::nullopt;
    auto board = build_friends_board(
        [&](const BoardScope& scope) { return rows(sql.rows, map, scope, limit); },
        [&](const BoardScope& scope) { return row_of(sql.row_of, map, scope, player_id); },
        player_id);
    if (board) tx.commit();
    return board;
}

std::optional<Board> PostgresStore::board(std::string_view map, std::string_view country,
                                          std::string_view player_id, int limit) {
    return ranked_board(MAP_QUERIES, map, country, player_id, limit);
}

std::optional<Board> PostgresStore::overall_board(std::string_view country,
                                                  std::string_view player_id, int limit) {
    // The empty key only fills $1, which the overall query does not use.
    return ranked_board(OVERALL_QUERIES, "", country, player_id, limit);
}

// Replaces the whole set: a map missing from the new list falls back to the default thresholds of
// the overall board. Stars are computed when a board is read, so the change also applies to runs
// already stored.
bool PostgresStore::set_star_thresholds(std::span<const StarThresholds> maps) {
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    // Deleting and filling in one transaction means that a board read meanwhile sees the old set
    // or the new one, not an empty table.
    if (!tx.started() || !db_->run("DELETE FROM star_thresholds").ok()) return false;
    for (const StarThresholds& t : maps) {
        // If a map is listed twice, its last entry wins.
        if (!db_->run("INSERT INTO star_thresholds (map, first, second, third)"
                      " VALUES ($1, $2::float8, $3::float8, $4::float8) ON CONFLICT (map)"
                      " DO UPDATE SET first = excluded.first, second = excluded.second,"
                      " third = excluded.third",
                      {pg_param(t.map), pg_param(t.first), pg_param(t.second), pg_param(t.third)})
                 .ok())
            return false;
    }
    return tx.commit();
}

std::optional<std::string> PostgresStore::friend_code(std::string_view player_id) {
    std::lock_guard lock(mutex_);
    return single_text(
        db_->run("SELECT code FROM friend_codes WHERE player_id = $1", {pg_param(player_id)}));
}

// Two constraints can refuse the row: the player already has a code, or another player has this
// one. Both come back as IdTaken, so a caller that needs to know which has to ask friend_code.
Outcome PostgresStore::add_friend_code(std::string_view player_id, std::string_view code) {
    std::lock_guard lock(mutex_);
    const auto insert = db_->run("INSERT INTO friend_codes (player_id, code) VALUES ($1, $2)",
                                 {pg_param(player_id), pg_param(code)});
    if (insert.ok()) return Outcome::Done;
    return insert.unique_violated() ? Outcome::IdTaken : Outcome::Failed;
}

std::optional<std::string> PostgresStore::player_by_code(std::string_view code) {
    std::lock_guard lock(mutex_);
    // Compared as it is, so the case of the code matters.
    return single_text(
        db_->run("SELECT player_id FROM friend_codes WHERE code = $1", {pg_param(code)}));
}

// Tells how other stands to player_id, with the lock held by the caller. One row stands for a
// link, whoever asked, so both directions are searched. After A asks B the row is (A, B, 0): seen
// from A it is Sent, seen from B Received, and once accepted both see Friend.
Relation PostgresStore::relation_unlocked(std::string_view player_id, std::string_view other) {
    const auto found = db_->run(
        "SELECT (from_id = $1)::int, accepted FROM friends"
        " WHERE (from_id = $1 AND to_id = $2) OR (from_id = $2 AND to_id = $1)",
        {pg_param(player_id), pg_param(other)});
    // A failed query also reads as None. Inside a transaction that failure makes the later
    // statements fail as well, so nothing is written on the strength of it.
    if (found.rows() == 0) return Relation::None;
    return found.int64(0, 1) != 0   ? Relation::Friend
           : found.int64(0, 0) != 0 ? Relation::Sent
                                    : Relation::Received;
}

Relation PostgresStore::relation(std::string_view player_id, std::string_view other) {
    std::lock_guard lock(mutex_);
    return relation_unlocked(player_id, other);
}

// Counts friends in either direction and, when links is true, also the requests the player sent
// that are still unanswered. Requests received are not counted. With 3 friends, 2 sent and 4
// received the result is 5 with links and 3 without.
int PostgresStore::count_links(std::string_view player_id, bool links) {
    const auto count = db_->run(
        "SELECT COUNT(*) FROM friends WHERE (accepted = 1 AND (from_id = $1 OR to_id = $1))"
        " OR ($2::int = 1 AND accepted = 0 AND from_id = $1)",
        {pg_param(player_id), pg_param(std::int64_t{links ? 1 : 0})});
    // A failed count gives 0, but within the callers' transactions the failure also stops the
    // write that would follow.
    return count.rows() == 1 ? static_cast<int>(count.int64(0, 0)) : 0;
}

// Asking again, or asking a friend, changes nothing and returns the present state. limit covers
// friends and open requests together, so a player cannot go past it by sending many requests.
FriendOutcome PostgresStore::request_friend(std::string_view player_id, std::string_view other,
                                            int limit, std::int64_t now) {
    {
        // The inner block releases the lock and ends the transaction before respond_friend, which
        // takes both for itself, is called.
        std::lock_guard lock(mutex_);
        PgDb::Transaction tx(*db_);
        if (!tx.started()) return FriendOutcome::Failed;
        switch (relation_unlocked(player_id, other)) {
            case Relation::Friend:
                return FriendOutcome::Friend;
            case Relation::Sent:
                return FriendOutcome::Sent;
            case Relation::Received:
                // Leaves the switch for the call after the block. Should the other player withdraw
                // the request in between, respond_friend checks the relation again and returns
                // NotFound.
                break;
            case Relation::None: {
                // At the limit itself the request is refused: with a limit of 50, the fiftieth
                // link is allowed and the next is not.
                if (count_links(player_id, true) >= limit) return FriendOutcome::Limit;
                if (!db_->run("INSERT INTO friends (from_id, to_id, accepted, at)"
                              " VALUES ($1, $2, 0, $3::bigint)",
                              {pg_param(player_id), pg_param(other), pg_param(now)})
                         .ok() ||
                    !tx.commit())
                    return FriendOutcome::Failed;
                return FriendOutcome::Sent;
            }
        }
    }
    // Asking a player who asked first answers that request.
    return respond_friend(player_id, other, true, limit);
}

FriendOutcome PostgresStore::respond_friend(std::string_view player_id, std::string_view other,
                                            bool accept, int limit) {
    std::lock_guard lock(mutex_);
    PgDb::Transaction tx(*db_);
    if (!tx.started()) return FriendOutcome::Failed;
    // Only the player who was asked can answer. The sender sees Sent, and an answered request is
    // Friend or gone, so both give NotFound.
    if (relation_unlocked(player_id, other) != Relation::Received) return FriendOutcome::NotFound;
    // Accepting adds a friend on both sides, so neither may already be at the limit. Open requests
    // are not counted here, and declining is possible at the limit.
    if (accept && (count_links(player_id, false) >= limit || count_links(other, false) >= limit))
        return FriendOutcome::Limit;
    // The request was stored by other, so from_id is $2 and to_id is $1. Declining deletes the
    // row, which leaves either player free to ask again.
    if (!db_->run(accept ? "UPDATE friends SET accepted = 1 WHERE from_id = $2 AND to_id = $1"
                         : "DELETE FROM friends WHERE from_id = $2 AND to_id = $1",
                  {pg_param(player_id), pg_param(other)})
             .ok() ||
        !tx.commit())
        return FriendOutcome::Failed;
    return accept ? FriendOutcome::Friend : FriendOutcome::Declined;
}

// Ends a friendship made in either direction or withdraws the player's own request. A request
// received from other is kept, because the second half of the condition wants accepted = 1;
// respond_friend declines those. True even when there was nothing to remove.
bool PostgresStore::remove_friend(std::string_view player_id, std::string_view other) {
    std::lock_guard lock(mutex_);
    return db_
        ->run(
            "DELETE FROM friends WHERE (from_id = $1 AND to_id = $2)"
            " OR (from_id = $2 AND to_id = $1 AND accepted = 1)",
            {pg_param(player_id), pg_param(other)})
        .ok();
}

// Reads by position the five columns of FRIEND_ROWS. A failed query gives nothing, and no match an
// empty list.
std::optional<std::vector<FriendRow>> PostgresStore::read_friend_rows(const PgDb::Result& result) {
    if (!result.ok()) return std::nullopt;
    std::vector<FriendRow> out;
    for (int row = 0; row < result.rows(); ++row) {
        // The numbers come from the CASE in FRIEND_ROWS: 1 for friends, 2 for a request by $1, 3
        // for one to $1, and 0 where no link exists.
        const std::int64_t relation = result.int64(row, 4);
        out.push_back({.player_id = result.text(row, 0),
                       .name = result.text(row, 1),
                       .country = result.text(row, 2),
                       .best = result.real(row, 3),
                       .relation = relation == 1   ? Relation::Friend
                                   : relation == 2 ? Relation::Sent
                                   : relation == 3 ? Relation::Received
                                                   : Relation::None});
    }
    return out;
}

// The friend rows of every other player; $1 is the player the relation is seen from.
#define FRIEND_ROWS                                                                           \
    "SELECT * FROM (SELECT a.player_id, a.name, a.country,"                                   \
    " COALESCE((SELECT MAX(dist) FROM scores WHERE player_id = a.player_id), 0) AS best,"     \
    " COALESCE((SELECT CASE WHEN f.accepted = 1 THEN 1 WHEN f.from_id = $1 THEN 2 ELSE 3 END" \
    " FROM friends f WHERE (f.from_id = $1 AND f.to_id = a.player_id)"                        \
    " OR (f.from_id = a.player_id AND f.to_id = $1)), 0) AS relation FROM accounts a"         \
    " WHERE a.player_id <> $1) r "

std::optional<std::vector<FriendRow>> PostgresStore::friend_rows(std::string_view player_id,
                                                                 Relation which) {
    std::lock_guard lock(mutex_);
    // which should be Friend, Sent or Received; any other value is treated as Received. The codes
    // must agree with the CASE in FRIEND_ROWS.
    const std::int64_t code = which == Relation::Friend ? 1 : which == Relation::Sent ? 2 : 3;
    // FRIEND_ROWS wraps its query in a subselect named r, because a WHERE cannot use the computed
    // column relation at the level where it is defined.
    return read_friend_rows(db_->run(FRIEND_ROWS
                                     "WHERE r.relation = $2::int ORDER BY r.name COLLATE \"C\"",
                                     {pg_param(player_id), pg_param(code)}));
}

// Matches the text anywhere in a name, ignoring case, and leaves out the searching player. Shorter
// names come first, so "ann" finds Ann before Joanna and a close match is not cut off by the
// limit. An empty text matches everybody, since strpos then returns 1.
std::optional<std::vector<FriendRow>> PostgresStore::search_players(std::string_view player_id,
                                                                    std::string_view text,
                                                                    int limit) {
    std::lock_guard lock(mutex_);
    // strpos, not LIKE: the text is matched as it is, "%" and "_" included.
    return read_friend_rows(
        db_->run(FRIEND_ROWS "WHERE strpos(lower(r.name), lower($2)) > 0"
                             " ORDER BY length(r.name), r.name COLLATE \"C\""
                             " LIMIT $3::bigint",
                 {pg_param(player_id), pg_param(text), pg_param(std::int64_t{limit})}));
}

// A time of 0 stands for no finish. With 5000 metres and time 0 stored, 5000 in 62 seconds
// replaces it, then 60 replaces 62, but neither 65 nor another 0 does. The name and car are
// updated only together with a better run.
bool PostgresStore::keep_best_daily(const DailyResult& run) {
    std::lock_guard lock(mutex_);
    // Farther wins; at the same distance a finish beats none and a quicker finish a slower.
    return db_
        ->run(
            "INSERT INTO daily (date, player_id, name, dist, time, car, at)"
            " VALUES ($1, $2, $3, $4::float8, $5::float8, $6, $7::bigint)"
            " ON CONFLICT (date, player_id) DO UPDATE SET name = excluded.name,"
            " dist = excluded.dist, time = excluded.time, car = excluded.car,"
            " at = excluded.at WHERE excluded.dist > daily.dist OR"
            " (excluded.dist = daily.dist AND excluded.time > 0 AND"
            " (daily.time = 0 OR excluded.time < daily.time))",
            {pg_param(run.date), pg_param(run.player_id), pg_param(run.name), pg_param(run.dist),
             pg_param(run.time), pg_param(run.car), pg_param(run.now)})
        .ok();
}

// Ranks by the rule keep_best_daily uses to choose a run, so the two must change together. "time =
// 0" is false for a finish, and false sorts first, which puts finishes ahead of unfinished runs at
// equal distance. After that the quicker time, the earlier post and finally the id decide, so the
// order is the same on each call.
std::optional<std::vector<DailyResult>> PostgresStore::daily_top(std::string_view date, int limit) {
    std::lock_guard lock(mutex_);
    const auto result = db_->run(
        "SELECT player_id, name, dist, time, car, at FROM daily WHERE date = $1"
        " ORDER BY dist DESC, time = 0, time, at, player_id COLLATE \"C\" LIMIT $2::bigint",
        {pg_param(date), pg_param(std::int64_t{limit})});
    if (!result.ok()) return std::nullopt;
    std::vector<DailyResult> out;
    for (int row = 0; row < result.rows(); ++row) {
        out.push_back({.date = std::string(date),
                       .player_id = result.text(row, 0),
                       .name = result.text(row, 1),
                       .dist = result.real(row, 2),
                       .time = result.real(row, 3),
                       .car = result.text(row, 4),
                       .now = result.int64(row, 5)});
    }
    return out;
}

// Counts one call and returns the number so far in the current window, this one included. Nothing
// means that the counting failed, and what to do then is up to the caller.
std::optional<int> PostgresStore::count_hit(std::string_view bucket, std::string_view address,
                                            std::int64_t window, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Clears old counters of every bucket and address. A slot may lie almost a whole window behind
    // now, so a window must not be longer than HIT_KEEP_SECONDS, or a counter still in use would
    // be dropped.
    if (!db_->run("DELETE FROM hits WHERE slot < $1::bigint", {pg_param(now - HIT_KEEP_SECONDS)})
             .ok())
        return std::nullopt;
    // Windows are fixed stretches of time, not a sliding span: with a window of 600 and now at
    // 1000000 the slot is 999600, and from 1000200 on a new count starts at 1. The test avoids a
    // division by zero; without a window each value of now has a slot of its own.
    const std::int64_t slot = window > 0 ? now - now % window : now;
    // One statement: two processes counting at once both count.
    const auto hit = db_->run(
        "INSERT INTO hits (bucket, address, slot, count) VALUES ($1, $2, $3::bigint, 1)"
        " ON CONFLICT (bucket, address, slot) DO UPDATE SET count = hits.count + 1"
        " RETURNING count",
        {pg_param(bucket), pg_param(address), pg_param(slot)});
    if (hit.rows() != 1) return std::nullopt;
    return static_cast<int>(hit.int64(0, 0));
}

}  // namespace tarvenza::server
