/*
 * Turns a centre and a radius into points on a circle and hands them to the renderer, as a filled
 * polygon or as a polyline. arc_points fills a fixed array on the stack, and each caller passes on
 * a span of just the points filled. A radius of zero or less draws nothing.
 */
#include "play/shapes.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {

using Points = std::array<Vec2, Shapes::SEGMENTS + 1>;

// SEGMENTS + 1 points from a0 to a1; `count` of them used.
std::size_t arc_points(Points& out, Vec2 centre, double radius, double a0, double a1,
                       std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        // Both ends are included, hence count - 1: a count of 1 would divide zero by zero.
        const double a = a0 + (a1 - a0) * static_cast<double>(i) / static_cast<double>(count - 1);
        out[i] = centre + Vec2{std::cos(a), std::sin(a)} * radius;
    }
    return count;
}

}  // namespace

void Shapes::disc(Renderer& r, Vec2 centre, double radius, Color color, const DrawState& state) {
    if (radius <= 0.0) return;
    Points points{};
    // A closed outline: the last point would repeat the first.
    const double step = 2.0 * std::numbers::pi / SEGMENTS;
    // With 48 segments the points stand 7.5 degrees apart, from 0 to 352.5.
    const std::size_t n =
        arc_points(points, centre, radius, 0.0, 2.0 * std::numbers::pi - step, SEGMENTS);
    r.draw_polygon(std::span(points.data(), n), color, state, nullptr, {}, 1.0);
}

void Shapes::ring(Renderer& r, Vec2 centre, double radius, double width, Color color,
                  const DrawState& state) {
    if (radius <= 0.0) return;
    Points points{};
    const double step = 2.0 * std::numbers::pi / SEGMENTS;
    const std::size_t n =
        arc_points(points, centre, radius, 0.0, 2.0 * std::numbers::pi - step, SEGMENTS);
    r.draw_polyline(std::span(points.data(), n), {.width = width, .color = color, .closed = true},
                    state);
}

void Shapes::arc(Renderer& r, Vec2 centre, double radius, double a0, double a1, double width,
                 Color color, const DrawState& state) {
    if (radius <= 0.0) return;
    Points points{};
    // An open arc needs both its ends: 49 points for 48 segments, which fills the array.
    const std::size_t n = arc_points(points, centre, radius, a0, a1, SEGMENTS + 1);
    r.draw_polyline(std::span(points.data(), n), {.width = width, .color = color}, state);
}

}  // namespace tarvenza
