// The end of a run as the player's records see it: a race scored through a Game over a data
// folder of its own banks the run's coins, records the career entry or the day's best and
// adds the run to the lifetime totals, with the figures of the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "race_world.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

constexpr const char* TODAY = "2026-03-07";

class ScoredRun : public ::testing::Test {
protected:
    ScoredRun() { game_ = make_game(false); }

    std::unique_ptr<Game> make_game(bool test_mode) { return world.game(data.path(), test_mode); }

    RaceSetup setup(Json map, RaceMode mode = RaceMode::event) {
        RaceSetup s;
        s.map = std::move(map);
        s.mode = mode;
        s.today = TODAY;
        s.game = game_.get();
        return s;
    }
    Json flat_map(double finish, Json checkpoints = Json::array()) const {
        Json m = world.map("long_flat");
        m["finish"] = finish;
        m["checkpoints"] = std::move(checkpoints);
        return m;
    }
    static bool past(const Race& r, double metres) {
        return r.car().position().x > metres * Defs::PPM;
    }
    static void drive_to_end(Race& race) {
        ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return r.ended(); }));
    }
    // Sends the car's trick signal as a landing would, while the run is on.
    static void pay_trick(Race& race, TrickKind kind) {
        race.car().trick.emit(kind, award_of(kind).coins);
    }

    Game& game() { return *game_; }

    RaceWorld world;
    TempDir data;

private:
    std::unique_ptr<Game> game_;
};

// The flat map's pickups: coins 5, 5 and 25 and one checkpoint.
constexpr int FLAT_COINS = 5 + 5 + 25 + Race::CHECKPOINT_COINS;

TEST_F(ScoredRun, AFinishBanksTheCoinsAndRecordsTheRun) {
    const std::int64_t coins_before = game().coins();
    Race race(world.content(), setup(world.map("flat")));
    drive_to_end(race);
    ASSERT_EQ(race.end_reason(), RunEnd::finish);
    const RunEndInfo& end = *race.last_end();
    EXPECT_EQ(race.run_coins(), FLAT_COINS);
    EXPECT_EQ(game().coins(), coins_before + FLAT_COINS);

    const Json best = game().best_of("flat");
    EXPECT_DOUBLE_EQ(jget<double>(best, "best_dist", -1), 76.0);
    EXPECT_DOUBLE_EQ(jget<double>(best, "best_time", -1), race.run_time());
    EXPECT_EQ(game().stars_of("flat"), (Stars{true, true, false})) << "finished, 20 coins, no flip";
    EXPECT_EQ(end.result.new_stars, (std::vector<int>{0, 1}));
    EXPECT_TRUE(end.result.record);

    const Json& totals = game().totals();
    EXPECT_EQ(jget<int>(totals, "runs", 0), 1);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "dist", 0), 76.0);
    EXPECT_EQ(jget<int>(totals, "coins", 0), FLAT_COINS);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "time", 0), end.stats.time);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "best_run", 0), 76.0);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "top_speed", 0), end.stats.top_speed);
    EXPECT_GT(end.stats.top_speed, 0.0);
    EXPECT_EQ(jget<int>(totals, "crashes", -1), 0);
    EXPECT_EQ(jget<int>(totals, "fuel_outs", -1), 0);

    // All of it is on disk: a Game opened on the same folder sees it.
    const auto again = make_game(false);
    EXPECT_EQ(again->coins(), coins_before + FLAT_COINS);
    EXPECT_EQ(again->best_of("flat"), best);
    EXPECT_EQ(again->totals(), totals);
}

