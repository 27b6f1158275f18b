/*
 * Checks the behaviour of the account, score, daily, ticket, rate-limit and friend store through
 * its shared interface, once on a SQLite file and once on PostgreSQL. The fixture picks the
 * backend from the test parameter and opens an empty store before the test body runs. Tests fill
 * it through its own calls, then read it back. Times are plain numbers passed in as arguments, so
 * expiry and window edges are tested without waiting. Some tests open a second connection to the
 * same data, and the schema tests close the store and edit its SQLite file directly before opening
 * it again.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "postgres_cluster.h"
#include "server/postgres_store.h"
#include "server/sqlite_store.h"
#include "support/temp_dir.h"

namespace tarvenza::server {
namespace {

// The fixed creation time of 100 and the literal hash serve tests that care only about identity
// fields; the four arguments are what uniqueness and country boards depend on.
NewAccount account(const std::string& id, const std::string& name, const std::string& email,
                   const std::string& country) {
    NewAccount fresh;
    fresh.account.player_id = id;
    fresh.account.name = name;
    fresh.account.email = email;
    fresh.account.country = country;
    fresh.account.password_hash = "hash";
    fresh.now = 100;
    return fresh;
}

// A time of 0 stands for a run that did not finish, so tests pass 0 unless the finishing time
// matters.
DailyResult daily(const std::string& date, const std::string& player, const std::string& name,
                  double dist, double time) {
    DailyResult run;
    run.date = date;
    run.player_id = player;
    run.name = name;
    run.dist = dist;
    run.time = time;
    return run;
}

enum class Backend { Sqlite, Postgres };

// Every backend passes the same tests; the PostgreSQL ones run in a fresh database of the
// program's own temporary cluster, or are skipped with the reason it could not start.
class StoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // A skip or a failed assertion here returns at once, and GoogleTest then does not run the test
    // body. Test bodies can therefore use store_ without checking it for null. The connection
    // string has to be set before open_store() reads it.
    void SetUp() override {
        if (GetParam() == Backend::Postgres) {
            auto* cluster = test::PostgresCluster::shared();
            if (!cluster)
                GTEST_SKIP() << "PostgreSQL store untested: " << test::PostgresCluster::why();
            conninfo_ = cluster->fresh_database();
            ASSERT_FALSE(conninfo_.empty());
        }
        store_ = open_store();
        ASSERT_TRUE(store_);
    }

    // A connection of its own to the same store, as another service process has.
    std::unique_ptr<Store> open_store() const {
        // Each call makes a new connection owned by the caller, while the data stays shared
        // through conninfo_ or file_. A null result means the store could not be opened.
        if (GetParam() == Backend::Postgres) return PostgresStore::open(conninfo_);
        return SqliteStore::open(file_);
    }

    // An account with an id, name and country; e-mail and password follow from the name.
    void add(const std::string& id, const std::string& name, const std::string& country) {
        // A fatal assertion in a helper leaves only the helper, so the calling test would carry on
        // after a failed add; the streamed name tells which account it was.
        ASSERT_EQ(store_->create_account(account(id, name, name + "@example.com", country)),
                  Outcome::Done)
            << name;
    }

    // Member order matters. file_ is built from dir_, so dir_ comes first, and destruction runs
    // backwards, so store_ closes its connection before the directory object goes.
    tarvenza::test::TempDir dir_;
    std::filesystem::path file_ = dir_ / "tarvenza.sqlite";
    std::string conninfo_;
    std::unique_ptr<Store> store_;
};

// Becomes the suffix of the generated test names, which GoogleTest requires to be unique and free
// of spaces and punctuation.
std::string backend_name(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backend_name);

// What only the SQLite file has: its schema versions.
class SqliteStoreTest : public StoreTest {};

// Tests written for StoreTest are not run again here, because GoogleTest registers a TEST_P under
// the suite it names and not under derived fixtures.
INSTANTIATE_TEST_SUITE_P(File, SqliteStoreTest, ::testing::Values(Backend::Sqlite), backend_name);

TEST_P(StoreTest, AccountsAreUniqueByEmailNameAndIdWhateverTheCase) {
    add("0000000a", "Rita", "PT");
    // The order of the rows matters. The last one reuses the id, name and e-mail that earlier
    // refused rows carried, so it succeeds only if a refusal leaves nothing behind.
    const struct {
        std::string id, name, email;
        Outcome outcome;
    } cases[] = {
        {"0000000b", "Other", "RITA@example.COM", Outcome::EmailTaken},
        {"0000000b", "rITA", "other@example.com", Outcome::NameTaken},
        {"0000000a", "Other", "other@example.com", Outcome::IdTaken},
        {"0000000b", "Other", "other@example.com", Outcome::Done},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store_->create_account(account(c.id, c.name, c.email, "ES")), c.outcome)
            << c.name << " " << c.email;
    }
    // A login may be either the name or the e-mail, and both are matched without regard to case.
    EXPECT_EQ(store_->account_by_login("rita")->player_id, "0000000a");
    EXPECT_EQ(store_->account_by_login("Rita@Example.com")->player_id, "0000000a");
    EXPECT_FALSE(store_->account_by_login("nobody"));
    EXPECT_EQ(store_->rename("0000000b", "RITA"), Outcome::NameTaken);
    EXPECT_EQ(store_->rename("0000000b", "Renamed"), Outcome::Done);
    EXPECT_EQ(store_->account_by_id("0000000b")->name, "Renamed");
}

// The best goes 500, stays 500 after 300, rises to 900 and stays there after 899. The call returns
// true for the lower runs as well, so its result reports that the store worked, not that the best
// improved.
TEST_P(StoreTest, ABestIsOnlyEverRaised) {
    add("0000000a", "Rita", "PT");
    for (const double dist : {500.0, 300.0, 900.0, 899.0})
        ASSERT_TRUE(store_->keep_best_score("0000000a", {"douro", dist}, 200));
    const auto bests = store_->bests("0000000a");
    ASSERT_EQ(bests.size(), 1u);
    EXPECT_EQ(bests[0].dist, 900.0);
}

TEST_P(StoreTest, BoardsRankByDistanceWithinCountryAndWorld) {
    add("0000000a", "Ana", "PT");
    add("0000000b", "Bea", "ES");
    add("0000000c", "Cid", "PT");
    // Expected world order: Bea with 900, Cid with 700 at time 5, Ana with 700 at time 10. Within
    // PT that leaves Cid first and Ana second. Bea's 5000 on alps must not show up on the douro
    // board.
    store_->keep_best_score("0000000a", {"douro", 700}, 10);
    store_->keep_best_score("0000000b", {"douro", 900}, 10);
    store_->keep_best_score("0000000c", {"douro", 700}, 5);  // ties go to the earlier run
    store_->keep_best_score("0000000b", {"alps", 5000}, 10);

    const auto board = store_->board("douro", "PT", "0000000a", 50);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->world.size(), 3u);
    EXPECT_EQ(board->world[0].player_id, "0000000b");
    EXPECT_EQ(board->world[1].player_id, "0000000c");
    EXPECT_EQ(board->world[2].rank, 3);
    ASSERT_EQ(board->country.size(), 2u);
    EXPECT_EQ(board->country[0].name, "Cid");
    EXPECT_EQ(board->me.world_rank, 3);
    EXPECT_EQ(board->me.country_rank, 2);
    EXPECT_EQ(board->me.dist, 700);

    // The last argument caps the rows returned. A player without a run gets rank 0 rather than a
    // missing board, and an empty country gives an empty country list.
    EXPECT_EQ(store_->board("douro", "PT", "0000000a", 1)->world.size(), 1u);
    const auto stranger = store_->board("douro", "", "ffffffff", 50);
    EXPECT_EQ(stranger->me.world_rank, 0);
    EXPECT_TRUE(stranger->country.empty());

    // A new run of 800 m would stand behind Bea's 900 in the world, first in Portugal.
    const auto placing = store_->placing("douro", "PT", "0000000a", 800);
    EXPECT_EQ(placing->world_rank, 2);
    EXPECT_EQ(placing->country_rank, 1);
}

TEST_P(StoreTest, TheOverallBoardCountsStarsBeforeDistance) {
    add("0000000a", "Ana", "PT");
    add("0000000b", "Bea", "ES");
    // The three distances earn one, two and three stars, and reaching one exactly is enough: 300
    // gives Ana three. No thresholds are set here for douro, so the test also relies on those
    // already in force, where 600 earns one star and 4000 earns three.
    const StarThresholds alps{"alps", 100, 200, 300};
    ASSERT_TRUE(store_->set_star_thresholds({&alps, 1}));
    // Ana: 3 stars on alps (300 m) and 1 on douro (600 m) = 4 stars over 900 m.
    // Bea: 3 stars on douro (4000 m) = 3 stars over 4000 m.
    store_->keep_best_score("0000000a", {"alps", 300}, 1);
    store_->keep_best_score("0000000a", {"douro", 600}, 1);
    store_->keep_best_score("0000000b", {"douro", 4000}, 1);
    // Sorting by distance alone would put Bea's 4000 above Ana's 900, so this order shows that
    // stars are compared first.
    const auto board = store_->overall_board("ES", "0000000b", 50);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->world.size(), 2u);
    EXPECT_EQ(board->world[0].name, "Ana");
    EXPECT_EQ(board->world[0].stars, 4);
    EXPECT_EQ(board->world[0].dist, 900);
    EXPECT_EQ(board->world[1].stars, 3);
    EXPECT_EQ(board->me.world_rank, 2);
    EXPECT_EQ(board->me.country_rank, 1);
    EXPECT_EQ(board->me.stars, 3);
}

TEST_P(StoreTest, ADayKeepsEachPlayersBestResult) {
    // Followed in order: 400 is replaced by 1000 in 95.5; 350, the slower 99.0 and the unfinished
    // 1000 change nothing; 91.25 is faster and replaces it; 93 is slower, and 999 loses despite
    // its time of 50, since distance is compared before time. No accounts are added, so a daily
    // result does not need one.
    const struct {
        double dist, time;
    } posts[] = {{400, 0},  {1000, 95.5},  {350, 0},   {1000, 99.0},
                 {1000, 0}, {1000, 91.25}, {1000, 93}, {999, 50}};
    for (const auto& p : posts) {
        ASSERT_TRUE(
            store_->keep_best_daily(daily("2026-12-30", "0000000a", "Ana", p.dist, p.time)));
    }
    store_->keep_best_daily(daily("2026-12-30", "0000000b", "Bea", 1000, 0));
    // A longer run on another day, which would lead the list if the date were not applied.
    store_->keep_best_daily(daily("2026-12-29", "0000000c", "Cid", 5000, 0));
    const auto top = store_->daily_top("2026-12-30", 10);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 2u);
    EXPECT_EQ((*top)[0].player_id, "0000000a");  // a finish ahead of the same distance unfinished
    EXPECT_EQ((*top)[0].time, 91.25);
    EXPECT_EQ((*top)[1].player_id, "0000000b");
}

TEST_P(StoreTest, DeletingAnAccountLeavesNothingOfIt) {
    add("0000000a", "Ana", "PT");
    const std::string items[] = {"pack:alps"};
    store_->add_items("0000000a", items);
    store_->add_session("digest", "0000000a", 1);
    store_->keep_best_score("0000000a", {"douro", 10}, 1);
    store_->keep_best_daily(daily("2026-12-30", "0000000a", "Ana", 10, 0));
    ASSERT_TRUE(store_->delete_account("0000000a"));
    EXPECT_FALSE(store_->account_by_id("0000000a"));
    EXPECT_FALSE(store_->session_player("digest"));
    // Items of an unknown player come back as an empty list, not as a missing result, so the
    // dereference is valid after the deletion.
    EXPECT_TRUE(store_->items("0000000a")->empty());
    EXPECT_TRUE(store_->bests("0000000a").empty());
    EXPECT_TRUE(store_->daily_top("2026-12-30", 10)->empty());
    add("0000000a", "Ana", "PT");  // the name and e-mail are free again
}

TEST_P(StoreTest, ItemsMergeAndResetLinksServeOnce) {
    add("0000000a", "Ana", "PT");
    const std::string first[] = {"pack:alps", "stripe:red"};
    const std::string second[] = {"stripe:red", "hat:cap"};
    store_->add_items("0000000a", first);
    store_->add_items("0000000a", second);
    // Adding is a union: stripe:red, sent twice, is held once, and the list comes back in
    // alphabetical order.
    EXPECT_EQ(*store_->items("0000000a"),
              (std::vector<std::string>{"hat:cap", "pack:alps", "stripe:red"}));

    ASSERT_TRUE(store_->add_reset("live", "0000000a", 1000));
    ASSERT_TRUE(store_->add_reset("late", "0000000a", 1000));
    // A reset link works while the time is below its expiry of 1000, so 999 is accepted and 1000
    // is not. Taking it returns the player and uses it up, which is why the second call fails at
    // the same time.
    EXPECT_EQ(store_->take_reset("live", 999), "0000000a");
    EXPECT_FALSE(store_->take_reset("live", 999));
    EXPECT_FALSE(store_->take_reset("late", 1000));

    store_->add_session("digest", "0000000a", 1);
    ASSERT_TRUE(store_->set_password("0000000a", "new hash"));
    EXPECT_FALSE(store_->session_player("digest"));  // a new password ends every session
    EXPECT_EQ(store_->account_by_id("0000000a")->password_hash, "new hash");
}

TEST_P(StoreTest, TwoProcessesShareOneStore) {
    auto other = open_store();
    ASSERT_TRUE(other);
    add("0000000a", "Ana", "PT");
    EXPECT_TRUE(other->account_by_id("0000000a"));
    // Counters live in the store too, so every process sees the same allowance used.
    EXPECT_EQ(store_->count_hit("login", "10.0.0.1", 60, 120), 1);
    // The returned count includes the hit being made. With a window of 60, the hits at 120 and 125
    // share a count while 180 starts again at 1, and each address is counted separately.
    EXPECT_EQ(other->count_hit("login", "10.0.0.1", 60, 125), 2);
    EXPECT_EQ(other->count_hit("login", "10.0.0.2", 60, 125), 1);
    EXPECT_EQ(store_->count_hit("login", "10.0.0.1", 60, 180), 1);  // a new window
    store_->keep_best_score("0000000a", {"douro", 900}, 1);
    // The second connection never saw the 900 being written, so the comparison has to be made
    // against the stored row and not against anything a connection remembers.
    other->keep_best_score("0000000a", {"douro", 400}, 2);
    EXPECT_EQ(store_->bests("0000000a")[0].dist, 900);
}

TEST_P(StoreTest, TicketsAreOneTimeKeptByPurposeAndExpire) {
    // The fields are digest, purpose, payload and expiry, followed by the current time. The ticket
    // is good while the time is below 200.
    ASSERT_TRUE(store_->put_ticket({"d1", "order", "payload", 200}, 100));
    EXPECT_FALSE(store_->put_ticket({"d1", "order", "another", 300}, 100));  // held
    EXPECT_EQ(store_->ticket("d1", "order", 150), "payload");
    EXPECT_EQ(store_->ticket("d1", "order", 150), "payload");  // looking leaves it
    EXPECT_FALSE(store_->ticket("d1", "pay-form", 150));
    EXPECT_FALSE(store_->take_ticket("d1", "pay-form", 150));  // nor spends it
    EXPECT_FALSE(store_->ticket("d1", "order", 200));          // late
    // Being late must not remove the ticket: the next call, made with time 199, still expects to
    // find and spend it.
    EXPECT_FALSE(store_->take_ticket("d1", "order", 200));
    EXPECT_EQ(store_->take_ticket("d1", "order", 199), "payload");
    EXPECT_FALSE(store_->take_ticket("d1", "order", 199));

    // A late ticket's digest can be handed out again.
    ASSERT_TRUE(store_->put_ticket({"d2", "order", "old", 200}, 100));
    // At time 250 the first d2 ticket, which expired at 200, no longer holds the digest, so the
    // new payload takes its place.
    ASSERT_TRUE(store_->put_ticket({"d2", "order", "new", 400}, 250));
    EXPECT_EQ(store_->take_ticket("d2", "order", 300), "new");
}

TEST_P(StoreTest, OnlyTheStandingBestIsMarkedVerified) {
    add("0000000a", "Ana", "PT");
    add("0000000b", "Bea", "PT");
    store_->keep_best_score("0000000a", {"douro", 700}, 1);
    store_->keep_best_score("0000000b", {"douro", 900}, 1);
    // The distance must match the stored best. A check that ends after the player has improved
    // therefore cannot mark the newer run.
    EXPECT_FALSE(store_->mark_verified("0000000a", {"douro", 650}));  // not the best
    EXPECT_FALSE(store_->mark_verified("0000000a", {"alps", 700}));   // no run there
    EXPECT_TRUE(store_->mark_verified("0000000a", {"douro", 700}));

    // A player with no row on the board counts as not verified.
    const auto verified_of = [&](const std::vector<BoardRow>& rows, const std::string& id) {
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const BoardRow& r) { return r.player_id == id; });
        return it != rows.end() && it->verified;
    };
    EXPECT_TRUE(verified_of(store_->board("douro", "PT", "", 50)->world, "0000000a"));
    EXPECT_FALSE(verified_of(store_->board("douro", "PT", "", 50)->world, "0000000b"));
    EXPECT_TRUE(verified_of(store_->overall_board("", "", 50)->world, "0000000a"));

    // A worse run leaves the mark; a better one, not checked yet, takes it away.
    store_->keep_best_score("0000000a", {"douro", 600}, 2);
    EXPECT_TRUE(verified_of(store_->board("douro", "", "", 50)->world, "0000000a"));
    store_->keep_best_score("0000000a", {"douro", 800}, 3);
    EXPECT_FALSE(verified_of(store_->board("douro", "", "", 50)->world, "0000000a"));

    // Overall, a player is verified only when every best run is.
    store_->keep_best_score("0000000b", {"alps", 100}, 1);
    store_->mark_verified("0000000b", {"douro", 900});
    EXPECT_FALSE(verified_of(store_->overall_board("", "", 50)->world, "0000000b"));
    store_->mark_verified("0000000b", {"alps", 100});
    EXPECT_TRUE(verified_of(store_->overall_board("", "", 50)->world, "0000000b"));
}

TEST_P(SqliteStoreTest, AFileOfTheFirstSchemaGainsTicketsAndTheVerifiedMarkAndKeepsItsScores) {
    add("0000000a", "Ana", "PT");
    // Closes the store's connection before the file is altered through a separate one.
    store_.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    // Back to the first schema: no tickets, scores without the mark, and one run kept in it.
    const char* first =
        "DROP TABLE tickets; ALTER TABLE scores DROP COLUMN verified;"
        " INSERT INTO scores VALUES ('0000000a', 'douro', 700, 1); PRAGMA user_version = 1;";
    ASSERT_EQ(sqlite3_exec(db, first, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    store_ = SqliteStore::open(file_);
    ASSERT_TRUE(store_);
    EXPECT_TRUE(store_->account_by_id("0000000a"));
    EXPECT_TRUE(store_->put_ticket({"d", "order", "p", 200}, 100));
    const auto board = store_->board("douro", "", "", 50);
    ASSERT_TRUE(board);
    ASSERT_EQ(board->world.size(), 1u);
    EXPECT_EQ(board->world[0].dist, 700);
    // Runs from before the upgrade start out unverified, and can then be marked like others.
    EXPECT_FALSE(board->world[0].verified);
    EXPECT_TRUE(store_->mark_verified("0000000a", {"douro", 700}));
    store_.reset();
    EXPECT_TRUE(SqliteStore::open(file_));  // now of the current schema
}

TEST_P(SqliteStoreTest, AFileOfALaterSchemaIsRefused) {
    store_.reset();
    // Shows that the file opens normally before its version is changed, so the refusal below comes
    // from the version number alone. The temporary store is closed again at the end of this
    // statement.
    EXPECT_TRUE(SqliteStore::open(file_));  // reopening the current schema works
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_FALSE(SqliteStore::open(file_));
}

}  // namespace
}  // namespace tarvenza::server

namespace tarvenza::server {
namespace {

TEST_P(StoreTest, ProcessesWritingAtOnceLoseNoWrite) {
    add("0000000a", "Ana", "PT");
    auto other = open_store();
    ASSERT_TRUE(other);
    constexpr int HITS = 100;
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    // Each thread gets its own connection, as separate processes would have; only the failure
    // counter is shared between them, hence the atomic.
    for (Store* store : {static_cast<Store*>(store_.get()), static_cast<Store*>(other.get())}) {
        writers.emplace_back([store, &failures] {
            for (int i = 0; i < HITS; ++i) {
                // Any call that reports failure is counted, so waiting for the other writer has to
                // happen inside the store; the callers here do not retry.
                if (!store->count_hit("signup", "10.0.0.1", 3600, 7200)) ++failures;
                const std::string item = "hat:" + std::to_string(i % 10);
                if (!store->add_items("0000000a", {&item, 1})) ++failures;
                if (!store->keep_best_score("0000000a", {"douro", double(i)}, i)) ++failures;
            }
        });
    }
    // Both threads use the stores and the counter on this stack frame, so they must end before the
    // results are read or the test returns.
    for (auto& writer : writers) writer.join();
    EXPECT_EQ(failures, 0);
    // Two threads make 100 hits each in one window, and this call adds one more: 201. The item
    // names repeat from hat:0 to hat:9 in both threads, leaving 10, and the highest distance
    // written is 99.
    EXPECT_EQ(store_->count_hit("signup", "10.0.0.1", 3600, 7200), 2 * HITS + 1);
    EXPECT_EQ(store_->items("0000000a")->size(), 10u);
    EXPECT_EQ(store_->bests("0000000a")[0].dist, HITS - 1);
}

}  // namespace
}  // namespace tarvenza::server

namespace tarvenza::server {
namespace {

TEST_P(StoreTest, FriendLimitsCountFriendsAndRequestsSent) {
    add("0000000a", "Ana", "PT");
    add("0000000b", "Bea", "ES");
    add("0000000c", "Cid", "PT");
    constexpr int LIMIT = 1;
    // Ana's unanswered request fills her only place, so asking Cid is refused. A relation is read
    // from the first player's side, which makes it Received for Bea.
    EXPECT_EQ(store_->request_friend("0000000a", "0000000b", LIMIT, 1), FriendOutcome::Sent);
    EXPECT_EQ(store_->request_friend("0000000a", "0000000c", LIMIT, 1), FriendOutcome::Limit);
    EXPECT_EQ(store_->relation("0000000b", "0000000a"), Relation::Received);
    EXPECT_EQ(store_->respond_friend("0000000b", "0000000a", true, LIMIT), FriendOutcome::Friend);
    EXPECT_EQ(store_->relation("0000000a", "0000000b"), Relation::Friend);
    // Cid may ask Bea, but Bea has no room left to take the request.
    EXPECT_EQ(store_->request_friend("0000000c", "0000000b", LIMIT, 2), FriendOutcome::Sent);
    // Reaching the limit leaves Cid's request pending, so Bea can still decline it in the next
    // call. Requests received do not use up her places; her friendship with Ana does.
    EXPECT_EQ(store_->respond_friend("0000000b", "0000000c", true, LIMIT), FriendOutcome::Limit);
    EXPECT_EQ(store_->respond_friend("0000000b", "0000000c", false, LIMIT),
              FriendOutcome::Declined);
    EXPECT_EQ(store_->relation("0000000b", "0000000c"), Relation::None);
    // Removing works from either side of a friendship.
    ASSERT_TRUE(store_->remove_friend("0000000b", "0000000a"));
    EXPECT_EQ(store_->relation("0000000a", "0000000b"), Relation::None);
}

}  // namespace
}  // namespace tarvenza::server
