/*
 * Checks that MapGen turns sparse points in metres into ground samples in pixels, and turns a seed
 * or a date into a complete map record. The densify tests feed hand-made points and compare
 * samples, where a 25 px step is half a metre and screen y is -50 times the height. The generate
 * tests read the returned Json back through points_of or by key and test rules such as slope, coin
 * layout and checkpoint spacing. Golden tests then pin exact numbers for one seed and three dates,
 * so a change in the order or count of random draws shows up even when those rules still hold.
 */
#include "world/map_gen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace tarvenza {
namespace {

// Turns the record's stored point pairs back into Vec2, so tests can use metres by x and y and
// index by point number.
std::vector<Vec2> points_of(const Json& map) { return MapGen::points_from_json(map["points"]); }

// ---- densify ----------------------------------------------------------------------------

TEST(MapGenDensify, TwoPointsFallEvenly) {
    // The 10 m span is 500 px, so 20 steps of 25 px and 21 samples, both ends included. The 5 m
    // rise is 250 px, or 12.5 px less screen y per step.
    const std::vector<Vec2> pts{{0, 0}, {10, 5}};
    const std::vector<float> s = MapGen::densify(pts, 25.0);
    ASSERT_EQ(s.size(), 21u);
    for (std::size_t i = 0; i < s.size(); ++i)
        EXPECT_NEAR(s[i], -12.5 * static_cast<double>(i), 1e-4) << i;
}

// A curve needs an interval, so a lone point does not even yield its own height. A step of zero or
// less cannot advance along x, and the answer must be an empty list rather than a division by zero
// or an endless loop.
TEST(MapGenDensify, FewerThanTwoPointsOrNoStepGiveNothing) {
    const std::vector<Vec2> one{{0, 3}};
    const std::vector<Vec2> two{{0, 0}, {10, 5}};
    EXPECT_TRUE(MapGen::densify({}, 25.0).empty());
    EXPECT_TRUE(MapGen::densify(one, 25.0).empty());
    EXPECT_TRUE(MapGen::densify(two, 0.0).empty());
    EXPECT_TRUE(MapGen::densify(two, -25.0).empty());
}

TEST(MapGenDensify, SamplesStartAtZeroWhateverTheFirstPoint) {
    // Sample i stands for x = 25 * i px, counted from zero and not from the first point. With the
    // first point at 4 m, samples 0 to 7 lie before it, yet the count still follows from the last
    // point: 10 m gives 21.
    const std::vector<Vec2> pts{{4, 2}, {10, 2}};
    const std::vector<float> s = MapGen::densify(pts, 25.0);
    ASSERT_EQ(s.size(), 21u);
    for (float v : s) EXPECT_FLOAT_EQ(v, -100.0f);  // left of the first point: its height
}

// Monotone data must stay monotone (no overshoot past a crest or into a dip), with and
// without the tangent limiting kicking in.
TEST(MapGenDensify, MonotoneDataStaysMonotone) {
    // Each row is a trap for a smooth curve. In the plateau row the ground is level from 0 to 3 m
    // and then climbs 8 m; a tangent at 3 m that leaned towards that climb would make the level
    // stretch dip below zero.
    const std::vector<std::vector<Vec2>> cases{
        {{0, 0}, {3, 0.1}, {6, 5}, {9, 5.2}, {12, 12}, {15, 12}},  // steep jumps between flats
        {{0, 10}, {3, 9}, {6, 2}, {9, 1.9}, {12, 1.8}},            // falling
        {{0, 0}, {3, 0}, {6, 8}, {9, 8}, {12, 8.01}},              // plateaus
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const std::vector<float> s = MapGen::densify(cases[c], 25.0);
        const bool rising = cases[c].back().y > cases[c].front().y;
        // Neighbours are compared one by one, so a small dip between two points is caught even
        // when the points themselves are met. The 1e-3 px slack only absorbs float rounding.
        for (std::size_t i = 1; i < s.size(); ++i) {
            // Screen y falls as the ground rises.
            if (rising) {
                EXPECT_LE(s[i], s[i - 1] + 1e-3f) << "case " << c << " sample " << i;
            } else {
                EXPECT_GE(s[i], s[i - 1] - 1e-3f) << "case " << c << " sample " << i;
            }
        }
    }
}

// A rise onto a steeper one: the first interval's tangents, as ratios a = 1 and b to its
// secant, are scaled back onto the circle a² + b² = 9 only when they lie outside it. The
// sample halfway along the interval shows whether and how far they were scaled.
TEST(MapGenDensify, TangentsAreLimitedOnlyOutsideTheCircleOfThree) {
    // For far_outside the secants are 1 and 10, so the middle tangent is their mean, 5.5, and 1 +
    // 30.25 = 31.25 exceeds 9. Scaled by 0.5367, the halfway height is 0.5 + (1 - 5.5) * 0.5367 /
    // 8 = 0.198 m, which is -9.907 px. For just_inside the sum is 8.84, so nothing is scaled: 0.5
    // - 1.8 / 8 = 0.275 m, or -13.75 px.
    struct Case {
        const char* name;
        double third_height;  // m; the points are (0, 0), (1, 1) and (2, this)
        double halfway;       // screen y at 0.5 m
    } cases[] = {
        {"far_outside", 11.0, -9.906541151876421},   // b = 5.5: scaled by 3/√31.25
        {"just_outside", 6.0, -13.141458774368576},  // b = 3: scaled by 3/√10
        {"just_inside", 5.6, -13.75},                // b = 2.8: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vec2> pts{{0, 0}, {1, 1}, {2, c.third_height}};
        const std::vector<float> s = MapGen::densify(pts, 25.0);
        ASSERT_EQ(s.size(), 5u);
        EXPECT_NEAR(s[1], c.halfway, 1e-4);
        // Limiting may change the tangents but not the points: sample 2 is the point at 1 m.
        EXPECT_FLOAT_EQ(s[2], -50.0f);
        EXPECT_LT(s[1], 0.0f) << "no dip below the start of a rise";
    }
}

TEST(MapGenDensify, PassesThroughEveryPoint) {
    const std::vector<Vec2> pts{{0, 0}, {3, 1.5}, {6, -2}, {9, 0.25}};
    const std::vector<float> s = MapGen::densify(pts, 25.0);
    // Two samples per metre make the index p.x * 2, so the point at 9 m is sample 18. This works
    // only because each x here is a multiple of half a metre.
    for (const Vec2& p : pts)
        EXPECT_NEAR(s[static_cast<std::size_t>(p.x * 2)], -50.0 * p.y, 1e-3) << p.x;
}

TEST(MapGenRoundPts, SnapsBothCoordinatesToHundredths) {
    // The halves settle the rounding rule: 0.005 goes up to 0.01 and -0.015 goes down to -0.02, so
    // ties move away from zero on both sides.
    const std::vector<Vec2> pts{{1.234, -5.678}, {0.005, 2.0049}, {-0.015, 3.0}};
    const std::vector<Vec2> r = MapGen::round_pts(pts);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].x, 1.23);
    EXPECT_DOUBLE_EQ(r[0].y, -5.68);
    EXPECT_DOUBLE_EQ(r[1].x, 0.01);
    EXPECT_DOUBLE_EQ(r[1].y, 2.0);
    EXPECT_DOUBLE_EQ(r[2].x, -0.02);
}

