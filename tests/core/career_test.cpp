// Career progress: records and stars of endless and finite maps, unlocking by total stars,
// daily bests and the lifetime totals.
#include <limits>

#include "game_world.h"

namespace tarvenza::test {
namespace {

using CareerTest = GameWorld;

// Builds the expected new_stars, which holds star indices counted from 0. The call's parentheses
// also keep the commas of the list from splitting the arguments of EXPECT_EQ.
std::vector<int> stars(std::initializer_list<int> s) { return s; }

TEST_F(CareerTest, EndlessRunsCountAndRecordTheFarthestDistance) {
    Game& g = launch();
    // campo has no star distances of its own: 500, 1500, 3000.
    RunResult r = g.submit_run("campo", false, 0.8, 5.0, 3, false, {});
    // 0.8 m does not pass the 1 m a record needs, so the best stays at 0.0 while the run is still
    // counted.
    EXPECT_FALSE(r.record);
    EXPECT_TRUE(r.new_stars.empty());
    EXPECT_EQ(g.best_of("campo"), (Json{{"best_dist", 0.0}, {"runs", 1}}));

    r = g.submit_run("campo", false, 600.0, 50.0, 0, false, {});
    EXPECT_TRUE(r.record);
    EXPECT_EQ(r.new_stars, stars({0}));
    // Shorter than the 600 m before it, so it changes neither the best nor the stars, but it still
    // raises runs to 3.
    r = g.submit_run("campo", false, 550.0, 40.0, 0, false, {});
    EXPECT_FALSE(r.record);
    EXPECT_TRUE(r.new_stars.empty());
    EXPECT_EQ(g.stars_of("campo"), (Stars{true, false, false}));
    EXPECT_EQ(jget<int>(g.best_of("campo"), "runs", 0), 3);
    EXPECT_DOUBLE_EQ(jget<double>(g.best_of("campo"), "best_dist", 0), 600.0);
}

TEST_F(CareerTest, EndlessStarsUseTheMapsOwnDistances) {
    Game& g = launch();
    // 250 m reaches the first two distances and not the third. The next run passes all three but
    // reports only star 2, because new_stars leaves out those already held.
    const RunResult r = g.submit_run("douro", false, 250.0, 30.0, 0, false, {});  // 100, 200, 300
    EXPECT_EQ(r.new_stars, stars({0, 1}));
    EXPECT_EQ(g.submit_run("douro", false, 3000.0, 30.0, 0, false, {}).new_stars, stars({2}));
    EXPECT_EQ(g.total_stars(), 3);
}

// A star's distance earns the star when reached exactly; a record must pass the best and
// 1 m, not just equal them.
TEST_F(CareerTest, EndlessStarsAndRecordsAtTheirExactBoundaries) {
    // The steps share one game, so each is judged against the best left by those before it. 100.0
    // after 99.99 is a record by a single centimetre: the 1 m is a floor for the distance, not a
    // margin over the old best.
    struct Step {
        double dist;
        bool record;
        Stars stars;
    } steps[] = {
        {1.0, false, {false, false, false}},  {99.99, true, {false, false, false}},
        {100.0, true, {true, false, false}},  {100.0, false, {true, false, false}},
        {199.99, true, {true, false, false}}, {300.0, true, {true, true, true}},
    };
    Game& g = launch();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dist);
        EXPECT_EQ(g.submit_run("douro", false, s.dist, 10.0, 0, false, {}).record, s.record);
        EXPECT_EQ(g.stars_of("douro"), s.stars);
    }
}

