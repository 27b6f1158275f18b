#include "platform/gfx/mesh_data.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/triangulate.h"

namespace tarvenza {

namespace {

constexpr double MAX_MITER = 4.0;                       // longest inner miter, in half-widths
constexpr double JOINT_STEP = std::numbers::pi / 12.0;  // arc angle per rounded-joint slice

Vec2 perpendicular(Vec2 d) { return {-d.y, d.x}; }

// One cross-section of a band: the centre and the vectors to its two sides. Each side vector
// is scaled so that multiplying by a distance from the centre line lands on that offset line.
struct Slice {
    Vec2 centre;
    Vec2 left;
    Vec2 right;
};

// Writes the cross-section vertices of a slice, outermost left to outermost right.
void emit_slice(MeshData& mesh, const Slice& s, double core, double outer, Color c, Color edge,
                bool feathered) {
    auto put = [&](Vec2 p, Color col) { mesh.vertices.push_back(Vertex::at(p, {}, col)); };
    if (feathered) put(s.centre + s.left * outer, edge);
    put(s.centre + s.left * core, c);
    put(s.centre + s.right * core, c);
    if (feathered) put(s.centre + s.right * outer, edge);
}

Vertex mix(const Vertex& a, const Vertex& b, double t) {
    const Color ca = a.color(), cb = b.color();
    const auto f = static_cast<float>(t);
    const Color c{ca.r + (cb.r - ca.r) * f, ca.g + (cb.g - ca.g) * f, ca.b + (cb.b - ca.b) * f,
                  ca.a + (cb.a - ca.a) * f};
    return Vertex::at(a.position().lerp(b.position(), t), Vec2{a.u, a.v}.lerp(Vec2{b.u, b.v}, t),
                      c);
}

// A convex polygon of at most a triangle cut by four half-planes.
using Piece = std::vector<Vertex>;

// Keeps the part of `poly` where side(p) >= 0 (Sutherland-Hodgman against one plane).
template <typename Side>
void cut(Piece& poly, Piece& scratch, Side side) {
    scratch.clear();
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        const Vertex& b = poly[(i + 1) % poly.size()];
        const double sa = side(a.position()), sb = side(b.position());
        if (sa >= 0.0) scratch.push_back(a);
        if ((sa >= 0.0) != (sb >= 0.0)) scratch.push_back(mix(a, b, sa / (sa - sb)));
    }
    poly.swap(scratch);
}

void connect_slices(MeshData& mesh, std::uint32_t a, std::uint32_t b, int columns) {
    for (int k = 0; k + 1 < columns; ++k) {
        const std::uint32_t a0 = a + k, a1 = a + k + 1, b0 = b + k, b1 = b + k + 1;
        mesh.indices.insert(mesh.indices.end(), {a0, a1, b1, a0, b1, b0});
    }
}

}  // namespace

void MeshData::add_polygon(std::span<const Vec2> outline, Color color, UvMap uv, double feather) {
    if (outline.size() < 3) return;
    const std::uint32_t base = next_index();
    for (const Vec2 p : outline) vertices.push_back(Vertex::at(p, uv(p), color));
    const std::size_t before = indices.size();
    triangulate_into(outline, base, indices);
    if (feather <= 0.0 || indices.size() == before) return;

    // The soft ring: each outline point pushed outward along its corner's miter.
    const std::size_t n = outline.size();
    const double outward_sign = polygon_area(outline) >= 0.0 ? 1.0 : -1.0;
    auto outward = [&](Vec2 d) { return Vec2{d.y, -d.x} * outward_sign; };
    auto neighbour = [&](std::size_t i, std::size_t step) {
        for (std::size_t k = 1; k < n; ++k) {
            const Vec2 q = outline[(i + k * step) % n];
            if ((q - outline[i]).length_squared() > 1e-18) return q;
        }
        return outline[i];
    };
    const std::uint32_t ring = next_index();
    const Color clear = color.with_alpha(0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = outline[i];
        const Vec2 n0 = outward((p - neighbour(i, n - 1)).normalized());
        const Vec2 n1 = outward((neighbour(i, 1) - p).normalized());
        Vec2 m = (n0 + n1).normalized();
        if (m.length_squared() == 0.0) m = n0;
        const double len = feather / std::max(m.dot(n0), 1.0 / MAX_MITER);
        const Vec2 q = p + m * len;
        vertices.push_back(Vertex::at(q, uv(q), clear));
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t j = (i + 1) % n;
        indices.insert(indices.end(), {base + i, base + j, ring + j, base + i, ring + j, ring + i});
    }
}