// ---- generate ---------------------------------------------------------------------------

const Json NAME = {{"en", "Test"}};

// One generated map serves the whole suite: it is made before the first test and deleted after the
// last. Tests must only read it, since a change would leak into whichever test runs next.
class Generated1200 : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        map = new Json(MapGen::generate(4242, 1200.0, 0.5, "campo", "t1200", NAME,
                                        {{"checkpoint_every", 400}}));
    }
    static void TearDownTestSuite() { delete map; }
    static Json* map;
};
Json* Generated1200::map = nullptr;

TEST_F(Generated1200, SameArgumentsGiveTheSameRecord) {
    EXPECT_EQ(*map, MapGen::generate(4242, 1200.0, 0.5, "campo", "t1200", NAME,
                                     {{"checkpoint_every", 400}}));
    // Only the points are compared, so the checkpoint option left out of this call cannot cause
    // the difference; the seed must.
    EXPECT_NE((*map)["points"],
              MapGen::generate(4243, 1200.0, 0.5, "campo", "t1200", NAME)["points"]);
}

TEST_F(Generated1200, RecordKeys) {
    EXPECT_EQ((*map)["schema"], 2);
    EXPECT_EQ((*map)["id"], "t1200");
    EXPECT_EQ((*map)["theme"], "campo");
    EXPECT_EQ((*map)["name"], NAME);
    EXPECT_DOUBLE_EQ((*map)["length"].get<double>(), 1200.0);
    EXPECT_DOUBLE_EQ((*map)["finish"].get<double>(), 1200.0);
    EXPECT_DOUBLE_EQ((*map)["difficulty"].get<double>(), 0.5);
    EXPECT_EQ((*map)["checkpoints"], Json({400.0, 800.0}));
}

