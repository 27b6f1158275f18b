/*
 * Fills the control's box with an ellipse drawn as a triangle fan, which is cached in a mesh and
 * rebuilt only when the size changes.
 */
#include "ui/screens/stage_shadow.h"

#include <array>
#include <cmath>
#include <numbers>

namespace tarvenza {

StageShadow::StageShadow() { set_mouse_filter(MouseFilter::Ignore); }

void StageShadow::draw_self(Renderer& renderer, const DrawContext& context) const {
    // built_for_ starts at (-1, -1), which no laid-out size equals, so the first draw builds the
    // mesh.
    if (size() != built_for_) {
        built_for_ = size();
        const Vec2 half = size() * 0.5;
        std::array<Vertex, SEGMENTS> ring;
        for (int i = 0; i < SEGMENTS; ++i) {
            const double a = 2.0 * std::numbers::pi * i / SEGMENTS;
            ring[static_cast<std::size_t>(i)] =
                Vertex::at({half.x + half.x * std::cos(a), half.y + half.y * std::sin(a)}, {},
                           Color{0.0f, 0.0f, 0.0f, 0.0f});
        }
        // Alpha falls from DARKNESS at the centre to 0 on the rim; blending between the vertices
        // gives the soft edge.
        mesh_.start().add_fan(Vertex::at(half, {}, Color{0.0f, 0.0f, 0.0f, DARKNESS}), ring, true);
    }
    mesh_.draw(renderer, context);
}

}  // namespace tarvenza
