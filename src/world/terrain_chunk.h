#pragma once
// One 48-step piece of ground: its collision body and the geometry a renderer turns into
// meshes once (fill, band line, grass fringe), plus the props standing on it.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "world/scoped_body.h"

namespace tarvenza {

enum class PropKind { Decoration, Sign, Checkpoint, Finish };

// A picture standing on the ground, at drawing layer −1 (behind the fill).
struct TerrainProp {
    PropKind kind = PropKind::Decoration;
    std::string picture;
    // Decorations: the picture's bottom centre. Signs and flags: its centre.
    Vec2 pos;
    double scale = 1.0;
    Color tint;
    bool mirrored = false;
    std::string text;  // a distance sign's "%d m"
    int layer = -1;

    static TerrainProp make(PropKind kind, std::string picture, Vec2 pos, double scale,
                            Color tint) {
        TerrainProp p;
        p.kind = kind;
        p.picture = std::move(picture);
        p.pos = pos;
        p.scale = scale;
        p.tint = tint;
        return p;
    }
};

struct TerrainChunk {
    static constexpr double COLLISION_TOLERANCE = 0.25;  // px

    std::uint64_t id = 0;  // stable while the chunk lives, so a renderer can cache its meshes
    int i0 = 0;            // first and last sample index; neighbours share their edge sample
    int i1 = 0;
    std::vector<Vec2> surface;  // (25·i, heights[i]) for i0..i1
    // What the collision chain runs through: the surface without the samples that lie within
    // COLLISION_TOLERANCE of the straight line that replaces them. Both ends are kept, so
    // neighbouring chains still meet.
    std::vector<Vec2> collision;
    double bottom = 0.0;     // 3000 px below the lowest surface point
    std::vector<Vec2> fill;  // the surface closed by the two bottom corners
    // The surface from the sample before the chunk (when there is one), so that bands of
    // neighbouring chunks overlap; every band is this line moved down by its offset.
    std::vector<Vec2> band_line;
    std::vector<Vec2> fringe;  // the grass fringe polygon: jagged lower edge walked back
    std::vector<TerrainProp> props;
    ScopedBody body;

    // The drawing geometry of samples i0..i1 (no body, no props); heights[0] is sample `first`.
    static TerrainChunk shape(std::span<const float> heights, int first, int i0, int i1,
                              double step);
    // The line through `line` with every point dropped that lies within `tolerance` px of the
    // segment joining the points kept on either side of it.
    static std::vector<Vec2> straightened(std::span<const Vec2> line, double tolerance);
    // The jagged lower edge's depth factor at world x: a fixed function of x, so seams match.
    static double fringe_depth(double x);
};

}  // namespace tarvenza
