#pragma once
// Room kept free inside a frame or a margin container, per side.
#include <algorithm>

#include "platform/gfx/draw_types.h"

namespace tarvenza {

struct Margins {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;

    static constexpr Margins uniform(double m) { return {m, m, m, m}; }
    static constexpr Margins symmetric(double h, double v) { return {h, v, h, v}; }
    bool operator==(const Margins&) const = default;

    constexpr Vec2 total() const { return {left + right, top + bottom}; }
    // The part of a rectangle of that size inside the margins.
    Rect inside(Vec2 size) const {
        return {left, top, std::max(size.x - left - right, 0.0),
                std::max(size.y - top - bottom, 0.0)};
    }
};

}  // namespace tarvenza
