#pragma once
// The small value types that describe one draw: where, how it blends, what it samples.
#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/material.h"

namespace tarvenza {

class Texture;

enum class Blend { Alpha, Additive };
enum class Wrap { Clamp, Repeat };
// World draws go through the camera; screen draws are in canvas pixels (HUD, menus, backdrop).
enum class Space { World, Screen };

struct Rect {
    double x = 0.0, y = 0.0, w = 0.0, h = 0.0;
    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 center() const { return {x + w * 0.5, y + h * 0.5}; }
    constexpr bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
};

struct Transform {
    Vec2 position{};
    double rotation = 0.0;  // radians, clockwise on screen
    Vec2 scale{1.0, 1.0};
};

// The world view: `center` sits in the middle of the canvas, magnified by `zoom`.
struct Camera2D {
    Vec2 center{};
    double zoom = 1.0;
};

// How a draw is composited. `layer` orders draws within a frame (lower first, stable within a
// layer, across world and screen space alike); `tint` multiplies the whole draw.
struct DrawState {
    int layer = 0;
    Blend blend = Blend::Alpha;
    Wrap wrap = Wrap::Clamp;
    Color tint = Color::white();
    Material material{};
};

// A picture placed in the world or on screen. The anchor is a fraction of the (region) size
// that lands on `position`: (0.5, 0.5) centres it, (0.5, 1) stands it on its bottom centre.
struct Sprite {
    const Texture* texture = nullptr;
    Vec2 position{};
    double rotation = 0.0;
    Vec2 scale{1.0, 1.0};
    Vec2 anchor{0.5, 0.5};
    Vec2 offset{};  // in picture pixels, before scale and rotation
    bool flip_x = false;
    bool flip_y = false;
    Color tint = Color::white();
    Rect region{};  // sub-rectangle in picture pixels; empty means the whole picture
    Vec2 size{};    // drawn size before scale; empty means the region's (or picture's) size
};

struct FrameStats {
    int draw_calls = 0;
    int vertices = 0;
    int texture_binds = 0;
};

}  // namespace tarvenza
