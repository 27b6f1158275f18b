/*
 * Appends up to four layers to a mesh from back to front, since later shapes cover earlier ones.
 * Layers with no width or a fully transparent colour are skipped, and a size without area adds
 * nothing.
 */
#include "ui/kit/box_style.h"

#include <algorithm>
#include <vector>

#include "platform/gfx/mesh_data.h"

namespace tarvenza {

void BoxStyle::build(MeshData& mesh, Vec2 size) const {
    if (size.x <= 0.0 || size.y <= 0.0) return;
    const Rect frame{0, 0, size.x, size.y};
    if (glow > 0.0 && glow_color.a > 0.0f) mesh.add_rounded_rect(frame, radius, glow_color, glow);
    if (shadow > 0.0) {
        const Rect fall{frame.x, frame.y + shadow * 0.5, frame.w, frame.h};
        mesh.add_rounded_rect(fall, radius, Color{0, 0, 0, SHADOW_ALPHA}, shadow);
    }
    if (bg.a > 0.0f) mesh.add_rounded_rect(frame, radius, bg);
    if (border > 0.0 && border_color.a > 0.0f) {
        // The border lies inside the frame, so a bordered box is no larger than a plain one.
        const double half = border * 0.5;
        // The stroke runs along its middle line: a border of 4 on a box 100 wide follows x from 2
        // to 98. The radius shrinks by the same 2, keeping the corners concentric.
        const Rect inner{half, half, std::max(size.x - border, 0.0),
                         std::max(size.y - border, 0.0)};
        std::vector<Vec2> outline;
        rounded_rect_outline(inner, std::max(radius - half, 0.0), outline);
        mesh.add_polyline(outline, {.width = border, .color = border_color, .closed = true});
    }
}

}  // namespace tarvenza
