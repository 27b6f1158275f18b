#pragma once
// Where and how one control draws: its transform to the canvas, the opacity it inherits and
// the renderer layer of its tree.
#include <cmath>

#include "platform/base/color.h"
#include "platform/gfx/affine.h"
#include "platform/gfx/draw_types.h"

namespace tarvenza {

struct DrawContext {
    Affine transform{};  // the control's own coordinates to the canvas
    double opacity = 1.0;
    int layer = 0;

    Vec2 point(Vec2 local) const { return transform.apply(local); }
    // How much the transform magnifies lengths (text sizes, line widths).
    double magnification() const {
        return std::sqrt(std::abs(transform.a * transform.d - transform.b * transform.c));
    }
    double angle() const { return std::atan2(transform.b, transform.a); }
    Color fade(Color c) const { return c.with_alpha(c.a * static_cast<float>(opacity)); }
    DrawState state(Blend blend = Blend::Alpha) const {
        return {.layer = layer,
                .blend = blend,
                .tint = Color::white().with_alpha(static_cast<float>(opacity))};
    }
};

}  // namespace tarvenza
