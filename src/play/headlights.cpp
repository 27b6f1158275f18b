/*
 * Turns the art's night setting into a tint for the world and a four-cornered beam fixed to the
 * chassis. draw asks beam for the corners and does nothing when it returns none.
 */
#include "play/headlights.h"

#include <cstdint>

#include "look/draw_layer.h"
#include "platform/gfx/renderer.h"
#include "world/art_colors.h"

namespace tarvenza {

namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2.
constexpr std::array<std::uint32_t, 6> BEAM_TRIANGLES{0, 1, 2, 0, 2, 3};

}  // namespace

Headlights::Headlights(const Json& art)
    : night_(jget(art, "night", false)), tint_(art_color(art, "tint", DEFAULT_TINT)) {}

Color Headlights::world_tint() const { return night_ ? tint_ : Color::white(); }

std::optional<std::array<Vertex, 4>> Headlights::beam(Vec2 chassis_pos,
                                                      double chassis_angle) const {
    if (!night_) return std::nullopt;
    // The far colour keeps the lamp's hue at zero alpha, so the beam fades without shifting
    // colour.
    const Color far = LAMP.with_alpha(0.0f);
    // Same order as BEAM: corners 0 and 3 are at the lamps.
    const std::array<Color, 4> colors{LAMP, far, far, LAMP};
    std::array<Vertex, 4> corners;
    for (std::size_t i = 0; i < corners.size(); ++i)
        corners[i] = Vertex::at(chassis_pos + BEAM[i].rotated(chassis_angle), {}, colors[i]);
    return corners;
}

void Headlights::draw(Renderer& renderer, Vec2 chassis_pos, double chassis_angle) const {
    const auto corners = beam(chassis_pos, chassis_angle);
    if (!corners) return;
    renderer.draw_triangles(*corners, BEAM_TRIANGLES, nullptr,
                            {.layer = draw_layer::CAR, .blend = Blend::Additive});
}

}  // namespace tarvenza
