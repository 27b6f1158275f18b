/*
 * Rebuilds the mesh when the size or style differs from the last build; the starting size of (-1,
 * -1) forces a first one.
 */
#include "ui/kit/box_mesh.h"

namespace tarvenza {

void BoxMesh::draw(Renderer& renderer, const DrawContext& context, const BoxStyle& style, Vec2 size,
                   Vec2 offset) {
    if (size != size_ || !(style == style_)) {
        style.build(mesh_.start(), size);
        size_ = size;
        style_ = style;
    }
    mesh_.draw(renderer, context, offset);
}

}  // namespace tarvenza