// The coin star is earned at exactly the map's coin objective, tricks' coins included; the
// trick star when the car paid a trick that matches the map's objective during the run.
TEST_F(ScoredRun, TheRunsCoinsAndTrickDecideTheirStars) {
    struct Case {
        const char* name;
        int coin_goal;
        const char* trick_goal;
        std::optional<TrickKind> paid;
        Stars stars;
    } cases[] = {
        {"coins_exactly_met", FLAT_COINS + 25, "flip", TrickKind::Perfect, {true, true, false}},
        {"one_coin_short", FLAT_COINS + 26, "flip", TrickKind::Perfect, {true, false, false}},
        {"matching_trick", 999, "perfect", TrickKind::Perfect, {true, false, true}},
        {"a_flip_for_flip", 999, "flip", TrickKind::Backflip, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json map = world.map("flat");
        map["id"] = c.name;
        map["objectives"] = {{"coins", c.coin_goal}, {"trick", c.trick_goal}};
        Race race(world.content(), setup(map));
        ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 10); }));
        if (c.paid) pay_trick(race, *c.paid);
        drive_to_end(race);
        EXPECT_EQ(game().stars_of(c.name), c.stars);
    }
}

// A daily run records the day's best and posts it; it leaves the career alone.
TEST_F(ScoredRun, ADailyRunRecordsTheDaysBestAndPostsIt) {
    std::vector<std::tuple<std::string, double, double, bool>> posted;
    const Connection on_post = game().daily_to_post.connect(
        [&](std::string date, double dist, double time, bool finished) {
            posted.emplace_back(date, dist, time, finished);
        });
    const std::int64_t coins_before = game().coins();
    Json map = world.map("flat");
    map["id"] = "daily";
    Race race(world.content(), setup(map, RaceMode::daily));
    drive_to_end(race);
    ASSERT_EQ(race.end_reason(), RunEnd::finish);

    const Json best = jobject(game().daily_best(), TODAY);
    EXPECT_DOUBLE_EQ(jget<double>(best, "dist", -1), 76.0);
    EXPECT_DOUBLE_EQ(jget<double>(best, "time", -1), race.run_time());
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], std::make_tuple(std::string(TODAY), 76.0, race.run_time(), true));
    EXPECT_TRUE(game().career().empty() || !game().career().contains("daily"));
    EXPECT_EQ(game().coins(), coins_before + FLAT_COINS);
    EXPECT_EQ(jget<int>(game().totals(), "runs", 0), 1);
}

// A day's run that ends after midnight still plays for the day of its map: the best and the
// ghost go under that date, and a new race on that map finds them there.
TEST_F(ScoredRun, ADailyRunRecordsUnderTheDateOfItsMap) {
    constexpr const char* MAP_DAY = "2026-03-06";
    std::vector<std::string> posted;
    const Connection on_post = game().daily_to_post.connect(
        [&](std::string date, double, double, bool) { posted.push_back(date); });
    Json map = world.map("flat");
    map["id"] = "daily_20260306";
    RaceSetup s = setup(map, RaceMode::daily);  // today is the 7th
    s.ghosts = GhostStore(data / "ghosts");
    Race race(world.content(), std::move(s));
    EXPECT_EQ(race.day(), MAP_DAY);
    EXPECT_EQ(race.ghost_key(), std::string("daily_") + MAP_DAY);
    drive_to_end(race);
    ASSERT_EQ(race.end_reason(), RunEnd::finish);

    EXPECT_TRUE(game().daily_best().contains(MAP_DAY));
    EXPECT_FALSE(game().daily_best().contains(TODAY));
    EXPECT_EQ(posted, std::vector<std::string>{MAP_DAY});
    EXPECT_TRUE(race.last_end()->ghost_saved);
    EXPECT_TRUE(std::filesystem::exists(data / "ghosts" / "daily_2026-03-06.ghost"));

    RaceSetup again = setup(map, RaceMode::daily);
    again.ghosts = GhostStore(data / "ghosts");
    const Race next(world.content(), std::move(again));
    EXPECT_DOUBLE_EQ(next.best_dist(), 76.0);
    EXPECT_TRUE(next.stored_ghost().playable());
}

