#include "platform/gfx/triangulate.h"

#include <cmath>

namespace tarvenza {

namespace {

double cross3(Vec2 a, Vec2 b, Vec2 c) { return (b - a).cross(c - a); }

// Strictly inside or on the edges of the triangle abc, whose signed area has sign `dir`.
bool in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, double dir) {
    return cross3(a, b, p) * dir >= 0.0 && cross3(b, c, p) * dir >= 0.0 &&
           cross3(c, a, p) * dir >= 0.0;
}

}  // namespace

double polygon_area(std::span<const Vec2> points) {
    double twice = 0.0;
    for (std::size_t i = 0, n = points.size(); i < n; ++i)
        twice += points[i].cross(points[(i + 1) % n]);
    return twice * 0.5;
}

std::vector<std::uint32_t> triangulate(std::span<const Vec2> points) {
    std::vector<std::uint32_t> out;
    triangulate_into(points, 0, out);
    return out;
}

void triangulate_into(std::span<const Vec2> points, std::uint32_t base,
                      std::vector<std::uint32_t>& out) {
    thread_local std::vector<std::uint32_t> ring;
    ring.clear();
    for (std::uint32_t i = 0; i < points.size(); ++i) {
        if (!ring.empty() && (points[i] - points[ring.back()]).length_squared() < 1e-18) continue;
        ring.push_back(i);
    }
    while (ring.size() > 1 && (points[ring.front()] - points[ring.back()]).length_squared() < 1e-18)
        ring.pop_back();
    if (ring.size() < 3) return;

    const double area = polygon_area(points);
    const double dir = area >= 0.0 ? 1.0 : -1.0;
    // Relative tolerance, so huge terrain coordinates and tiny icons behave alike.
    const double eps = std::abs(area) * 1e-12;

    std::size_t misses = 0;
    std::size_t i = 0;
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        const std::size_t ip = (i + n - 1) % n, in = (i + 1) % n;
        const Vec2 a = points[ring[ip]], b = points[ring[i]], c = points[ring[in]];
        const double turn = cross3(a, b, c) * dir;
        bool ear = turn > eps;
        for (std::size_t k = 0; ear && k < n; ++k) {
            if (k == ip || k == i || k == in) continue;
            const Vec2 p = points[ring[k]];
            if (p == a || p == b || p == c) continue;
            if (in_triangle(p, a, b, c, dir)) ear = false;
        }
        // A collinear middle point adds nothing; drop it without a triangle.
        const bool flat = std::abs(turn) <= eps;
        // After a full lap without an ear the polygon is not simple (or numerically so):
        // clip anyway so a bad outline still fills and the loop always ends.
        if (ear || flat || misses > n) {
            if (!flat) {
                out.insert(out.end(), {base + ring[ip], base + ring[i], base + ring[in]});
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            misses = 0;
            if (i >= ring.size()) i = 0;
            continue;
        }
        ++misses;
        i = (i + 1) % n;
    }
    if (std::abs(cross3(points[ring[0]], points[ring[1]], points[ring[2]])) > eps)
        out.insert(out.end(), {base + ring[0], base + ring[1], base + ring[2]});
}

}  // namespace tarvenza
