// Triangulation, band tessellation and canvas fitting: pure geometry, no GL needed.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/gfx/canvas_fit.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/triangulate.h"

namespace tarvenza {
namespace {

// Signed: the sign tells the winding, which is what the tiling test relies on.
double triangle_area(Vec2 a, Vec2 b, Vec2 c) { return 0.5 * (b - a).cross(c - a); }

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
    // n - 2 for a plain polygon; points lying on an edge may be dropped, leaving fewer.
    std::size_t max_triangles;
};
// Lets GoogleTest print a case by its name in failure messages.
void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class TriangulateTest : public ::testing::TestWithParam<PolygonCase> {};

// Two checks together show a proper tiling: each triangle turns the same way as the polygon, and
// their areas add up to its area. An overlap would make the sum too large and a gap too small.
TEST_P(TriangulateTest, TrianglesTileThePolygonWithItsWinding) {
    const auto& c = GetParam();
    const auto indices = triangulate(c.points);
    ASSERT_EQ(indices.size() % 3, 0u);
    // For cases with a limit of 0 this demands an empty result, so the loop below has nothing to
    // do.
    ASSERT_LE(indices.size(), c.max_triangles * 3);
    if (c.max_triangles > 0) {
        ASSERT_FALSE(indices.empty());
    }
    const double area = polygon_area(c.points);
    double sum = 0.0;
    for (std::size_t i = 0; i < indices.size(); i += 3) {
        const double t =
            triangle_area(c.points[indices[i]], c.points[indices[i + 1]], c.points[indices[i + 2]]);
        // The product is positive only if both areas have the same sign and neither is zero.
        EXPECT_GT(t * area, 0.0) << "triangle " << i / 3 << " is flipped or flat";
        sum += t;
    }
    // The tolerance grows with the area but does not fall below 1e-6 for tiny or degenerate
    // shapes.
    EXPECT_NEAR(sum, area, 1e-6 * std::max(1.0, std::abs(area)));
}

// Alternates between radius 100 at the tips and 40 in the notches: star(5) has 10 points and so at
// most 8 triangles.
std::vector<Vec2> star(int tips) {
    std::vector<Vec2> p;
    for (int i = 0; i < tips * 2; ++i) {
        const double a = std::numbers::pi * i / tips, r = i % 2 ? 40.0 : 100.0;
        p.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return p;
}

// The same shape with the opposite winding.
std::vector<Vec2> reversed(std::vector<Vec2> p) { return {p.rbegin(), p.rend()}; }

// A terrain chunk: a bumpy surface closed by two corners far below it.
std::vector<Vec2> ground_chunk() {
    // 49 surface points and two corners make 51 points, hence the limit of 49 triangles in the
    // case list.
    std::vector<Vec2> p;
    for (int i = 0; i <= 48; ++i)
        p.push_back({i * 25.0, 300 + 80 * std::sin(i * 0.4) + (i % 3) * 9.0});
    p.push_back({1200, 3400});
    p.push_back({0, 3400});
    return p;
}

// The limits follow from the distinct points: the comb has 12, giving 10, while repeated_points
// lists seven but has only four, giving 2. The last argument turns each case name into part of a
// test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TriangulateTest,
    ::testing::Values(
        PolygonCase{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2},
        PolygonCase{"square_reversed", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 2},
        PolygonCase{"concave_l", {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}}, 4},
        PolygonCase{"star", star(5), 8}, PolygonCase{"star_reversed", reversed(star(7)), 12},
        PolygonCase{"collinear_edge_points", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, 3},
        PolygonCase{
            "repeated_points", {{0, 0}, {0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}}, 2},
        PolygonCase{"comb",
                    {{0, 0},
                     {50, 0},
                     {50, 40},
                     {40, 40},
                     {40, 10},
                     {30, 10},
                     {30, 40},
                     {20, 40},
                     {20, 10},
                     {10, 10},
                     {10, 40},
                     {0, 40}},
                    10},
        PolygonCase{"ground_chunk", ground_chunk(), 49},
        PolygonCase{"degenerate_line", {{0, 0}, {5, 0}, {10, 0}}, 0},
        PolygonCase{"two_points", {{0, 0}, {5, 5}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Projects p onto the segment and clamps to its ends. The two ends must differ, or the division is
// by zero. From (5, 3) to the segment (0, 0)-(10, 0), t is 0.5 and the distance 3.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double t = std::clamp((p - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
    return (p - (a + ab * t)).length();
}

// A line of fewer than two points has no segments and returns the huge starting value.
double distance_to_line(Vec2 p, const std::vector<Vec2>& line) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, distance_to_segment(p, line[i], line[i + 1]));
    return best;
}

TEST(Polyline, StraightBandHasFourVerticesPerPointAndItsWidth) {
    std::vector<Vec2> line;
    for (int i = 0; i <= 48; ++i) line.push_back({i * 25.0, 100.0});
    MeshData mesh;
    mesh.add_polyline(line, {.width = 20, .feather = 2});
    EXPECT_EQ(mesh.vertices.size(), 49u * 4);
    // Each of the 48 segments has three strips, one solid and two feathered, of two triangles: 3 *
    // 2 * 3 = 18 indices.
    EXPECT_EQ(mesh.indices.size(), 48u * 18);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Vertex& v = mesh.vertices[i];
        // Vertices come in fours across the band, with the outer feather edges first and last.
        const bool edge = i % 4 == 0 || i % 4 == 3;
        // The feather straddles the nominal edge: half of its 2 units lies outside 10 and half
        // inside.
        EXPECT_NEAR(std::abs(v.y - 100.0), edge ? 11.0 : 9.0, 1e-4) << i;
        EXPECT_EQ(v.color().a, edge ? 0.0f : 1.0f);
    }
}

