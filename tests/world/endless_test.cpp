/*
 * Exercises the endless track stream, which hands out terrain points, fuel, coins, checkpoints and
 * bridges one segment at a time. An Endless object carries state from call to call, so segments
 * must be taken in order, and most tests draw a run of them and join the points into one line.
 * They cover repeatability, spacing, difficulty, gaps and features that cross segment borders, odd
 * records and very long runs. The golden tests at the end pin exact output. Points are in metres
 * with y upwards, unlike the pixel terrain built from them.
 */
#include "world/endless.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/physics_world.h"
#include "world/terrain.h"

namespace tarvenza {
namespace {

// Compares doubles exactly, without tolerance, because two streams of one record must agree to the
// last bit.
bool same_segment(const EndlessSegment& a, const EndlessSegment& b) {
    return a.points == b.points && a.fuel == b.fuel && a.checkpoints == b.checkpoints &&
           a.coins == b.coins && a.bridges == b.bridges && a.x0 == b.x0 && a.x1 == b.x1;
}

// A stream with many gaps, so a few segments hold every bridge case.
const Json BRIDGY = {{"seed", 3}, {"bridge_chance", 0.4}, {"endless", true}};

// Starts a new Endless on each call, so the result is the first count segments from x = 0 and does
// not depend on earlier tests.
std::vector<EndlessSegment> stream(const Json& map, int count) {
    Endless e(map);
    std::vector<EndlessSegment> out;
    for (int i = 0; i < count; ++i) out.push_back(e.next_segment());
    return out;
}

// The points of consecutive segments joined into one line.
std::vector<Vec2> joined(const std::vector<EndlessSegment>& segs) {
    std::vector<Vec2> pts;
    for (const EndlessSegment& s : segs) pts.insert(pts.end(), s.points.begin(), s.points.end());
    return pts;
}

TEST(EndlessStream, TwoStreamsOfOneRecordAreIdentical) {
    for (const Json& map : {Json::object(), BRIDGY, Json{{"seed", 99}, {"trend", 0.02}}}) {
        Endless a(map), b(map);
        // The two calls act on separate objects, so the order in which the arguments are evaluated
        // can't affect the result.
        for (int i = 0; i < 12; ++i)
            EXPECT_TRUE(same_segment(a.next_segment(), b.next_segment())) << i;
    }
    EXPECT_FALSE(same_segment(Endless(Json{{"seed", 1}}).next_segment(),
                              Endless(Json{{"seed", 2}}).next_segment()));
}

TEST(EndlessStream, SegmentRanges) {
    const std::vector<EndlessSegment> segs = stream(Json::object(), 3);
    EXPECT_DOUBLE_EQ(segs[0].x0, 0.0);
    EXPECT_DOUBLE_EQ(segs[0].x1, 300.0);
    // Points are 3 m apart. The first segment holds both of its ends, 0 and 300, which makes 101.
    // Later ones leave out their start, already given by the segment before, so they hold 100 and
    // joining them repeats no point.
    ASSERT_EQ(segs[0].points.size(), 101u);
    EXPECT_DOUBLE_EQ(segs[0].points.front().x, 0.0);
    EXPECT_DOUBLE_EQ(segs[0].points.front().y, 0.0);
    EXPECT_DOUBLE_EQ(segs[0].points.back().x, 300.0);
    ASSERT_EQ(segs[1].points.size(), 100u);
    EXPECT_DOUBLE_EQ(segs[1].points.front().x, 303.0);
    EXPECT_DOUBLE_EQ(segs[1].points.back().x, 600.0);
    EXPECT_DOUBLE_EQ(segs[2].x0, 600.0);
    const std::vector<Vec2> pts = joined(segs);
    for (std::size_t i = 1; i < pts.size(); ++i)
        EXPECT_DOUBLE_EQ(pts[i].x - pts[i - 1].x, 3.0) << i;
}

TEST(EndlessStream, DifficultyCurve) {
    const Endless e(Json::object());
    const std::pair<double, double> table[] = {{0, 0.4},      {500, 0.547},   {1000, 0.672},
                                               {3000, 1.012}, {10000, 1.343}, {50000, 1.47}};
    for (const auto& [x, d] : table) EXPECT_NEAR(e.diff_at(x), d, 0.006) << x;
    // Far out the curve is held at its default ceiling of 1.55, here at 10000 km.
    EXPECT_DOUBLE_EQ(e.diff_at(1e7), 1.55);
    // Behind the start the value is not clamped to 0.4 but falls slightly in a straight line: at
    // -100 m it is 0.4 - 0.00024 = 0.39976.
    EXPECT_DOUBLE_EQ(e.diff_at(-100), 0.4 - 0.06 * 0.02 * 100 / 500);
}

TEST(EndlessStream, FuelCheckpointsAndCoins) {
    const std::vector<EndlessSegment> segs = stream(Json::object(), 6);
    ASSERT_FALSE(segs[0].fuel.empty());
    EXPECT_DOUBLE_EQ(segs[0].fuel[0], 182.0);
    std::vector<double> cps;
    for (const EndlessSegment& s : segs)
        cps.insert(cps.end(), s.checkpoints.begin(), s.checkpoints.end());
    // Six segments cover 0 to 1800 m, so the checkpoint at 2000 is not due yet.
    EXPECT_EQ(cps, (std::vector<double>{500, 1000, 1500}));
    for (const EndlessSegment& s : segs) {
        for (double f : s.fuel) {
            // The range is half open: fuel exactly on a border belongs to the later segment, so it
            // is neither lost nor given twice.
            EXPECT_GE(f, s.x0);
            EXPECT_LT(f, s.x1);
            EXPECT_DOUBLE_EQ(f, std::round(f * 10) / 10);
        }
        for (const Coin& c : s.coins) EXPECT_TRUE(c.value == 5 || c.value == 25);
    }
    EXPECT_DOUBLE_EQ(segs[0].coins.front().x, 45.0);
}

TEST(EndlessBridges, NoneBefore250AndWholeMetreWidths) {
    Endless e(BRIDGY);
    int bridges = 0;
    for (int i = 0; i < 30; ++i) {
        const EndlessSegment s = e.next_segment();
        for (const BridgeSpan& b : s.bridges) {
            ++bridges;
            EXPECT_GT(b.x0, 250.0);
            const double w = b.x1 - b.x0;
            EXPECT_DOUBLE_EQ(w, std::round(w));
            EXPECT_GE(w, 11.0);
            // The widest gap grows with the difficulty where it starts. At 0.4 the limit is
            // round(18.6) = 19 m, and at 1.55 it is round(28.95) = 29 m.
            EXPECT_LE(w, std::round(15.0 + 9.0 * e.diff_at(b.x0)));
        }
    }
    // Without this count the checks above would pass on a stream that made no bridges at all.
    EXPECT_GT(bridges, 10);
}

// The gap sits h below the deck with 2 m drops at its edges, and the ground past every gap
// carries on at the deck's height.
TEST(EndlessBridges, GapShapeAndDeckAfterTheGap) {
    const std::vector<EndlessSegment> segs = stream(BRIDGY, 30);
    const std::vector<Vec2> pts = joined(segs);
    int checked = 0;
    for (const EndlessSegment& s : segs) {
        for (const BridgeSpan& b : s.bridges) {
            const double w = b.x1 - b.x0;
            double depth = 0;
            for (const Vec2& p : pts) {
                // Only samples at least 2 m inside both edges count, since nearer ones lie on the
                // sloping sides and not on the floor.
                if (p.x >= b.x0 + 2 && p.x <= b.x1 - 2) depth = std::max(depth, b.deck - p.y);
            }
            ASSERT_GT(depth, 5.9);
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const Vec2& p = pts[i];
                if (p.x < b.x0 || p.x > b.x1) continue;
                const double bu = (p.x - b.x0) / w;
                // min(bu, 1 - bu) * w is the distance to the nearer edge in metres, and half of
                // it, capped at 1, is the share of the full depth. In a 20 m gap, 1 m in gives bu
                // = 0.05 and 0.05 * 20 / 2 = 0.5, so half depth.
                const double expected =
                    b.deck - depth * std::clamp(std::min(bu, 1 - bu) * w / 2, 0.0, 1.0);
                // The slack is about a hundredth of a metre because sampled heights come in steps
                // of 0.01, while the deck height is not rounded.
                EXPECT_NEAR(p.y, expected, 0.011) << "gap at " << b.x0 << ", x " << p.x;
                if (pts[i + 1].x > b.x1) {
                    EXPECT_NEAR(pts[i + 1].y, b.deck, 0.011) << "past the gap at " << b.x0;
                    ++checked;
                }
            }
        }
    }
    EXPECT_GT(checked, 10);
}

TEST(EndlessBridges, StraddlingGapIsReportedWhereItEnds) {
    Endless e(BRIDGY);
    int straddling = 0;
    for (int i = 0; i < 60; ++i) {
        const EndlessSegment s = e.next_segment();
        for (const BridgeSpan& b : s.bridges) {
            EXPECT_LE(b.x1, s.x1 + 3.0);  // finished here (its far side may be the next point)
            // Together with the line above, this pins the report to the segment holding the far
            // edge, give or take one 3 m step. A bridge reported a segment late would fail.
            EXPECT_GT(b.x1, s.x0 - 3.0);
            if (b.x0 < s.x0) ++straddling;
        }
    }
    EXPECT_GT(straddling, 0);
}

// Short segments show every feature while it is pending: each lasts past the segment that
// placed it, stays unchanged until it ends, and a finished steep lifts the ground for good.
TEST(EndlessFeatures, PendingFeaturesCarryOverAndSteepsLast) {
    // A negative base chance keeps every gap away, whatever the difficulty.
    Endless e(Json{{"seed", 11}, {"features", {"steep", "hill"}}, {"bridge_chance", -1}});
    // What was pending after the previous segment, compared with the present list to find the
    // features that have just left.
    std::vector<TerrainFeature> before;
    double lasting = 0;
    int straddled = 0;
    for (int i = 0; i < 400; ++i) {
        const EndlessSegment s = e.next_segment(12.0);
        for (const TerrainFeature& f : e.pending()) {
            EXPECT_GT(f.end(), s.x1);
            if (f.x < s.x0) ++straddled;
        }
        for (const TerrainFeature& f : before) {
            // Features carry no id, so they are matched by position, width, height and kind. One
            // that changed while pending therefore counts as gone and then fails the end check
            // below.
            const bool kept =
                std::any_of(e.pending().begin(), e.pending().end(), [&](const TerrainFeature& g) {
                    return g.x == f.x && g.w == f.w && g.h == f.h && g.kind == f.kind;
                });
            if (kept) continue;
            EXPECT_LE(f.end(), s.x1) << "a feature left before its end";
            // A finished hill leaves no lasting height, so only steeps are summed. The sum is
            // complete only while every steep outlasts the segment that placed it, since one that
            // came and went within a single call would never be in before.
            if (f.kind == FeatureKind::Steep) lasting += f.h;
        }
        before = e.pending();
    }
    EXPECT_GT(straddled, 50);
    EXPECT_NE(lasting, 0.0);
    EXPECT_NEAR(e.offset(), lasting, 1e-9);
}

TEST(EndlessStream, HostileRecordsNeitherStallNorBreak) {
    const Json cases[] = {
        {{"features", Json::array()}},
        {{"features", "ramp"}},
        {{"features", {"teleport", 3}}},
        {{"fuel_every", 0}, {"checkpoint_every", -5}, {"fuel_grow", -50}},
        {{"ramp_m", 0}, {"max_difficulty", -4}, {"difficulty", 1e300}},
        {{"seed", 1e30}, {"grow", 1e9}, {"bridge_chance", 7}},
        {{"seed", "text"}, {"trend", 1e200}},
    };
    for (const Json& map : cases) {
        Endless e(map);
        for (int i = 0; i < 5; ++i) {
            const EndlessSegment s = e.next_segment();
            // The number of points must not depend on the record: bad values may change the shape
            // of the ground but not its sampling.
            ASSERT_EQ(s.points.size(), i == 0 ? 101u : 100u) << map.dump();
            for (const Vec2& p : s.points) ASSERT_TRUE(std::isfinite(p.y)) << map.dump();
            // Spacings of zero or below, taken as they are, would never move on to the next item.
            // The bound catches a segment flooded with fuel or checkpoints.
            EXPECT_LT(s.fuel.size() + s.checkpoints.size(), 200u);
        }
    }
}

// The stream has no end, and neither has its ground: 200 km is no limit.
TEST(EndlessStream, GroundKeepsGrowingPast200Km) {
    const Json map = {{"id", "far"}, {"endless", true}, {"seed", 11}};
    PhysicsWorld world;
    Terrain terrain(world);
    terrain.build_endless(map);
    Endless stream(map);
    constexpr double PAST_M = 210000.0;
    while (terrain.length_px() < PAST_M * Terrain::PPM) {
        const double before = terrain.length_px();
        terrain.extend(stream.next_segment().points);
        // Each segment adds about 300 m. If the ground stopped growing, the loop condition would
        // stay true for ever, so this assertion also ends the loop.
        ASSERT_GT(terrain.length_px(), before + 290.0 * Terrain::PPM)
            << "stuck at " << before / Terrain::PPM << " m";
        // Drops ground far behind the newest end, here 5200 px or 104 m, so the chunk count
        // checked after the loop stays small however long the run.
        terrain.recycle(terrain.length_px() - 5200.0);
        world.step(1.0 / 120.0);
    }
    EXPECT_LE(terrain.chunks().size(), 20u);
}

TEST(EndlessGolden, DefaultRecord) {
    Endless e(Json::object());
    const EndlessSegment s0 = e.next_segment();
    const EndlessSegment s1 = e.next_segment();
    const EndlessSegment s2 = e.next_segment();
    const std::pair<int, double> samples[] = {{20, -0.71},  {50, -1.14},  {100, -2.09},
                                              {150, -4.76}, {200, -9.85}, {250, -8.32},
                                              {300, -16.5}};
    // The joined line starts at 0 with a point every 3 m, so index i lies at x = 3 * i: index 100
    // ends the first segment at 300 m, and index 300 is the last point, at 900 m.
    const std::vector<Vec2> pts = joined({s0, s1, s2});
    for (const auto& [i, y] : samples) EXPECT_DOUBLE_EQ(pts[static_cast<std::size_t>(i)].y, y) << i;
    EXPECT_EQ(s0.coins.size() + s1.coins.size() + s2.coins.size(), 105u);
    EXPECT_EQ(s1.fuel, (std::vector<double>{436.5}));
}

TEST(EndlessGolden, BridgyRecord) {
    const std::vector<EndlessSegment> segs = stream(BRIDGY, 4);
    std::vector<BridgeSpan> bridges;
    for (const EndlessSegment& s : segs)
        bridges.insert(bridges.end(), s.bridges.begin(), s.bridges.end());
    ASSERT_FALSE(bridges.empty());
    // The gap is exactly 19 m wide, but its edges fall between the 3 m samples, so the span can't
    // be recovered from the points alone. Any change in how the stream derives its numbers from a
    // record shows up here.
    EXPECT_EQ(bridges.front(),
              (BridgeSpan{851.02242699756562, 870.02242699756562, -4.2190036655733127}));
}

}  // namespace
}  // namespace tarvenza
