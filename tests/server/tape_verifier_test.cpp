/*
 * Drives recorded pedal tapes again to see whether they give the claimed result, first with the
 * replay alone, then through the verifier, whose workers mark a stored best score. One recorded
 * claim and one open replay serve a whole suite, so tests change copies only. Board and log are
 * read while the verifier is idle or gone.
 */
#include "server/tape_verifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/sqlite_store.h"
#include "support/temp_dir.h"
#include "tape_check_fixture.h"

namespace tarvenza::server {
namespace {

using test::recorded_claim;

// The same pedals, with those of steps from..to-1 changed to `pedals`.
InputTape with_steps(const InputTape& tape, std::uint64_t from, std::uint64_t to, Pedals pedals) {
    InputTape out;
    auto reader = tape.reader();
    // The reader moves on at every step, replaced or not, so later pedals keep their places. The
    // range is half open: 650 to 651 changes step 650 alone.
    for (std::uint64_t s = 0; s < tape.steps(); ++s) {
        const Pedals p = reader.next();
        out.push(s >= from && s < to ? pedals : p);
    }
    return out;
}

class TapeCheckTest : public ::testing::Test {
protected:
    // Runs once per suite, so again for the derived fixture; the recording sits in a function's
    // static and is not driven twice.
    static void SetUpTestSuite() {
        claim_ = recorded_claim();  // before the replay takes the file tree
        replay_ = TapeReplay::open(TARVENZA_SOURCE_DIR).release();
    }
    static void TearDownTestSuite() {
        // The static pointer has owned the replay since release(), so it is deleted here, before
        // another suite opens its own.
        delete replay_;
        replay_ = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(replay_);
        ASSERT_GT(claim_.tape.steps(), 120u);
        ASSERT_GT(claim_.dist, 0.0);
    }

    static ScoreClaim claim_;
    static TapeReplay* replay_;
};

ScoreClaim TapeCheckTest::claim_;
TapeReplay* TapeCheckTest::replay_ = nullptr;

TEST_F(TapeCheckTest, ARealRunReproducesAndADoctoredOneDoesNot) {
    EXPECT_TRUE(replay_->reproduces(claim_));

    const Pedals gas{.gas = true, .brake = false, .nitro = false};
    const Pedals brake{.gas = false, .brake = true, .nitro = false};
    // Each entry spoils one thing in a copy of the good claim. The recording lifts the gas from
    // step 600 to 700, so gas at step 650 is a real change; steps 300 to 419 were driven on gas.
    const struct {
        const char* what;
        std::function<void(ScoreClaim&)> change;
    } doctored[] = {
        // A step where the gas was let off, held down instead.
        {"one pedal changed", [&](ScoreClaim& c) { c.tape = with_steps(c.tape, 650, 651, gas); }},
        {"a second of brake", [&](ScoreClaim& c) { c.tape = with_steps(c.tape, 300, 420, brake); }},
        {"a longer distance claimed", [](ScoreClaim& c) { c.dist += 25.0; }},
        {"a distance just past the rounding", [](ScoreClaim& c) { c.dist += 0.1; }},
        {"a quicker time claimed", [](ScoreClaim& c) { c.time -= 1.0; }},
        {"pedals after the end", [](ScoreClaim& c) { c.tape.push({}); }},
        {"a tape cut short",
         [](ScoreClaim& c) {
             InputTape cut;
             auto reader = c.tape.reader();
             // Drops the last 60 steps: a tape of 1000 keeps 0 to 939. Adding to s avoids wrapping
             // the unsigned length of a shorter tape.
             for (std::uint64_t s = 0; s + 60 < c.tape.steps(); ++s) cut.push(reader.next());
             c.tape = cut;
         }},
        {"better upgrades than driven", [](ScoreClaim& c) { c.levels.engine = 10; }},
        {"another car", [](ScoreClaim& c) { c.car = "no_such_car"; }},
        {"a finite map", [](ScoreClaim& c) { c.map = "campo"; }},
        {"an unknown map", [](ScoreClaim& c) { c.map = "nowhere"; }},
    };
    for (const auto& d : doctored) {
        ScoreClaim claim = claim_;
        d.change(claim);
        EXPECT_FALSE(replay_->reproduces(claim)) << d.what;
    }
}

class TapeVerifierTest : public TapeCheckTest {
protected:
    void SetUp() override {
        TapeCheckTest::SetUp();
        store_ = SqliteStore::open(dir_ / "tarvenza.sqlite");
        ASSERT_TRUE(store_);
        NewAccount fresh;
        fresh.account.player_id = claim_.player_id;
        fresh.account.name = "Ana";
        fresh.account.country = "PT";
        ASSERT_EQ(store_->create_account(fresh), Outcome::Done);
    }