TEST(Polyline, HardEdgedBandHasTwoVerticesPerPoint) {
    MeshData mesh;
    mesh.add_polyline(std::vector<Vec2>{{0, 0}, {10, 0}, {20, 0}}, {.width = 6, .feather = 0});
    EXPECT_EQ(mesh.vertices.size(), 6u);
    // Without a feather there is one strip, so two triangles per segment.
    EXPECT_EQ(mesh.indices.size(), 2u * 6);
}

TEST(Polyline, RoundedJointStaysAtHalfWidthAroundASharpCorner) {
    // The turn at (100, 0) goes from +x to +y, so its outer side faces larger x and smaller y.
    const std::vector<Vec2> line{{0, 0}, {100, 0}, {100, 100}};
    MeshData round, sharp;
    round.add_polyline(line, {.width = 40, .feather = 0, .round_joints = true});
    sharp.add_polyline(line, {.width = 40, .feather = 0, .round_joints = false});
    EXPECT_GT(round.vertices.size(), sharp.vertices.size()) << "a 90 degree turn needs an arc";
    // Every vertex of the rounded band lies within half the width of the centre line, and the
    // outside of the corner is swept: some vertex lies on the 45-degree diagonal past it.
    bool diagonal = false;
    for (const Vertex& v : round.vertices) {
        const double d = distance_to_line(v.position(), line);
        // A plain mitred corner would stick out to 20 * sqrt(2), about 28.3, and fail this.
        EXPECT_LE(d, 20.0 + 1e-3);  // vertices are floats
        const Vec2 rel = v.position() - Vec2{100, 0};
        // The point exactly on the diagonal is at (14.14, -14.14) from the corner. The bounds of
        // 10 accept an arc vertex between 30 and 60 degrees, so the test does not depend on how
        // finely the arc is divided.
        if (rel.x > 10 && rel.y < -10 && std::abs(rel.length() - 20.0) < 1e-3) diagonal = true;
    }
    EXPECT_TRUE(diagonal);
}

