#pragma once
// Ear-clipping triangulation of a simple polygon (convex or concave, either winding).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/vec2.h"

namespace tarvenza {

// Signed area: positive when the points run clockwise on screen (y down).
double polygon_area(std::span<const Vec2> points);

// Triangles as index triples into `points`, all wound like the polygon. Consecutive duplicate
// and collinear points are handled; fewer than three distinct points give no triangles.
std::vector<std::uint32_t> triangulate(std::span<const Vec2> points);
// The same, appended to `out` with `base` added to every index; allocation-free once warm.
void triangulate_into(std::span<const Vec2> points, std::uint32_t base,
                      std::vector<std::uint32_t>& out);

}  // namespace tarvenza
