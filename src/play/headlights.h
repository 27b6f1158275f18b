#pragma once
// Night maps: the world darkens to the art's tint and the car throws a beam of warm light
// ahead of it, bright at the lamps and fading with distance. By day neither shows.
#include <array>
#include <optional>

#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/vertex.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Renderer;

class Headlights {
public:
    static constexpr Color DEFAULT_TINT{0.72f, 0.74f, 0.98f, 1.0f};
    static constexpr Color LAMP{1.0f, 0.95f, 0.7f, 0.55f};
    // The beam in chassis pixels: the two lamp corners at the nose, the two far corners
    // spread out ahead.
    static constexpr std::array<Vec2, 4> BEAM{{{108, -14}, {420, -110}, {460, 40}, {108, -4}}};

    // Night when the art's `night` is true; the tint is its `tint`.
    explicit Headlights(const Json& art);

    bool night() const { return night_; }
    // For Renderer::set_canvas_tint over the world: the art's tint at night, white by day.
    Color world_tint() const;

    // The beam's corners in the world for this chassis pose (angle in radians, clockwise);
    // nothing by day.
    std::optional<std::array<Vertex, 4>> beam(Vec2 chassis_pos, double chassis_angle) const;
    // Additive, on the car's layer: call it before the car draws so the beam sits behind it.
    void draw(Renderer& renderer, Vec2 chassis_pos, double chassis_angle) const;

private:
    bool night_ = false;
    Color tint_ = DEFAULT_TINT;
};

}  // namespace tarvenza
