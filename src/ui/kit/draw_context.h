#pragma once
// Where and how one control draws: its transform to the canvas, the opacity it inherits and
// the renderer layer of its tree.
#include <algorithm>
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
    // The canvas box around a rectangle of the control's own coordinates.
    Rect bounds(const Rect& local) const {
        const Vec2 corners[] = {point(local.position()), point({local.x + local.w, local.y}),
                                point({local.x, local.y + local.h}),
                                point(local.position() + local.size())};
        Vec2 lo = corners[0], hi = corners[0];
        for (const Vec2 p : corners) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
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