// The coin star needs the objective's coins exactly; a map opens at exactly its stars.
TEST_F(CareerTest, CoinStarsAndUnlocksAtTheirExactBoundaries) {
    Game& g = launch();
    // 49 coins miss an objective of 50 by one. Star 1 is earned without finishing, so the coin
    // star does not depend on the finish.
    EXPECT_TRUE(
        g.submit_run("hill", false, 10.0, 3.0, 49, false, {{"coins", 50}}).new_stars.empty());
    EXPECT_EQ(g.submit_run("hill", false, 10.0, 3.0, 50, false, {{"coins", 50}}).new_stars,
              stars({1}));

    // hill keeps the coin star from above, so the total is one more than the stars of douro. At
    // 199 m that makes 1 + 1 = 2 and campo stays shut, at 200 m 1 + 2 = 3 and it opens.
    struct Case {
        double douro_best;           // its stars at 100, 200, 300 m
        bool hill_open, campo_open;  // 1 and 3 stars to open
    } cases[] = {{0.0, true, false}, {199.0, true, false}, {200.0, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.douro_best);
        // Writing only best_dist is enough, because the stars of an endless map are worked out
        // from its distance and are not stored.
        g.career()["douro"] = {{"best_dist", c.douro_best}};
        EXPECT_EQ(g.map_unlocked("hill"), c.hill_open);
        EXPECT_EQ(g.map_unlocked("campo"), c.campo_open);
    }
    // Removes the stored coin star as well, so that the total really drops to 0 and hill, which
    // needs 1, is locked again.
    g.career().erase("hill");
    g.career()["douro"] = {{"best_dist", 0.0}};
    EXPECT_EQ(g.total_stars(), 0);
    EXPECT_FALSE(g.map_unlocked("hill"));
}

TEST_F(CareerTest, FiniteMapRecordsFollowTheFirstFinish) {
    // The steps run in order on one game. Until the first finish the farthest distance is the
    // record and best_time stays 0.0, meaning no finish yet. From then on only a shorter time
    // counts: 99 s does not beat 95 s, 90 s does.
    struct Step {
        bool finished;
        double dist, time;
        bool record;
        double best_dist, best_time;
    } steps[] = {
        {false, 300.0, 40.0, true, 300.0, 0.0},  // never finished: the farthest counts
        {false, 200.0, 30.0, false, 300.0, 0.0},
        {true, 800.0, 95.0, true, 800.0, 95.0},    // the first finish
        {false, 790.0, 20.0, false, 800.0, 95.0},  // once finished, distance is no record
        {true, 800.0, 99.0, false, 800.0, 95.0},
        {true, 800.0, 90.0, true, 800.0, 90.0},
    };
    Game& g = launch();
    for (const Step& s : steps) {
        const RunResult r =
            g.submit_run("hill", s.finished, s.dist, s.time, 0, false, {{"coins", 50}});
        const Json best = g.best_of("hill");
        EXPECT_EQ(r.record, s.record) << s.dist << " " << s.time;
        // The default of -1 differs from every expected value, so a missing key cannot pass for a
        // stored 0.0.
        EXPECT_DOUBLE_EQ(jget<double>(best, "best_dist", -1), s.best_dist);
        EXPECT_DOUBLE_EQ(jget<double>(best, "best_time", -1), s.best_time);
    }
}

TEST_F(CareerTest, FiniteStarsAreEarnedOnceAndNeverLost) {
    Game& g = launch();
    RunResult r = g.submit_run("hill", false, 100.0, 10.0, 60, false, {{"coins", 50}});
    EXPECT_EQ(r.new_stars, stars({1}));
    // This run has only 10 coins, short of the 50 asked for, yet star 1 from the first run stays.
    // The finish adds star 0, and the flag after the coins adds star 2.
    r = g.submit_run("hill", true, 800.0, 80.0, 10, true, {{"coins", 50}});
    EXPECT_EQ(r.new_stars, stars({0, 2}));
    r = g.submit_run("hill", false, 10.0, 3.0, 0, false, {{"coins", 50}});
    EXPECT_TRUE(r.new_stars.empty());
    EXPECT_EQ(g.stars_of("hill"), (Stars{true, true, true}));
}

TEST_F(CareerTest, WithoutACoinObjectiveTheCoinStarIsOutOfReach) {
    Game& g = launch();
    // Without a coins entry there is no number to reach, so even 100000 coins earn nothing and
    // just the star for the finish is new. The objective "none" is no object at all and is treated
    // the same way.
    const RunResult r = g.submit_run("hill", true, 800.0, 80.0, 100000, false, Json::object());
    EXPECT_EQ(r.new_stars, stars({0}));
    EXPECT_EQ(g.submit_run("hill", true, 800.0, 70.0, 100000, false, "none").new_stars, stars({}));
}

