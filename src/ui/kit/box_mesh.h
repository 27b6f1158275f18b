#pragma once
// A BoxStyle drawn at a size, its geometry rebuilt only when the style or the size changes
// (a button built once and hovered now and then rebuilds twice, not every frame).
#include "ui/kit/box_style.h"
#include "ui/kit/shape_mesh.h"

namespace tarvenza {

class BoxMesh {
public:
    void draw(Renderer& renderer, const DrawContext& context, const BoxStyle& style, Vec2 size,
              Vec2 offset = {});

private:
    ShapeMesh mesh_;
    BoxStyle style_{};
    Vec2 size_{-1, -1};
};

}  // namespace tarvenza