TEST_F(Generated1200, PointsRunOutLevelAndStartFlat) {
    const std::vector<Vec2> pts = points_of(*map);
    // Points stand 3 m apart, so 428 of them end at 427 * 3 = 1281 m, leaving 81 m of ground to
    // roll out on past the finish.
    ASSERT_EQ(pts.size(), 428u);
    EXPECT_DOUBLE_EQ(pts.back().x, 1281.0);
    EXPECT_EQ(pts.front(), (Vec2{0, 0}));
    const double finish_level = pts[399].y;  // x = 1197, the first point past 1195
    for (const Vec2& p : pts) {
        // Rounding a value that is already snapped gives the same double back, so this proves that
        // the stored coordinates are in hundredths.
        EXPECT_DOUBLE_EQ(p.x, std::round(p.x * 100) / 100);
        EXPECT_DOUBLE_EQ(p.y, std::round(p.y * 100) / 100);
        if (p.x <= 25.0) {
            EXPECT_DOUBLE_EQ(p.y, 0.0) << p.x;
        }
        if (p.x > 1195.0) {
            EXPECT_DOUBLE_EQ(p.y, finish_level) << p.x;
        }
    }
}

TEST(MapGenGenerate, SlopeLimitHoldsWithoutKickers) {
    // No ramps, so no kicker may break the limit anywhere.
    for (double d : {0.25, 0.6, 0.9}) {
        const Json map =
            MapGen::generate(31, 1500, d, "noite", "s", NAME,
                             {{"features", {"hill", "steep", "valley", "bumps"}}, {"trend", 0.03}});
        const std::vector<Vec2> pts = points_of(map);
        // Points are 3 m apart, so the largest step is three times the slope limit: at 0.25 that
        // is 3 * 0.645 = 1.935 m. Snapping can move each of two neighbours by 0.005, hence the
        // extra 0.01.
        const double max_step = 3.0 * (0.55 + 0.38 * d) + 0.0100001;  // plus the snapping
        double steepest = 0;
        for (std::size_t i = 1; i < pts.size(); ++i)
            steepest = std::max(steepest, std::abs(pts[i].y - pts[i - 1].y));
        EXPECT_LE(steepest, max_step) << d;
        // Without this lower bound a nearly level map would pass, and the limit would never be put
        // to the test.
        EXPECT_GT(steepest, 0.5 * max_step) << "the limit should be reached somewhere at " << d;
    }
}

TEST_F(Generated1200, CoinArcsAndObjective) {
    const Json& coins = (*map)["coins"];
    ASSERT_FALSE(coins.empty());
    // Split into arcs: coins of one arc are 1.6 m apart, arcs at least 45 m.
    std::vector<std::vector<Json>> arcs;
    // Far enough back that the first coin always opens an arc; otherwise arcs.back() below would
    // be called on an empty list.
    double last_x = -1e9;
    int sum = 0;
    for (const Json& c : coins) {
        const double x = c[0].get<double>();
        // A coin is stored as x, height and value. The 10 m threshold lies well between the
        // spacing inside an arc and the distance between arcs.
        if (x - last_x > 10.0) arcs.emplace_back();
        arcs.back().push_back(c);
        last_x = x;
        sum += c[2].get<int>();
        EXPECT_TRUE(c[2] == 5 || c[2] == 25);
    }
    EXPECT_DOUBLE_EQ(coins[0][0].get<double>(), 45.0);
    for (const auto& arc : arcs) {
        ASSERT_GE(arc.size(), 6u);
        ASSERT_LE(arc.size(), 9u);
        for (std::size_t j = 0; j < arc.size(); ++j) {
            if (j != arc.size() / 2) {
                EXPECT_EQ(arc[j][2], 5) << "only the middle coin may be worth 25";
            }
        }
        EXPECT_LT(arc.front()[0].get<double>(), 1200.0 - 30.0);
    }
    // The goal is 60 % of the total value, rounded to tens: a sum of 680 gives 408, so 410.
    const int objective = (*map)["objectives"]["coins"].get<int>();
    EXPECT_EQ(objective % 10, 0);
    EXPECT_NEAR(objective, 0.6 * sum, 5.0);
}