TEST_F(CareerTest, AnEntryFromTheServiceBestsIsCompletedByTheNextRun) {
    Game& g = launch();
    // The entry holds a distance and nothing else. The run does not beat 500 m, but saving it
    // fills in best_time and the stars, so later readers find the full set of keys.
    g.career()["hill"] = {{"best_dist", 500.0}};
    const RunResult r = g.submit_run("hill", false, 400.0, 30.0, 0, false, {});
    EXPECT_FALSE(r.record);
    EXPECT_EQ(g.best_of("hill"),
              (Json{{"best_dist", 500.0}, {"best_time", 0.0}, {"stars", {false, false, false}}}));
}

TEST_F(CareerTest, TotalStarsCountStoredStarsButNotUnknownTracks) {
    Game& g = launch();
    // hill and gone_event count 2 stored stars each, which makes 4. gone_track has only a
    // distance, and without its map there are no star distances to measure it by, so it adds 0.
    // douro at 50 m adds 0 too.
    g.career() = {
        {"hill", {{"stars", {true, false, true}}}},
        {"gone_event", {{"stars", {true, true, false}}}},  // its pack was removed
        {"gone_track", {{"best_dist", 99999.0}, {"runs", 4}}},
        {"douro", {{"best_dist", 50.0}}},  // short of its first star at 100 m
    };
    EXPECT_EQ(g.total_stars(), 4);
    EXPECT_EQ(g.unlock_stars("campo"), 3);
    EXPECT_EQ(g.unlock_stars("douro"), 0);
    EXPECT_TRUE(g.map_unlocked("campo"));
    // Leaves the 2 stars of hill, one short of the 3 that campo needs.
    g.career().erase("gone_event");
    EXPECT_FALSE(g.map_unlocked("campo"));
    // A map the registry does not know has no star price, so it counts as open.
    EXPECT_TRUE(g.map_unlocked("unknown"));
}

TEST_F(CareerTest, DailyBestsAreReplacedOnlyWhenBeaten) {
    // The first finish replaces any distance, and later finishes compete on time alone: 85 s loses
    // to 80 s, 75.5 s wins. A day without a finish keeps the time 0.0 even though its run lasted
    // 50 s.
    struct Step {
        double dist, time;
        bool finished;
        bool posted;
        double best_dist, best_time;
    } steps[] = {
        {300.0, 50.0, false, true, 300.0, 0.0},
        {200.0, 10.0, false, false, 300.0, 0.0},
        {900.0, 80.0, true, true, 900.0, 80.0},
        {950.0, 20.0, false, false, 900.0, 80.0},  // a finish beats any distance
        {900.0, 85.0, true, false, 900.0, 80.0},
        {900.0, 75.5, true, true, 900.0, 75.5},
    };
    Game& g = launch();
    int posts = 0;
    // The signal must fire exactly when the stored best changes. The count is compared after every
    // step, so a post that is missing or one too many shows at the step that caused it.
    const Connection c =
        g.daily_to_post.connect([&](const std::string& date, double, double, bool) {
            EXPECT_EQ(date, "2026-03-07");
            ++posts;
        });
    int expected_posts = 0;
    for (const Step& s : steps) {
        g.submit_daily("2026-03-07", s.dist, s.time, s.finished);
        expected_posts += s.posted ? 1 : 0;
        const Json best = jobject(g.daily_best(), "2026-03-07");
        EXPECT_EQ(posts, expected_posts) << s.dist;
        EXPECT_DOUBLE_EQ(jget<double>(best, "dist", -1), s.best_dist);
        EXPECT_DOUBLE_EQ(jget<double>(best, "time", -1), s.best_time);
    }
    // All six runs belong to one date and share a single entry.
    EXPECT_EQ(g.daily_best().size(), 1u);
}

TEST_F(CareerTest, TotalsAddUpRunsAndKeepTheMaxima) {
    Game& g = launch();
    g.add_totals({.dist = 300.5,
                  .time = 61.25,
                  .coins = 12,
                  .flips = 2,
                  .air = 4.5,
                  .max_air = 2.25,
                  .top_speed = 98.5,
                  .reason = RunEnd::crash});
    g.add_totals({.dist = 120.0,
                  .time = 20.0,
                  .coins = 3,
                  .flips = 1,
                  .air = 1.0,
                  .max_air = 1.0,
                  .top_speed = 120.0,
                  .reason = RunEnd::finish});
    // Distance, time, coins, flips and air are sums, 300.5 + 120.0 = 420.5 for the distance, while
    // max_air, top_speed and best_run keep the larger value, whichever run it came from. A finish
    // counts as neither a crash nor a fuel-out. The fractions are exact in binary, so plain
    // equality works.
    const Json expected = {{"runs", 2},    {"dist", 420.5},   {"coins", 15},        {"flips", 3},
                           {"air", 5.5},   {"max_air", 2.25}, {"top_speed", 120.0}, {"time", 81.25},
                           {"crashes", 1}, {"fuel_outs", 0},  {"best_run", 300.5}};
    EXPECT_EQ(g.totals(), expected);
}