void rounded_rect_outline(const Rect& rect, double radius, std::vector<Vec2>& out) {
    out.clear();
    const double r = std::clamp(radius, 0.0, std::min(rect.w, rect.h) * 0.5);
    if (r <= 0.0) {
        out.insert(out.end(), {rect.position(),
                               {rect.x + rect.w, rect.y},
                               {rect.x + rect.w, rect.y + rect.h},
                               {rect.x, rect.y + rect.h}});
        return;
    }
    // Enough steps per corner that the arc stays smooth at any radius the kit uses.
    const int steps = std::clamp(static_cast<int>(std::ceil(r / 2.0)), 3, 16);
    const Vec2 centres[4] = {{rect.x + rect.w - r, rect.y + r},
                             {rect.x + rect.w - r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + rect.h - r},
                             {rect.x + r, rect.y + r}};
    for (int corner = 0; corner < 4; ++corner) {
        const double start = -std::numbers::pi / 2 + corner * std::numbers::pi / 2;
        for (int k = 0; k <= steps; ++k) {
            const double a = start + (std::numbers::pi / 2) * k / steps;
            out.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * r);
        }
    }
}

void MeshData::add_rounded_rect(const Rect& rect, double radius, Color color, double feather) {
    thread_local std::vector<Vec2> outline;
    rounded_rect_outline(rect, radius, outline);
    const UvMap uv{{1.0 / std::max(rect.w, 1e-9), 1.0 / std::max(rect.h, 1e-9)},
                   {-rect.x / std::max(rect.w, 1e-9), -rect.y / std::max(rect.h, 1e-9)}};
    add_polygon(outline, color, uv, feather);
}

void MeshData::add_polyline(std::span<const Vec2> points, const PolylineStyle& style) {
    // Skip repeated points: a zero-length segment has no direction.
    thread_local std::vector<Vec2> pts;
    pts.clear();
    for (const Vec2 p : points)
        if (pts.empty() || (p - pts.back()).length_squared() > 1e-12) pts.push_back(p);
    const bool closed = style.closed && pts.size() >= 3;
    if (closed && (pts.front() - pts.back()).length_squared() <= 1e-12) pts.pop_back();
    const std::size_t begin = style.lead_in && !closed ? 1 : 0;
    if (pts.size() < begin + 2 || style.width <= 0.0) return;

    const double half = style.width * 0.5;
    const bool feathered = style.feather > 0.0;
    const double core = feathered ? std::max(half - style.feather * 0.5, 0.0) : half;
    const double outer = feathered ? half + style.feather * 0.5 : half;
    // A band thinner than its feather keeps its weight by fading, not by vanishing.
    Color c = style.color;
    if (feathered && style.width < style.feather)
        c.a *= static_cast<float>(style.width / style.feather);
    const Color edge = c.with_alpha(0.0f);
    const int columns = feathered ? 4 : 2;

    const std::uint32_t first = next_index();
    std::uint32_t previous = 0;
    bool have_previous = false;
    auto push = [&](const Slice& s) {
        const std::uint32_t at = next_index();
        emit_slice(*this, s, core, outer, c, edge, feathered);
        if (have_previous) connect_slices(*this, previous, at, columns);
        previous = at;
        have_previous = true;
    };

    const std::size_t n = pts.size();
    const std::size_t last = n - 1;
    for (std::size_t i = begin; i <= last; ++i) {
        if (!closed && (i == begin || i == last)) {
            // A lead-in start is squared across the segment that leads to it, as an end is.
            const Vec2 d = i == begin ? (pts[1] - pts[0]).normalized()
                                      : (pts[last] - pts[last - 1]).normalized();
            // Upright, reaching the band's sides: (0, 1/d.x) has a unit share across the band.
            const bool upright_cut = style.vertical_ends && std::abs(d.x) > 1.0 / MAX_MITER;
            const Vec2 side = upright_cut ? Vec2{0.0, 1.0 / d.x} : perpendicular(d);
            push({pts[i], side, -side});
            continue;
        }
        const Vec2 d0 = (pts[i] - pts[(i + n - 1) % n]).normalized();
        const Vec2 d1 = (pts[(i + 1) % n] - pts[i]).normalized();
        const Vec2 n0 = perpendicular(d0), n1 = perpendicular(d1);
        const double turn = std::atan2(d0.cross(d1), d0.dot(d1));
        Vec2 m = (n0 + n1).normalized();
        if (m.length_squared() == 0.0) m = d0;  // a full reversal: any side will do
        const Vec2 miter = m * (1.0 / std::max(m.dot(n0), 1.0 / MAX_MITER));
        const int steps =
            style.round_joints ? static_cast<int>(std::ceil(std::abs(turn) / JOINT_STEP)) : 0;
        if (steps <= 1) {
            push({pts[i], miter, -miter});
            continue;
        }
        // Turning toward +n puts the inside of the bend on the left: that side keeps one
        // miter point while the outside sweeps an arc around the joint.
        const bool inner_left = turn > 0.0;
        for (int k = 0; k <= steps; ++k) {
            const Vec2 arc = (inner_left ? -n0 : n0).rotated(turn * k / steps);
            push(inner_left ? Slice{pts[i], miter, arc} : Slice{pts[i], arc, -miter});
        }
    }
    if (closed) connect_slices(*this, previous, first, columns);
}

