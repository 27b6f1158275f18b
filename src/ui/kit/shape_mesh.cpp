/*
 * Places the owner's local vertices on the canvas and draws them, leaving the local mesh untouched
 * so it can be drawn again under another transform or opacity.
 */
#include "ui/kit/shape_mesh.h"

#include "platform/gfx/renderer.h"
#include "ui/kit/draw_context.h"

namespace tarvenza {

void ShapeMesh::draw(Renderer& renderer, const DrawContext& context, Vec2 offset,
                     Blend blend) const {
    if (local_.empty()) return;
    placed_.resize(local_.vertices.size());
    const auto alpha = static_cast<float>(context.opacity);
    for (std::size_t i = 0; i < placed_.size(); ++i) {
        const Vertex& v = local_.vertices[i];
        Color c = v.color();
        // Opacity multiplies the vertex's own alpha, so translucent parts keep their proportion.
        c.a *= alpha;
        placed_[i] = Vertex::at(context.point(v.position() + offset), {v.u, v.v}, c);
    }
    renderer.draw_triangles(placed_, local_.indices, nullptr,
                            {.layer = context.layer, .blend = blend});
}

}  // namespace tarvenza
