#pragma once
// Cuts a polygon into convex pieces small enough for Box2D (at most eight points each).
#include <span>
#include <vector>

#include "platform/base/vec2.h"

namespace tarvenza {

class ConvexSplit {
public:
    static constexpr int MAX_POINTS = 8;

    // Convex pieces covering a simple polygon given in either winding. A self-crossing
    // outline falls back to its convex hull. Points closer than half a pixel are merged and
    // straight runs are flattened; with fewer than three usable points, a non-finite
    // coordinate or no area the result is empty.
    static std::vector<std::vector<Vec2>> pieces(std::span<const Vec2> outline);

    // The convex hull, counter-clockwise in the usual maths sense of (x, y).
    static std::vector<Vec2> hull(std::span<const Vec2> points);
};

}  // namespace tarvenza