void MeshData::add_quad(Vec2 top_left, Vec2 size, Color color, Vec2 uv0, Vec2 uv1) {
    const std::uint32_t b = next_index();
    vertices.push_back(Vertex::at(top_left, uv0, color));
    vertices.push_back(Vertex::at(top_left + Vec2{size.x, 0}, {uv1.x, uv0.y}, color));
    vertices.push_back(Vertex::at(top_left + size, uv1, color));
    vertices.push_back(Vertex::at(top_left + Vec2{0, size.y}, {uv0.x, uv1.y}, color));
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
}

void MeshData::add_fan(Vertex centre, std::span<const Vertex> ring, bool closed) {
    if (ring.size() < 2) return;
    const std::uint32_t c = next_index();
    vertices.push_back(centre);
    vertices.insert(vertices.end(), ring.begin(), ring.end());
    const auto n = static_cast<std::uint32_t>(ring.size());
    for (std::uint32_t i = 0; i + 1 < n; ++i)
        indices.insert(indices.end(), {c, c + 1 + i, c + 2 + i});
    if (closed && n > 2) indices.insert(indices.end(), {c, c + n, c + 1});
}

void MeshData::append(const MeshData& other, Vec2 offset) {
    const std::uint32_t base = next_index();
    for (Vertex v : other.vertices) {
        v.x += static_cast<float>(offset.x);
        v.y += static_cast<float>(offset.y);
        vertices.push_back(v);
    }
    for (const std::uint32_t i : other.indices) indices.push_back(base + i);
}

void MeshData::append_below(const MeshData& other, std::span<const Vec2> line) {
    if (line.size() < 2 || other.indices.empty()) return;
    // Triangles wholly below the line's lowest point over their x span are kept as they are,
    // on the other mesh's own vertices; only the rest are cut, slab by slab between the line's
    // points.
    const std::uint32_t base = next_index();
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    thread_local Piece piece, scratch;
    const auto first_at_or_after = [&](double x) {
        return static_cast<std::size_t>(std::lower_bound(line.begin(), line.end(), x,
                                                         [](Vec2 p, double v) { return p.x < v; }) -
                                        line.begin());
    };
    for (std::size_t t = 0; t + 2 < other.indices.size(); t += 3) {
        const Vertex* tri[3] = {&other.vertices[other.indices[t]],
                                &other.vertices[other.indices[t + 1]],
                                &other.vertices[other.indices[t + 2]]};
        double x0 = tri[0]->x, x1 = x0, top = tri[0]->y;
        for (const Vertex* v : tri) {
            x0 = std::min<double>(x0, v->x), x1 = std::max<double>(x1, v->x);
            top = std::min<double>(top, v->y);
        }
        if (x1 < line.front().x || x0 > line.back().x) continue;
        // The line segments under the triangle's span: from the one that ends past x0 to the
        // one that starts before x1.
        const std::size_t k0 = std::max<std::size_t>(first_at_or_after(x0), 1) - 1;
        const std::size_t k1 = std::min(first_at_or_after(x1), line.size() - 1);
        const bool inside = x0 >= line.front().x && x1 <= line.back().x;
        double lowest = line[k0].y;
        for (std::size_t k = k0; k <= k1; ++k) lowest = std::max(lowest, line[k].y);
        if (inside && top >= lowest) {
            for (int i = 0; i < 3; ++i) indices.push_back(base + other.indices[t + i]);
            continue;
        }
        for (std::size_t k = k0; k < k1; ++k) {
            const Vec2 a = line[k], b = line[k + 1];
            piece.assign({*tri[0], *tri[1], *tri[2]});
            cut(piece, scratch, [&](Vec2 p) { return p.x - a.x; });
            cut(piece, scratch, [&](Vec2 p) { return b.x - p.x; });
            cut(piece, scratch, [&](Vec2 p) { return (b - a).cross(p - a); });
            if (piece.size() < 3) continue;
            const std::uint32_t first = next_index();
            vertices.insert(vertices.end(), piece.begin(), piece.end());
            for (std::uint32_t i = 1; i + 1 < piece.size(); ++i)
                indices.insert(indices.end(), {first, first + i, first + i + 1});
        }
    }
}

}  // namespace tarvenza
