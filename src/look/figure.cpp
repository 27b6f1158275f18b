/*
 * Draws each layer of a figure as one textured quad, its corners worked out in figure space and
 * then sent through the caller's transform.
 */
#include "look/figure.h"

#include <array>
#include <cstdint>

#include "platform/gfx/renderer.h"

namespace tarvenza {

void Figure::draw(Renderer& renderer, const Affine& to_world, const DrawState& state) const {
    // Two triangles that share the diagonal from lo (0) to hi (2).
    static constexpr std::array<std::uint32_t, 6> QUAD = {0, 1, 2, 0, 2, 3};
    for (const FigureLayer& layer : layers_) {
        if (!layer.texture) continue;
        const Vec2 half = layer.size * 0.5;
        const Vec2 lo = layer.center - half, hi = layer.center + half;
        const std::array<Vertex, 4> quad = {
            Vertex::at(to_world.apply(lo), {0, 0}, layer.tint),
            Vertex::at(to_world.apply({hi.x, lo.y}), {1, 0}, layer.tint),
            Vertex::at(to_world.apply(hi), {1, 1}, layer.tint),
            Vertex::at(to_world.apply({lo.x, hi.y}), {0, 1}, layer.tint),
        };
        // A fresh copy per layer keeps one layer's material and mask from carrying over to the
        // next.
        DrawState s = state;
        s.material = layer.material;
        if (layer.mask) s.material.mask = layer.mask.get();
        renderer.draw_triangles(quad, QUAD, layer.texture.get(), s);
    }
}

}  // namespace tarvenza