// A run continued after its first end is still one run: its second end adds only what the
// run gained since, and a car put back behind its first end takes no distance away.
TEST_F(CareerTest, ASecondEndOfAContinuedRunAddsOnlyWhatCameAfterTheFirst) {
    Game& g = launch();
    const RunStats first = {.dist = 100.0,
                            .time = 30.0,
                            .coins = 40,
                            .flips = 1,
                            .air = 2.0,
                            .max_air = 1.5,
                            .top_speed = 90.0,
                            .reason = RunEnd::crash};
    g.add_totals(first);
    // The second argument holds the figures already added at the first end, and only the
    // difference is counted: 160.5 - 100 = 60.5 m and 70 - 40 = 30 coins.
    g.add_totals({.dist = 160.5,
                  .time = 45.5,
                  .coins = 70,
                  .flips = 3,
                  .air = 2.5,
                  .max_air = 1.25,
                  .top_speed = 95.0,
                  .reason = RunEnd::fuel},
                 first);
    // There is one run but both of its ends are counted, a crash and a fuel-out. max_air stays at
    // 1.5 because the second end brings only 1.25. best_run takes the full 160.5 m, not the 60.5 m
    // added.
    const Json expected = {{"runs", 1},    {"dist", 160.5},  {"coins", 70},       {"flips", 3},
                           {"air", 2.5},   {"max_air", 1.5}, {"top_speed", 95.0}, {"time", 45.5},
                           {"crashes", 1}, {"fuel_outs", 1}, {"best_run", 160.5}};
    EXPECT_EQ(g.totals(), expected);

    // Crashing again at once, a little behind the first end.
    g.add_totals({.dist = 99.0, .time = 31.0, .coins = 40, .reason = RunEnd::crash}, first);
    EXPECT_EQ(g.totals()["runs"], 1);
    EXPECT_DOUBLE_EQ(g.totals()["dist"].get<double>(), 160.5);
    EXPECT_DOUBLE_EQ(g.totals()["time"].get<double>(), 46.5);
    EXPECT_EQ(g.totals()["coins"], 70);
}

// Counts already at the limit (a hand-edited save) stay there rather than wrapping negative.
TEST_F(CareerTest, CountsAndTotalsAtTheLimitStayThere) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    Game& g = launch();
    g.career()["campo"] = {{"best_dist", 10.0}, {"runs", MAX}};
    // 5 m does not beat the stored 10 m, so the run only has to raise a counter that is already
    // full.
    g.submit_run("campo", false, 5.0, 1.0, 0, false, {});
    EXPECT_EQ(g.best_of("campo")["runs"], MAX);

    // The coins start 3 below the limit and 12 are added, so the sum itself would overflow, while
    // the other counts start at the limit. fuel_outs shows that a crash leaves the counter of the
    // other ending alone.
    g.totals() = {{"runs", MAX},   {"coins", MAX - 3}, {"flips", MAX},  {"crashes", MAX},
                  {"dist", 1e308}, {"time", 1.7e308},  {"fuel_outs", 0}};
    g.add_totals({.dist = 1e308, .time = 1e308, .coins = 12, .flips = 2, .reason = RunEnd::crash});
    const Json& t = g.totals();
    for (const char* key : {"runs", "coins", "flips", "crashes"}) EXPECT_EQ(t[key], MAX) << key;
    EXPECT_EQ(t["fuel_outs"], 0);
    // 1e308 + 1e308 is more than a double can hold and would become infinity, which JSON cannot
    // express and the library writes as null. The totals are held at the largest finite double
    // instead, so a saved game can be read back.
    for (const char* key : {"dist", "time"}) {
        ASSERT_TRUE(t[key].is_number_float()) << key << " is kept as a number, not as null";
        EXPECT_EQ(t[key].get<double>(), std::numeric_limits<double>::max()) << key;
    }
}

}  // namespace
}  // namespace tarvenza::test
