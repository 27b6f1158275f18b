/*
 * Turns a run of height samples into the point lists of one ground chunk. TerrainChunk::shape
 * copies samples i0 to i1 into surface first, and the bottom, the thinned collision line, the
 * closed fill, the band line and the fringe polygon are then built from it in that order. World y
 * grows downwards here, so adding to y lowers a point and the largest y is the lowest ground.
 */
#include "world/terrain_chunk.h"

#include <algorithm>
#include <cmath>

#include "world/ground_look.h"

namespace tarvenza {

namespace {
constexpr double FILL_DEPTH = 3000.0;
constexpr int FRINGE_POINTS_PER_SEGMENT = 3;

std::vector<Vec2> moved_down(std::span<const Vec2> line, double offset) {
    std::vector<Vec2> out(line.begin(), line.end());
    for (Vec2& p : out) p.y += offset;
    return out;
}
// How far p lies from the segment a-b, px.
double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double len2 = ab.length_squared();
    // The clamp measures past either end to the end point itself; a segment of zero length gets t
    // = 0, which avoids dividing by zero.
    const double t = len2 > 0.0 ? std::clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
    return (p - (a + ab * t)).length();
}
}  // namespace

// Greedy: from each kept point, reach as far along the line as every point passed over stays
// within the tolerance of the one segment that replaces them.
std::vector<Vec2> TerrainChunk::straightened(std::span<const Vec2> line, double tolerance) {
    std::vector<Vec2> out;
    if (line.empty()) return out;
    std::size_t kept = 0;
    out.push_back(line[0]);
    // Starts at 2 because a direct neighbour has nothing between it and the kept point. When the
    // reach to next fails, next - 1 is kept, since it was the last that fitted.
    for (std::size_t next = 2; next < line.size(); ++next) {
        bool fits = true;
        for (std::size_t i = kept + 1; i < next && fits; ++i)
            fits = distance_to_segment(line[i], line[kept], line[next]) <= tolerance;
        if (fits) continue;
        kept = next - 1;
        out.push_back(line[kept]);
    }
    if (line.size() > 1) out.push_back(line.back());
    return out;
}

double TerrainChunk::fringe_depth(double x) {
    return 0.35 + 0.65 * std::abs(std::sin(0.137 * x + 3.0 * std::sin(0.031 * x)));
}

TerrainChunk TerrainChunk::shape(std::span<const float> heights, int first, int i0, int i1,
                                 double step) {
    TerrainChunk c;
    c.i0 = i0;
    c.i1 = i1;
    const auto point = [&](int i) {
        return Vec2{step * i, static_cast<double>(heights[static_cast<std::size_t>(i - first)])};
    };
    double lowest = -1e300;
    for (int i = i0; i <= i1; ++i) {
        c.surface.push_back(point(i));
        lowest = std::max(lowest, c.surface.back().y);
    }
    c.bottom = lowest + FILL_DEPTH;
    c.collision = straightened(c.surface, COLLISION_TOLERANCE);

    c.fill = c.surface;
    c.fill.push_back({c.surface.back().x, c.bottom});
    c.fill.push_back({c.surface.front().x, c.bottom});

    // The chunk that begins at first has no sample before it; i0 - 1 would index heights at -1.
    if (i0 > first) c.band_line.push_back(point(i0 - 1));
    c.band_line.insert(c.band_line.end(), c.surface.begin(), c.surface.end());

    c.fringe = moved_down(c.band_line, GroundLook::FRINGE_OFFSET);
    std::vector<Vec2> lower;
    for (std::size_t s = 0; s + 1 < c.band_line.size(); ++s) {
        for (int q = 0; q < FRINGE_POINTS_PER_SEGMENT; ++q) {
            // With three points per segment these sit at 1/6, 1/2 and 5/6 of its length.
            Vec2 p = c.band_line[s].lerp(c.band_line[s + 1], (q + 0.5) / FRINGE_POINTS_PER_SEGMENT);
            p.y += GroundLook::FRINGE_OFFSET + GroundLook::FRINGE_DEPTH * fringe_depth(p.x);
            lower.push_back(p);
        }
    }
    // Appended right to left, so the outline runs on from the upper edge's right end without
    // crossing itself.
    c.fringe.insert(c.fringe.end(), lower.rbegin(), lower.rend());
    return c;
}

}  // namespace tarvenza
