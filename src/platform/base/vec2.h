/*
 * Plain value arithmetic on two doubles, usable in constant expressions except where the maths
 * library is called (length, normalized, rotated, angle).
 */
#pragma once
// A 2D vector in game units (pixels; screen y grows downward).
#include <cmath>

namespace tarvenza {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares both doubles exactly, with no tolerance.
    constexpr bool operator==(const Vec2&) const = default;

    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o points clockwise of this vector on screen: (1, 0) cross (0, 1), right to
    // down, is 1.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    double length() const { return std::hypot(x, y); }
    constexpr double length_squared() const { return x * x + y * y; }
    Vec2 normalized() const {
        const double l = length();
        // The zero vector stays zero; dividing by its length would give NaN.
        return l > 0.0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // Rotated by a radians (clockwise on screen, where y points down).
    Vec2 rotated(double a) const {
        const double c = std::cos(a), s = std::sin(a);
        return {x * c - y * s, x * s + y * c};
    }
    // In radians from -pi to pi: (0, 1), straight down, gives pi/2.
    double angle() const { return std::atan2(y, x); }
    // t is not clamped, so 10 to 20 at t = 1.5 gives 25.
    constexpr Vec2 lerp(Vec2 to, double t) const {
        return {x + (to.x - x) * t, y + (to.y - y) * t};
    }
};

constexpr Vec2 operator*(double s, Vec2 v) { return v * s; }

}  // namespace tarvenza
