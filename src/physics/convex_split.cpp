/*
 * Turns an arbitrary outline into convex polygons of at most MAX_POINTS corners. pieces() first
 * cleans the outline; a convex one goes straight to fan(), any other is cut into triangles that
 * merge() joins again as far as they stay convex. Triangles and merged pieces are lists of indices
 * into the cleaned points, so shared edges are matched exactly and not by comparing coordinates.
 * The helpers after cleaned() rely on its counter-clockwise order.
 */
#include "physics/convex_split.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarvenza {
namespace {

constexpr double MIN_SPACING = 0.5;  // px; Box2D welds points closer than a quarter pixel
constexpr double MIN_AREA = 1.0;     // px²

// Twice the signed area of o, a, b, positive when they turn counter-clockwise: (0,0), (1,0), (0,1)
// gives 1.
double cross(Vec2 o, Vec2 a, Vec2 b) { return (a - o).cross(b - o); }

// The shoelace sum: positive for counter-clockwise points, negative for clockwise ones, and 0 for
// an empty span.
double signed_area(std::span<const Vec2> pts) {
    double twice = 0.0;
    for (std::size_t i = 0; i < pts.size(); ++i) twice += pts[i].cross(pts[(i + 1) % pts.size()]);
    return twice * 0.5;
}

// Drops near-duplicate and collinear points and turns the outline counter-clockwise.
std::vector<Vec2> cleaned(std::span<const Vec2> outline) {
    std::vector<Vec2> pts;
    for (Vec2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        // Measured from the last point kept, not the last one read, so slow runs still advance: x
        // = 0, 0.2, 0.4, 0.6 keeps 0 and 0.6.
        if (pts.empty() || (p - pts.back()).length() >= MIN_SPACING) pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).length() < MIN_SPACING) pts.pop_back();
    // Removing a point can make its neighbours collinear, and the point that slides into its place
    // is skipped in this pass, so passes repeat until one removes nothing.
    for (bool changed = true; changed && pts.size() >= 3;) {
        changed = false;
        for (std::size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2 prev = pts[(i + pts.size() - 1) % pts.size()];
            const Vec2 next = pts[(i + 1) % pts.size()];
            const double span = (next - prev).length();
            // The tolerance grows with the square of the span, as the cross product does:
            // neighbours 100 px apart allow 0.01. A spike that returns to its start has span 0 and
            // cross 0, so it goes too.
            if (std::abs(cross(prev, pts[i], next)) <= 1e-6 * std::max(span * span, 1.0)) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        }
    }
    if (pts.size() < 3) return {};
    if (signed_area(pts) < 0.0) std::reverse(pts.begin(), pts.end());
    return pts;
}

// Expects counter-clockwise points; a clockwise square would fail at its first corner. The small
// tolerance forgives rounding on nearly straight corners.
bool is_convex(std::span<const Vec2> pts) {
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const std::size_t n = pts.size();
        if (cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < -1e-9) return false;
    }
    return true;
}

// Points on the border count as inside, so a corner lying on an ear's edge also blocks that ear.
// The triangle must be counter-clockwise.
bool inside_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) >= 0.0 && cross(b, c, p) >= 0.0 && cross(c, a, p) >= 0.0;
}

using Piece = std::vector<std::size_t>;  // indices into the cleaned outline, counter-clockwise

// Ear clipping; empty when the outline crosses itself and no ear can be found.
std::vector<Piece> triangulate(const std::vector<Vec2>& pts) {
    std::vector<std::size_t> ring(pts.size());
    for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
    std::vector<Piece> tris;
    while (ring.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const std::size_t ia = ring[(i + ring.size() - 1) % ring.size()];
            const std::size_t ib = ring[i];
            const std::size_t ic = ring[(i + 1) % ring.size()];
            // A reflex or flat corner cannot be an ear.
            if (cross(pts[ia], pts[ib], pts[ic]) <= 0.0) continue;
            const bool blocked = std::any_of(ring.begin(), ring.end(), [&](std::size_t k) {
                return k != ia && k != ib && k != ic &&
                       inside_triangle(pts[k], pts[ia], pts[ib], pts[ic]);
            });
            if (blocked) continue;
            tris.push_back({ia, ib, ic});
            // Each clip takes one corner off the ring, so five points end as three triangles, the
            // last being the ring itself.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) return {};
    }
    tris.push_back(ring);
    return tris;
}

