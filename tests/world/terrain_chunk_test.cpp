#include "world/terrain_chunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarvenza {
namespace {

std::vector<Vec2> sampled(double (*y)(double), int samples) {
    std::vector<Vec2> line;
    for (int i = 0; i < samples; ++i) line.push_back({25.0 * i, y(25.0 * i)});
    return line;
}

std::vector<float> heights_of(const std::vector<Vec2>& line) {
    std::vector<float> h;
    for (const Vec2 p : line) h.push_back(static_cast<float>(p.y));
    return h;
}

// How far p lies from the polyline, px.
double distance_to(const std::vector<Vec2>& polyline, Vec2 p) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Vec2 a = polyline[i], ab = polyline[i + 1] - a;
        const double t = std::clamp((p - a).dot(ab) / ab.length_squared(), 0.0, 1.0);
        best = std::min(best, (p - (a + ab * t)).length());
    }
    return best;
}

// The collision line keeps its ends, keeps only points of the surface, and every sample it
// drops stays within the tolerance of it, so the car rolls where the ground is drawn.
TEST(TerrainChunkCollision, DropsOnlySamplesThatLieOnTheLine) {
    struct Case {
        const char* name;
        double (*y)(double);
        std::size_t at_most;  // points the collision line may keep
    };
    const Case cases[] = {
        {"level", [](double) { return -40.0; }, 2},
        {"even slope", [](double x) { return 0.3 * x; }, 2},
        {"gentle hill", [](double x) { return 30.0 * std::sin(x * 0.004); }, 49},
        {"bumps", [](double x) { return 12.0 * std::sin(x * 0.05); }, 49},
        {"kink", [](double x) { return x < 600.0 ? 0.0 : 0.5 * (x - 600.0); }, 3},
    };
    for (const Case& c : cases) {
        const std::vector<Vec2> surface = sampled(c.y, 49);
        const TerrainChunk chunk = TerrainChunk::shape(heights_of(surface), 0, 0, 48, 25.0);
        const std::vector<Vec2>& line = chunk.collision;
        ASSERT_GE(line.size(), 2u) << c.name;
        EXPECT_LE(line.size(), c.at_most) << c.name;
        EXPECT_EQ(line.front(), chunk.surface.front()) << c.name;
        EXPECT_EQ(line.back(), chunk.surface.back()) << c.name;
        for (const Vec2 p : line)
            EXPECT_NE(std::find(chunk.surface.begin(), chunk.surface.end(), p), chunk.surface.end())
                << c.name;
        for (const Vec2 p : chunk.surface)
            EXPECT_LE(distance_to(line, p), TerrainChunk::COLLISION_TOLERANCE + 1e-9)
                << c.name << " at x " << p.x;
        EXPECT_EQ(chunk.surface.size(), 49u) << c.name << ": drawing keeps every sample";
    }
}

// A slow curve drops many samples, but never drifts: the greedy reach is checked against
// every sample it passes over, not only the one before.
TEST(TerrainChunkCollision, ASlowCurveStaysWithinTheTolerance) {
    const std::vector<Vec2> curve = sampled([](double x) { return 0.0004 * x * x; }, 200);
    const std::vector<Vec2> line = TerrainChunk::straightened(curve, 0.25);
    EXPECT_LT(line.size(), curve.size() / 2);
    for (const Vec2 p : curve) EXPECT_LE(distance_to(line, p), 0.25 + 1e-9) << p.x;
    EXPECT_EQ(TerrainChunk::straightened(std::vector<Vec2>{{1, 2}}, 0.25).size(), 1u);
    EXPECT_TRUE(TerrainChunk::straightened(std::vector<Vec2>{}, 0.25).empty());
}

}  // namespace
}  // namespace tarvenza
