#pragma once
// A group of layered pictures drawn together under one transform: the avatar's head or torso,
// hung in a car or framed in a portrait. Layers are drawn back to front, each a centred
// picture with its own placement and material (the avatar's recolour).
#include <memory>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/affine.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/material.h"

namespace tarvenza {

class Renderer;
class Texture;

struct FigureLayer {
    std::shared_ptr<const Texture> texture;
    Vec2 center{};                // in the figure's own space
    Vec2 size{};                  // drawn size in the figure's own space
    Material material{};          // Effect::None draws the picture as it is
    Color tint = Color::white();  // multiplies the layer (a car's paint and stripe layers)
    // The second picture the material reads (the avatar's clip mask), kept alive with the layer
    // and handed to the material when it draws.
    std::shared_ptr<const Texture> mask{};
};

class Figure {
public:
    void add(FigureLayer layer) { layers_.push_back(std::move(layer)); }
    const std::vector<FigureLayer>& layers() const { return layers_; }
    bool empty() const { return layers_.empty(); }

    // Every layer through `to_world` (figure space to the current draw space), on the state's
    // layer, tinted by it; a layer's own material replaces the state's.
    void draw(Renderer& renderer, const Affine& to_world, const DrawState& state = {}) const;

private:
    std::vector<FigureLayer> layers_;
};

}  // namespace tarvenza
