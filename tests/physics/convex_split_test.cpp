/*
 * Checks that ConvexSplit cuts an outline into convex pieces of three to eight corners that
 * together cover its area. The parameterised test gets each outline with its area worked out by
 * hand and measures the pieces with the area and convex helpers. Both helpers are signed, so they
 * also pin down the winding of the pieces. Outlines that cross themselves have a test of their
 * own.
 */
#include "physics/convex_split.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tarvenza {
namespace {

// Shoelace sum: positive for points running clockwise on a screen whose y grows downwards,
// negative for the other way round.
double area(const std::vector<Vec2>& p) {
    double twice = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) twice += p[i].cross(p[(i + 1) % p.size()]);
    return twice * 0.5;
}

// Looks at the turn at each corner, wrapping round the end. The small tolerance lets straight runs
// through; a turn the other way fails, so a convex piece wound negatively fails too.
bool convex(const std::vector<Vec2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if ((b - a).cross(c - b) < -1e-9) return false;
    }
    return true;
}

struct Outline {
    const char* name;
    std::vector<Vec2> points;
    double area;
};
void PrintTo(const Outline& c, std::ostream* os) { *os << c.name; }

std::vector<Vec2> circle(int n, double r) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) p.push_back(Vec2{r, 0}.rotated(2 * std::numbers::pi * i / n));
    return p;
}

class Split : public ::testing::TestWithParam<Outline> {};

TEST_P(Split, PiecesAreConvexSmallAndCoverTheOutline) {
    const auto pieces = ConvexSplit::pieces(GetParam().points);
    ASSERT_FALSE(pieces.empty());
    double total = 0.0;
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.size(), 8u);
        EXPECT_GE(piece.size(), 3u);
        EXPECT_TRUE(convex(piece));
        // Holds for both boxes, though their points run in opposite directions: pieces come out
        // with positive winding whichever way the outline was given.
        EXPECT_GT(area(piece), 0.0);
        total += area(piece);
    }
    EXPECT_NEAR(total, GetParam().area, GetParam().area * 1e-6);
}

// Twenty triangles with two sides of 100 and 18 degrees between them: about 30902, a little under
// the full circle's 31416.
const double CIRCLE20 = 20 * 0.5 * 100 * 100 * std::sin(2 * std::numbers::pi / 20);

INSTANTIATE_TEST_SUITE_P(
    Outlines, Split,
    ::testing::Values(
        Outline{"box_clockwise_on_screen", {{-50, -10}, {50, -10}, {50, 10}, {-50, 10}}, 2000},
        Outline{"box_other_way", {{-50, 10}, {50, 10}, {50, -10}, {-50, -10}}, 2000},
        Outline{"twenty_gon", circle(20, 100), CIRCLE20},
        // A car: long body with a cab on top (concave where the cab meets the bonnet).
        Outline{"car_with_cab",
                {{-60, 10},
                 {60, 10},
                 {60, -10},
                 {20, -10},
                 {10, -30},
                 {-30, -30},
                 {-40, -10},
                 {-60, -10}},
                120 * 20 + (40 + 60) / 2.0 * 20},
        Outline{"duplicates_and_straight_runs",
                {{0, 0}, {0, 0}, {50, 0}, {100, 0}, {100, 50}, {0, 50}},
                5000}),
    [](const auto& info) { return std::string(info.param.name); });

// Car files come from downloaded packs: a crossing outline must still give usable pieces.
TEST(Split, SelfCrossingOutlineStillGivesConvexPieces) {
    // The net area is 15000, so pieces must come out; their total is left unchecked.
    const std::vector<Vec2> crossing{{0, 0}, {200, 0}, {200, 100}, {0, 100}, {100, -50}};
    const auto pieces = ConvexSplit::pieces(crossing);
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(convex(piece));
    }
    const std::vector<Vec2> bow_tie{{0, 0}, {100, 100}, {100, 0}, {0, 100}};  // no net area
    EXPECT_TRUE(ConvexSplit::pieces(bow_tie).empty());
}

}  // namespace
}  // namespace tarvenza