TEST(MapGenGenerate, CheckpointSpacing) {
    struct Case {
        double length, every;
        Json expected;
    };
    // A checkpoint that would fall on the finish is left out, so 1200 m at every 400 stops at 800.
    // A map shorter than the spacing must hold an empty array, not null.
    const Case cases[] = {
        {1200, 400, {400.0, 800.0}},
        {2500, 500, {500.0, 1000.0, 1500.0, 2000.0}},
        {1500, 500, {500.0, 1000.0}},
        {300, 500, Json::array()},
    };
    for (const Case& c : cases) {
        const Json map =
            MapGen::generate(1, c.length, 0.3, "campo", "c", NAME, {{"checkpoint_every", c.every}});
        EXPECT_EQ(map["checkpoints"], c.expected) << c.length;
    }
}

TEST(MapGenGenerate, GivenTrickIsKeptElseOneOfTheFive) {
    EXPECT_EQ(MapGen::generate(9, 800, 0.4, "campo", "a", NAME,
                               {{"trick", "backflip"}})["objectives"]["trick"],
              "backflip");
    const std::set<std::string> tricks{"flip", "air", "backflip", "perfect", "frontflip"};
    std::set<std::string> seen;
    // Forty seeds must show at least three different tricks, so a generator stuck on one value
    // fails.
    for (int seed = 0; seed < 40; ++seed) {
        seen.insert(MapGen::generate(seed, 600, 0.4, "campo", "a", NAME)["objectives"]["trick"]
                        .get<std::string>());
    }
    for (const std::string& t : seen) EXPECT_TRUE(tricks.count(t)) << t;
    EXPECT_GT(seen.size(), 2u);
}

TEST(MapGenGenerate, ExtraRampLiftsItsCoinsAndBadFeatureListsFallBack) {
    // A kicker whose lip is within 30 m of the first arc (at 45 m) bows that arc high.
    const Json extra = {{"extra", {{{"type", "ramp"}, {"x", 50}, {"h", 3}, {"w", 10}}}}};
    const Json high = MapGen::generate(5, 600, 0.3, "campo", "a", NAME, extra);
    const Json low = MapGen::generate(5, 600, 0.3, "campo", "a", NAME);
    const auto peak = [](const Json& map) {
        double m = 0;
        for (const Json& c : map["coins"]) {
            // The first arc starts at 45 m and has at most nine coins, so it ends by 45 + 8 * 1.6
            // = 57.8 m; the 60 m cut keeps later arcs out.
            if (c[0].get<double>() < 60.0) m = std::max(m, c[1].get<double>());
        }
        return m;
    };
    EXPECT_GT(peak(high), 3.0);
    EXPECT_LT(peak(low), 2.0);
    // An empty or unusable list of kinds takes the default one instead of dividing by zero.
    EXPECT_EQ(MapGen::generate(5, 600, 0.3, "campo", "a", NAME, {{"features", Json::array()}}),
              low);
    EXPECT_EQ(MapGen::generate(5, 600, 0.3, "campo", "a", NAME, {{"features", {1, 2}}}), low);
}

// Golden values: the shipped maps and every daily map depend on this exact stream of draws.
TEST(MapGenGolden, Seed4242) {
    const Json map = MapGen::generate(4242, 1200.0, 0.5, "campo", "t1200", NAME);
    const std::vector<Vec2> pts = points_of(map);
    // Pairs of point index and height in metres; index 333 is x = 999 m. Exact comparison is
    // possible because heights are snapped to hundredths.
    const std::pair<std::size_t, double> samples[] = {
        {30, 1.43}, {60, -0.46}, {100, -2.46}, {150, -3.03}, {250, 3.19}, {333, 0.19}, {427, 0.01}};
    for (const auto& [i, y] : samples) EXPECT_DOUBLE_EQ(pts[i].y, y) << i;
    EXPECT_EQ(map["fuel"], Json({226.9, 459.7, 733.6, 1045.0}));
    EXPECT_EQ(map["coins"].size(), 130u);
    EXPECT_EQ(map["coins"][0], Json({45.0, 1.1, 5}));
    EXPECT_EQ(map["objectives"], Json({{"coins", 410}, {"trick", "flip"}}));
}