// A continue gives the run a second end, but it stays one run: the purse gets each coin
// once, the totals count one run with its figures up to the last end, and the rewarded
// double pays each coin at most once.
TEST_F(ScoredRun, AContinuedRunPaysAndCountsEachCoinOnce) {
    const std::int64_t purse = game().coins();
    const int first_trick = award_of(TrickKind::Perfect).coins;
    const int second_trick = award_of(TrickKind::Backflip).coins;
    Race race(world.content(), setup(flat_map(150)));
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 20); }));
    pay_trick(race, TrickKind::Perfect);
    race.car().crash();
    drive_to_end(race);
    EXPECT_EQ(race.last_end()->coins_credited, first_trick);
    EXPECT_EQ(game().coins(), purse + first_trick);
    EXPECT_EQ(race.double_coins(), first_trick);
    EXPECT_EQ(race.double_coins(), 0) << "the offer pays once";
    EXPECT_EQ(game().coins(), purse + 2 * first_trick);

    ASSERT_TRUE(race.continue_run());
    EXPECT_EQ(race.double_coins(), 0) << "nothing to double while the run is on";
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 40); }));
    pay_trick(race, TrickKind::Backflip);
    race.car().crash();
    drive_to_end(race);
    const RunEndInfo& end = *race.last_end();
    EXPECT_EQ(end.coins_credited, second_trick);
    EXPECT_EQ(end.stats.coins, first_trick + second_trick) << "the run's figures stay whole";
    EXPECT_EQ(game().coins(), purse + 2 * first_trick + second_trick);
    EXPECT_EQ(race.doublable_coins(), second_trick);
    EXPECT_EQ(race.double_coins(), second_trick);
    EXPECT_EQ(game().coins(), purse + 2 * first_trick + 2 * second_trick);

    const Json& totals = game().totals();
    EXPECT_EQ(jget<int>(totals, "runs", -1), 1);
    EXPECT_EQ(jget<int>(totals, "coins", -1), first_trick + second_trick);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "dist", -1), end.stats.dist);
    EXPECT_DOUBLE_EQ(jget<double>(totals, "time", -1), end.stats.time);
    EXPECT_EQ(jget<int>(totals, "crashes", -1), 2);
}

// A double left untaken at the first end pays, at the second, the whole run once.
TEST_F(ScoredRun, ADoubleAfterTheSecondEndAloneDoublesTheWholeRun) {
    const std::int64_t purse = game().coins();
    const int trick = award_of(TrickKind::Perfect).coins;
    Race race(world.content(), setup(flat_map(150)));
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 20); }));
    pay_trick(race, TrickKind::Perfect);
    race.car().crash();
    drive_to_end(race);
    ASSERT_TRUE(race.continue_run());
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 40); }));
    pay_trick(race, TrickKind::Perfect);
    race.car().crash();
    drive_to_end(race);
    EXPECT_EQ(race.double_coins(), 2 * trick);
    EXPECT_EQ(game().coins(), purse + 4 * trick);
}

// A crash is counted as one in the totals, unless the tank was dry: then it is a fuel-out.
TEST_F(ScoredRun, ACrashWithADryTankEndsAsFuel) {
    struct Case {
        const char* name;
        bool dry;
        RunEnd reason;
        int crashes, fuel_outs;
    } cases[] = {
        // the totals add up over the cases
        {"crash", false, RunEnd::crash, 1, 0},
        {"crash_on_a_dry_tank", true, RunEnd::fuel, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Race race(world.content(), setup(flat_map(150)));
        ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 20); }));
        if (c.dry) {
            race.car().fuel = 0.0;
            race.step(GAS);  // the car finds its tank dry
        }
        race.car().crash();
        EXPECT_FALSE(race.ended()) << "the end waits for the crash to play out";
        drive_to_end(race);
        EXPECT_EQ(race.end_reason(), c.reason);
        EXPECT_EQ(race.last_end()->stats.reason, c.reason);
        EXPECT_EQ(jget<int>(game().totals(), "crashes", -1), c.crashes);
        EXPECT_EQ(jget<int>(game().totals(), "fuel_outs", -1), c.fuel_outs);
    }
}