    TapeVerifier::Log log() {
        return [this](std::string_view line) {
            // Two workers may log at once, hence the lock. The line is copied into a string, as
            // the view need not outlive the call.
            const std::lock_guard lock(log_mutex_);
            log_.emplace_back(line);
        };
    }
    bool verified() {
        const auto board = store_->board(claim_.map, "", claim_.player_id, 10);
        // The store holds a single account, so one row is expected; a missing board counts as
        // unverified.
        return board && board->world.size() == 1 && board->world[0].verified;
    }
    void post(double dist) {
        ASSERT_TRUE(store_->keep_best_score(claim_.player_id, {claim_.map, dist}, 100));
    }

    // Declared before the store, so the store is destroyed while its directory still exists.
    tarvenza::test::TempDir dir_;
    std::unique_ptr<SqliteStore> store_;
    std::mutex log_mutex_;
    std::vector<std::string> log_;
};

TEST_F(TapeVerifierTest, MarksTheBestItReproducesAndNothingElse) {
    TapeVerifier verifier(*replay_, *store_, {.workers = 2, .queue_limit = 8}, log());
    post(claim_.dist);
    ASSERT_TRUE(verifier.submit(claim_));
    verifier.wait_idle();
    EXPECT_TRUE(verified());

    // A longer best starts unmarked, and its tape, really the shorter run's, leaves it so.
    ScoreClaim inflated = claim_;
    inflated.dist += 50.0;
    post(inflated.dist);
    EXPECT_FALSE(verified());
    ASSERT_TRUE(verifier.submit(inflated));
    verifier.wait_idle();
    EXPECT_FALSE(verified());

    // A check that ends after a better best arrived leaves that best alone.
    ASSERT_TRUE(verifier.submit(claim_));
    verifier.wait_idle();
    // This tape does reproduce, but the stored best is 50 longer than its claim, so the mark is
    // withheld.
    EXPECT_FALSE(verified());
    EXPECT_TRUE(std::any_of(log_.begin(), log_.end(), [](const std::string& line) {
        return line.find("does not reproduce") != std::string::npos;
    }));
}

TEST_F(TapeVerifierTest, AFloodBeyondTheQueueIsDroppedAtOnce) {
    post(claim_.dist);
    constexpr int FLOOD = 40;
    int taken = 0;
    {
        TapeVerifier verifier(*replay_, *store_, {.workers = 1, .queue_limit = 2}, log());
        for (int i = 0; i < FLOOD; ++i) taken += verifier.submit(claim_) ? 1 : 0;
        verifier.wait_idle();
    }
    // One check takes many thousand physics steps, the flood a few microseconds: nearly all
    // of it finds the queue full, and each claim dropped leaves a line.
    EXPECT_GE(taken, 2);
    EXPECT_LT(taken, FLOOD / 2);
    const auto dropped = std::count_if(log_.begin(), log_.end(), [](const std::string& line) {
        return line.find("queue full") != std::string::npos;
    });
    EXPECT_EQ(dropped, FLOOD - taken);
    EXPECT_TRUE(verified());  // the claims that were taken still count
}

}  // namespace
}  // namespace tarvenza::server