TEST(Polyline, ClosedLoopJoinsTheEndsAndRepeatedPointsAreIgnored) {
    const std::vector<Vec2> square{{0, 0}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    MeshData open, closed;
    // Drawn open, the six points become five: the doubled start collapses, but the last point
    // stays because the line has to travel back to it.
    open.add_polyline(square, {.width = 2, .feather = 0, .round_joints = false});
    closed.add_polyline(square, {.width = 2, .feather = 0, .round_joints = false, .closed = true});
    EXPECT_EQ(open.vertices.size(), 5u * 2);  // the two repeated points are dropped
    // Closed, the final point equals the first and goes too, which leaves four corners.
    EXPECT_EQ(closed.vertices.size(), 4u * 2);
    EXPECT_EQ(closed.indices.size(), 4u * 6);  // four sides, the last back to the start
}

// Ground bands are laid chunk by chunk: each piece leads in from the last point of the piece
// before, and the two must meet on one cross-section, neither overlapping nor gaping at a bend;
// cut upright, that cross-section is the vertical through the joining point.
TEST(Polyline, LeadInPieceStartsOnTheCrossSectionThePieceBeforeEndsOn) {
    const std::vector<Vec2> line{{0, 0}, {25, 4}, {50, 12}, {75, 9}, {100, 20}};
    for (const bool upright : {false, true}) {
        SCOPED_TRACE(upright ? "upright ends" : "square ends");
        const PolylineStyle style{.width = 30, .feather = 2, .vertical_ends = upright};
        MeshData before, after;
        // This piece covers points 0 to 2. The next one is given points 1 to 4, but uses point 1
        // only for direction and starts drawing at point 2.
        before.add_polyline(std::span(line).first(3), style);
        PolylineStyle led = style;
        led.lead_in = true;
        after.add_polyline(std::span(line).subspan(1), led);

        // A feathered band has four vertices per cross-section.
        const std::size_t columns = 4;
        ASSERT_GE(before.vertices.size(), columns);
        ASSERT_GE(after.vertices.size(), columns);
        for (std::size_t k = 0; k < columns; ++k) {
            // Compares the last cross-section of one piece with the first of the next, column by
            // column, so the vertex order across the band must match as well.
            const Vec2 end = before.vertices[before.vertices.size() - columns + k].position();
            const Vec2 start = after.vertices[k].position();
            EXPECT_NEAR((end - start).length(), 0.0, 1e-4) << "column " << k;
            if (upright) {
                EXPECT_NEAR(start.x, line[2].x, 1e-4) << "column " << k;
            }
        }
        // Nothing of the led piece reaches back over the segment it leads in from.
        const Vec2 dir = (line[2] - line[1]).normalized();
        for (const Vertex& v : after.vertices) {
            if (upright) {
                EXPECT_GE(v.x, line[2].x - 1e-3);
            } else {
                // The distance past the joint, measured along the incoming segment; the small
                // margin allows for float vertices.
                EXPECT_GE((v.position() - line[2]).dot(dir), -1e-3);
            }
        }
        MeshData lone;
        lone.add_polyline(std::vector<Vec2>{{0, 0}, {10, 0}}, led);
        EXPECT_TRUE(lone.empty()) << "a lead-in and one point draw nothing";
    }
}

// Takes absolute areas, so winding does not matter, but overlapping triangles would count twice.
double mesh_area(const MeshData& mesh) {
    double area = 0.0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vec2 a = mesh.vertices[mesh.indices[t]].position();
        const Vec2 b = mesh.vertices[mesh.indices[t + 1]].position();
        const Vec2 c = mesh.vertices[mesh.indices[t + 2]].position();
        area += std::abs((b - a).cross(c - a)) / 2.0;
    }
    return area;
}

struct BelowCase {
    const char* what;
    Rect square;
    double area;  // of the square's part below the V and within its x range
};

// The ground line is a V from (0, 0) down to (10, 10) and up to (20, 0).
TEST(MeshBelowLine, KeepsOnlyWhatLiesUnderTheLineWithinItsSpan) {
    const std::vector<Vec2> line{{0, 0}, {10, 10}, {20, 0}};
    // Here y grows downwards, so below the line means a larger y. The straddling square loses the
    // triangle above the V, 20 * 10 / 2 = 100. The last square spans x from 15 to 25, but the line
    // ends at 20, so 5 * 5 = 25 is kept.
    const BelowCase cases[] = {
        {"wholly below", {5, 12, 10, 5}, 50.0},
        {"wholly above", {2, -10, 16, 8}, 0.0},
        {"past the line's end", {25, 12, 10, 5}, 0.0},
        {"straddling the V", {0, 0, 20, 20}, 400.0 - 100.0},
        {"half past the end", {15, 12, 10, 5}, 25.0},
    };
    for (const BelowCase& c : cases) {
        MeshData square, kept;
        square.add_quad(c.square.position(), c.square.size(), Color::white());
        kept.append_below(square, line);
        EXPECT_NEAR(mesh_area(kept), c.area, 1e-6) << c.what;
        // Goes through the indices rather than the vertex list, so only vertices that a triangle
        // uses are checked.
        for (std::size_t t = 0; t < kept.indices.size(); ++t) {
            const Vec2 p = kept.vertices[kept.indices[t]].position();
            // The V written as a formula: 10 at x = 10 and 0 at either end.
            EXPECT_GE(p.y, 10.0 - std::abs(p.x - 10.0) - 1e-4) << c.what;
        }
    }
}

TEST(MeshBelowLine, CutEdgesTakeTheColourWhereTheyFall) {
    MeshData ramp, kept;
    // Opaque along y = 20, clear along y = 0: cut at y = 10 it is half clear there.
    ramp.vertices = {Vertex::at({0, 0}, {}, Color::white().with_alpha(0.0f)),
                     Vertex::at({10, 0}, {}, Color::white().with_alpha(0.0f)),
                     Vertex::at({10, 20}, {}, Color::white()),
                     Vertex::at({0, 20}, {}, Color::white())};
    ramp.indices = {0, 1, 2, 0, 2, 3};
    kept.append_below(ramp, std::vector<Vec2>{{0, 10}, {10, 10}});
    // The line at y = 10 leaves the lower half of the 10 by 20 quad.
    EXPECT_NEAR(mesh_area(kept), 100.0, 1e-6);
    for (std::size_t t = 0; t < kept.indices.size(); ++t) {
        const Vertex& v = kept.vertices[kept.indices[t]];
        // Alpha rises evenly from 0 at y = 0 to 1 at y = 20, so new vertices on the cut must be
        // interpolated to 0.5. The tolerance is one step of an 8-bit channel.
        EXPECT_NEAR(v.color().a, v.y / 20.0, 1.0 / 255.0);
    }
}