std::vector<Vec2> points_of(const Piece& piece, const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    for (std::size_t i : piece) out.push_back(pts[i]);
    return out;
}

// Joins a and b along an edge they share (a runs i→j, b runs j→i), or returns empty.
Piece joined(const Piece& a, const Piece& b) {
    // With a = {0,1,2} and b = {0,2,3} the shared edge runs 2 to 0 in a and 0 to 2 in b; the
    // result is {0,1,2,3}. The union has two corners fewer than both pieces together, since i and
    // j are taken once.
    for (std::size_t p = 0; p < a.size(); ++p) {
        const std::size_t i = a[p], j = a[(p + 1) % a.size()];
        for (std::size_t q = 0; q < b.size(); ++q) {
            if (b[q] != j || b[(q + 1) % b.size()] != i) continue;
            Piece out;
            for (std::size_t k = 0; k < a.size(); ++k)
                out.push_back(a[(p + 1 + k) % a.size()]);  // j .. i
            for (std::size_t k = 2; k < b.size(); ++k)
                out.push_back(b[(q + k) % b.size()]);  // after i .. before j
            return out;
        }
    }
    return {};
}

// Greedily merges neighbouring pieces while the union stays convex and small enough.
void merge(std::vector<Piece>& pieces, const std::vector<Vec2>& pts) {
    // The search starts over after each merge, because the erase shifts later indices and the
    // larger piece may now fit neighbours tried before.
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t a = 0; a < pieces.size() && !changed; ++a) {
            for (std::size_t b = a + 1; b < pieces.size() && !changed; ++b) {
                Piece u = joined(pieces[a], pieces[b]);
                if (u.empty() || u.size() > ConvexSplit::MAX_POINTS ||
                    !is_convex(points_of(u, pts)))
                    continue;
                pieces[a] = std::move(u);
                pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
                changed = true;
            }
        }
    }
}

// A convex polygon of any size as a fan of pieces of at most eight points.
std::vector<std::vector<Vec2>> fan(const std::vector<Vec2>& convex) {
    if (convex.size() < 3) return {};
    if (convex.size() <= ConvexSplit::MAX_POINTS) return {convex};
    std::vector<std::vector<Vec2>> out;
    // Every piece starts at point 0, and neighbours share the edge from 0 to the point where one
    // stops. Ten points give 0 with 1 to 7, then 0 with 7 to 9.
    for (std::size_t start = 1; start + 1 < convex.size();) {
        const std::size_t end = std::min(start + ConvexSplit::MAX_POINTS - 2, convex.size() - 1);
        std::vector<Vec2> piece{convex[0]};
        piece.insert(piece.end(), convex.begin() + static_cast<std::ptrdiff_t>(start),
                     convex.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        out.push_back(std::move(piece));
        start = end;
    }
    return out;
}

}  // namespace

std::vector<Vec2> ConvexSplit::hull(std::span<const Vec2> points) {
    std::vector<Vec2> pts(points.begin(), points.end());
    std::sort(pts.begin(), pts.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    std::vector<Vec2> h(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {  // lower chain
        while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0.0) --k;
        h[k++] = pts[i];
    }
    // t marks the end of the lower chain, so the upper one never pops into it.
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {  // upper chain
        while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0.0) --k;
        h[k++] = pts[i - 1];
    }
    // The upper chain ends on the point the lower one began with, so the last entry is cut.
    h.resize(k - 1);
    return h;
}

std::vector<std::vector<Vec2>> ConvexSplit::pieces(std::span<const Vec2> outline) {
    const std::vector<Vec2> pts = cleaned(outline);
    if (pts.size() < 3 || signed_area(pts) < MIN_AREA) return {};
    if (is_convex(pts)) return fan(pts);

    std::vector<Piece> tris = triangulate(pts);
    // The hull can bring corners closer together than the cleaning allows, so it is cleaned again.
    if (tris.empty()) return fan(cleaned(hull(pts)));
    merge(tris, pts);
    std::vector<std::vector<Vec2>> out;
    for (const Piece& piece : tris) {
        std::vector<Vec2> poly = points_of(piece, pts);
        // Slivers under one square pixel are left out, so the pieces may cover slightly less than
        // the outline.
        if (signed_area(poly) >= MIN_AREA) out.push_back(std::move(poly));
    }
    return out;
}

}  // namespace tarvenza