// ---- daily ------------------------------------------------------------------------------

TEST(MapGenDaily, ThemeDifficultyAndShapeFollowTheDate) {
    struct Case {
        const char* date;
        const char* id;
        const char* theme;
        double difficulty;
    };
    const Case cases[] = {
        {"2026-12-23", "daily_20261223", "campo", 0.85},
        {"2026-12-24", "daily_20261224", "montanha", 0.55},
        {"2026-12-25", "daily_20261225", "noite", 0.65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const Json map = MapGen::daily(c.date);
        EXPECT_EQ(map["id"], c.id);
        EXPECT_EQ(map["theme"], c.theme);
        EXPECT_NEAR(map["difficulty"].get<double>(), c.difficulty, 1e-12);
        // The finish at 1500 m is again followed by a run-out: 527 steps of 3 m reach 1581 m.
        EXPECT_EQ(map["points"].size(), 528u);
        EXPECT_DOUBLE_EQ(map["finish"].get<double>(), 1500.0);
        EXPECT_EQ(map["checkpoints"], Json({500.0, 1000.0}));
        EXPECT_EQ(map["name"]["en"], std::string("Challenge ") + c.date);
        EXPECT_EQ(map["name"]["pt"], std::string("Desafio ") + c.date);
        EXPECT_EQ(map["name"]["fr"], std::string("Défi ") + c.date);
        EXPECT_EQ(map["name"]["es"], std::string("Desafío ") + c.date);
        // A second call must give the same record, so every player sees one map per date and no
        // state may carry over between calls.
        EXPECT_EQ(map, MapGen::daily(c.date));
    }
    // The mountain's climb: the same seed without the trend would lie lower at the end.
    const Json mountain = MapGen::daily("2026-12-24");
    // Rebuilds the day by hand, with the date's digits as the seed and the trend set to zero.
    const Json flat = MapGen::generate(20261224, 1500, 0.55, "montanha", "daily_20261224",
                                       mountain["name"], {{"trend", 0.0}, {"fuel_every", 300}});
    EXPECT_NE(mountain["points"], flat["points"]);
}

TEST(MapGenDaily, OddDateTextsStillGiveAMap) {
    // The long year has more digits than a 64-bit integer can hold, so reading the date must
    // survive overflow as well as text without digits. The point count shows that a full-length
    // map still comes out.
    for (const char* date : {"", "not a date", "99999999999999999999999-01-01"}) {
        const Json map = MapGen::daily(date);
        EXPECT_EQ(map["points"].size(), 528u) << date;
    }
}

TEST(MapGenDaily, Golden) {
    struct Case {
        const char* date;
        Json fuel, objectives;
    };
    // Fuel positions and the coin goal come from the generated layout, so a shifted draw is likely
    // to show here even if theme and difficulty still match.
    const Case cases[] = {
        {"2026-12-23", {228.1, 532.2, 858.7, 1156.6}, {{"coins", 590}, {"trick", "backflip"}}},
        {"2026-12-25", {223.7, 498.0, 840.7, 1160.5}, {{"coins", 520}, {"trick", "perfect"}}},
    };
    for (const Case& c : cases) {
        const Json day = MapGen::daily(c.date);
        EXPECT_EQ(day["fuel"], c.fuel) << c.date;
        EXPECT_EQ(day["objectives"], c.objectives) << c.date;
    }
    const Json map = MapGen::daily("2026-12-24");
    EXPECT_EQ(map["fuel"], Json({215.0, 536.4, 817.1, 1115.2}));
    EXPECT_EQ(map["coins"].size(), 167u);
    EXPECT_EQ(map["objectives"], Json({{"coins", 560}, {"trick", "frontflip"}}));
    // Index 200 is x = 600 m, and element 1 of a point is its height in metres.
    EXPECT_DOUBLE_EQ(map["points"][200][1].get<double>(), 18.71);
}

}  // namespace
}  // namespace tarvenza