// A car that crashes just short of the finish and slides over the line has not finished,
// and its distance stops at the line.
TEST_F(ScoredRun, ACrashSlidingOverTheLineCountsTheFinishDistanceOnly) {
    Race race(world.content(), setup(flat_map(40)));
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 40); }));
    race.car().crash();
    drive_to_end(race);
    ASSERT_EQ(race.end_reason(), RunEnd::crash);
    ASSERT_GT(race.dist(), 40.0) << "the car has slid over the line";
    const RunEndInfo& end = *race.last_end();
    EXPECT_FALSE(end.finished);
    EXPECT_DOUBLE_EQ(end.dist, 40.0);
    EXPECT_DOUBLE_EQ(end.stats.dist, 40.0);
    EXPECT_DOUBLE_EQ(jget<double>(game().best_of("long_flat"), "best_dist", -1), 40.0);
    EXPECT_EQ(game().stars_of("long_flat"), (Stars{false, false, false}));
    EXPECT_DOUBLE_EQ(jget<double>(game().totals(), "dist", -1), 40.0);
}

// The test modes score a run but keep the lifetime totals out of it.
TEST_F(ScoredRun, ATestModeGameKeepsNoTotals) {
    const auto quiet = make_game(true);
    RaceSetup s = setup(world.map("flat"));
    s.game = quiet.get();
    Race race(world.content(), std::move(s));
    ::testing::internal::CaptureStdout();
    drive_to_end(race);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("RESULT map=flat"), std::string::npos);
    EXPECT_EQ(jget<int>(quiet->totals(), "runs", -1), 0);
    EXPECT_EQ(quiet->stars_of("flat"), (Stars{true, true, false}));
}

// A checkpoint of a finite map tops the tank up by 15 %, never beyond full.
TEST_F(ScoredRun, ACheckpointRefuelStopsAtAFullTank) {
    Race race(world.content(), setup(flat_map(150, {20.0})));
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return past(r, 15); }));
    const double tank = race.car().params().tank;
    race.car().fuel = tank * 0.95;
    ASSERT_TRUE(
        RaceWorld::run_until(race, GAS, [](const Race& r) { return r.last_checkpoint() >= 0; }));
    EXPECT_LE(race.car().fuel, tank);
    EXPECT_GT(race.car().fuel, tank * 0.99);
}

// What a score post hands over drives a fresh race of the same track and car, set up as the
// service sets one up (nobody's records, no ghosts), to the same end on the same step. Once a
// continue has put the car back, the pedals no longer replay the run: nothing is handed over.
TEST_F(ScoredRun, TheHandedTapeReplaysTheRunAndAContinuedRunHandsNone) {
    const UpgradeLevels levels{.engine = 4, .tyres = 2};
    const auto career = [&](Game* scorer, UpgradeLevels at) {
        RaceSetup s = setup(world.map("track_one"), RaceMode::career);
        s.game = scorer;
        s.levels = at;
        s.fuel = 0.15;
        return s;
    };
    Race race(world.content(), career(&game(), levels));
    // Gas with a lift and a touch of nitro: a tape of several runs.
    while (!race.ended() && race.steps() < 120 * 120) {
        const std::uint64_t s = race.steps();
        race.step({.gas = s < 400 || s > 460, .nitro = s > 100 && s < 160});
    }
    ASSERT_TRUE(race.ended());
    const std::optional<RunTape> tape = race.run_tape();
    ASSERT_TRUE(tape);
    EXPECT_EQ(tape->levels, levels);
    EXPECT_GT(tape->pedals.runs(), 3u);

    Race replay(world.content(), career(nullptr, tape->levels));
    auto reader = tape->pedals.reader();
    while (!replay.ended() && !reader.done()) replay.step(reader.next());
    ASSERT_TRUE(replay.ended());
    EXPECT_EQ(replay.steps(), race.steps()) << "the tape ends on the step that ended the run";
    EXPECT_EQ(replay.end_reason(), race.end_reason());
    EXPECT_DOUBLE_EQ(replay.last_end()->stats.dist, race.last_end()->stats.dist);
    EXPECT_DOUBLE_EQ(replay.last_end()->stats.time, race.last_end()->stats.time);

    ASSERT_TRUE(race.continue_run());
    EXPECT_FALSE(race.run_tape());
    for (int i = 0; i < 120; ++i) race.step(GAS);
    EXPECT_FALSE(race.run_tape());
}

}  // namespace
}  // namespace tarvenza::test
