#pragma once
// The frame every panel, button and pill of the interface is made of: a flat, antialiased
// rounded rectangle with an optional border, a soft drop shadow falling downward by half its
// size, and an optional glow all round (the gold buttons).
#include "platform/base/color.h"
#include "platform/base/vec2.h"

namespace tarvenza {

class MeshData;

struct BoxStyle {
    static constexpr float SHADOW_ALPHA = 0.35f;

    Color bg{0.12f, 0.10f, 0.08f, 0.94f};
    double radius = 18.0;
    double border = 0.0;
    Color border_color{0.08f, 0.10f, 0.16f, 1.0f};
    double shadow = 0.0;
    double glow = 0.0;  // width of the soft halo around the frame
    Color glow_color{1.0f, 0.81f, 0.18f, 0.55f};

    bool operator==(const BoxStyle&) const = default;

    // Adds the frame over (0, 0)..size to the mesh, in drawing order: glow, shadow, fill,
    // border.
    void build(MeshData& mesh, Vec2 size) const;
};

}  // namespace tarvenza
