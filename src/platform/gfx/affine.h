#pragma once
// A 2D affine transform (2x3 matrix): what a sprite, a static mesh or a camera does to points.
#include <cmath>

#include "platform/base/vec2.h"

namespace tarvenza {

struct Affine {
    // | a c tx |
    // | b d ty |
    double a = 1.0, b = 0.0, c = 0.0, d = 1.0, tx = 0.0, ty = 0.0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine rotation(double radians) {
        const double co = std::cos(radians), si = std::sin(radians);
        return {co, si, -si, co, 0, 0};
    }
    // Scale, then rotate, then move: the order every placed object wants.
    static Affine place(Vec2 position, double radians, Vec2 scale) {
        const double co = std::cos(radians), si = std::sin(radians);
        return {co * scale.x, si * scale.x, -si * scale.y, co * scale.y, position.x, position.y};
    }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // (this * o) applies o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr Affine inverse() const {
        const double det = a * d - b * c;
        if (det == 0.0) return {};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace tarvenza
