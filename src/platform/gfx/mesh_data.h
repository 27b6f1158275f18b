#pragma once
// Geometry on the CPU side: indexed triangles, built once (terrain chunks, bands, fringes,
// icons) and then turned into a Mesh, or streamed for one frame by the renderer.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/vertex.h"

namespace tarvenza {

// Texture coordinates from positions: uv = position·scale + offset. A zero scale gives
// every vertex the offset (untextured or flat-colour geometry).
struct UvMap {
    Vec2 scale{};
    Vec2 offset{};
    constexpr Vec2 operator()(Vec2 p) const {
        return {p.x * scale.x + offset.x, p.y * scale.y + offset.y};
    }
    // A repeating picture shown at 1/`density` of its pixel size, as the ground fill wants.
    static constexpr UvMap tiled(Vec2 texture_size, double density = 1.0) {
        return {{density / texture_size.x, density / texture_size.y}, {}};
    }
};

struct PolylineStyle {
    double width = 4.0;
    Color color = Color::white();
    // Width of the soft edge on each side, centred on the nominal edge; 0 is a hard edge.
    double feather = 1.2;
    bool round_joints = true;
    bool closed = false;  // joins the last point back to the first (frames, rings)
    // The first point only aims the start: the band begins at the second point, cut across
    // as a band ending on the segment from the first stops. A line laid in pieces that each
    // lead in from the last point of the piece before meets edge to edge, with no gap at a
    // bend and no doubled colour where translucent pieces join.
    bool lead_in = false;
    // Ends cut along the vertical through the end point instead of square across the band
    // (unless the band runs nearly upright). Bands of different depths laid piece by piece
    // along one ground line then all end on the same vertical, so a band drawn over another
    // in one piece never reaches past it into the next.
    bool vertical_ends = false;
};

// The outline of a rectangle with corners rounded by `radius` (clamped to half the shorter
// side), clockwise on screen, replacing the contents of `out`.
void rounded_rect_outline(const Rect& rect, double radius, std::vector<Vec2>& out);

class MeshData {
public:
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    bool empty() const { return indices.empty(); }

    // A filled simple polygon (ear-clipped). With a feather, a soft ring of that width fades
    // out past the outline, which antialiases it.
    void add_polygon(std::span<const Vec2> outline, Color color, UvMap uv = {},
                     double feather = 0.0);
    // A band of the style's width along the points, with rounded joints and feathered sides.
    void add_polyline(std::span<const Vec2> points, const PolylineStyle& style);
    // The kit's panels and buttons: a rounded rectangle, its texture coordinates 0..1 across it.
    void add_rounded_rect(const Rect& rect, double radius, Color color, double feather = 1.0);
    void add_quad(Vec2 top_left, Vec2 size, Color color, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
    // A fan from a centre vertex to a ring of vertices, each with its own colour (rays, glows).
    void add_fan(Vertex centre, std::span<const Vertex> ring, bool closed);

    // Appends another mesh, moving its vertices by `offset`.
    void append(const MeshData& other, Vec2 offset = {});
    // Appends the part of another mesh that lies below `line` (larger y, as on screen) and
    // within its x range; the line runs left to right. Cut triangles take their colours and
    // texture coordinates from where the cut falls, so a soft edge stays soft up to the cut.
    void append_below(const MeshData& other, std::span<const Vec2> line);

    std::uint32_t next_index() const { return static_cast<std::uint32_t>(vertices.size()); }
};

}  // namespace tarvenza