TEST(Polygon, FeatherRingFadesOutsideTheOutline) {
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    MeshData mesh;
    mesh.add_polygon(square, Color::white(), {}, 2.0);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // The four outline vertices come first, then the ring around them.
    for (int i = 4; i < 8; ++i) {
        const Vec2 p = mesh.vertices[i].position();
        // The largest overshoot past any side. A ring corner at (-2, -2) gives 2, so the ring
        // keeps its full width at corners.
        EXPECT_NEAR(std::max(std::max(-p.x, p.x - 10), std::max(-p.y, p.y - 10)), 2.0, 1e-4);
        EXPECT_EQ(mesh.vertices[i].color().a, 0.0f);
    }
    // Two triangles fill the square, and each of the four sides adds a feather strip of two.
    EXPECT_EQ(mesh.indices.size(), 2u * 3 + 4u * 6);
}

TEST(Polygon, TiledUvFollowsPositions) {
    MeshData mesh;
    mesh.add_polygon(std::vector<Vec2>{{0, 0}, {128, 0}, {128, 64}}, Color::white(),
                     UvMap::tiled({64, 64}, 1.6));
    // The scale multiplies the repeats: 128 units over a 64-unit tile at 1.6 give u = 3.2.
    EXPECT_NEAR(mesh.vertices[1].u, 128 * 1.6 / 64, 1e-5);
    EXPECT_NEAR(mesh.vertices[2].v, 64 * 1.6 / 64, 1e-5);
}

TEST(RoundedRect, OutlineHasTheAreaOfARoundedRectangle) {
    std::vector<Vec2> outline;
    rounded_rect_outline({10, 20, 200, 80}, 18, outline);
    // Each corner loses a square of side r but keeps a quarter circle, so the four together lose
    // (4 - pi) * r^2, about 278 of 16000 here.
    const double expected = 200 * 80 - (4 - std::numbers::pi) * 18 * 18;
    // The arcs are made of straight pieces, so the area is only close to the exact value.
    EXPECT_NEAR(std::abs(polygon_area(outline)), expected, expected * 0.005);
    for (const Vec2 p : outline) {
        EXPECT_GE(p.x, 10 - 1e-9);
        EXPECT_LE(p.x, 210 + 1e-9);
        EXPECT_GE(p.y, 20 - 1e-9);
        EXPECT_LE(p.y, 100 + 1e-9);
    }
    // The same vector is passed again, so the area below comes out right only if the old points
    // are replaced.
    rounded_rect_outline({0, 0, 40, 10}, 50, outline);  // radius clamps to half the height
    EXPECT_NEAR(std::abs(polygon_area(outline)), 40 * 10 - (4 - std::numbers::pi) * 25, 4.0);
}

struct FitCase {
    int w, h;
    double scale, canvas_w, canvas_h;
};

TEST(CanvasFit, ExpandsTheLongSideAndKeepsTheShortOne) {
    // The scale is the smaller of w / 1280 and h / 720, and the canvas is the window divided by
    // it. For 2400x1080 that is min(1.875, 1.5) = 1.5, giving 1600x720; for 1024x768 it is 0.8,
    // giving 1280x960. An empty window behaves like one of 1x1, which avoids a zero scale.
    const FitCase cases[] = {
        {1280, 720, 1.0, 1280, 720}, {2560, 1440, 2.0, 1280, 720}, {2400, 1080, 1.5, 1600, 720},
        {1024, 768, 0.8, 1280, 960}, {640, 360, 0.5, 1280, 720},   {0, 0, 1.0 / 1280, 1280, 1280},
    };
    for (const FitCase& c : cases) {
        const CanvasFit fit = CanvasFit::expand(c.w, c.h);
        EXPECT_NEAR(fit.scale, c.scale, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.size.x, c.canvas_w, 1e-6) << c.w << "x" << c.h;
        EXPECT_NEAR(fit.size.y, c.canvas_h, 1e-6) << c.w << "x" << c.h;
    }
    // Window pixels are divided by the scale, so the far corner of the window lands on the far
    // corner of the canvas.
    EXPECT_EQ(CanvasFit::expand(2560, 1440).to_canvas({2560, 1440}), (Vec2{1280, 720}));
}

}  // namespace
}  // namespace tarvenza
