#pragma once
// How the game's 1280 x 720 canvas meets a window of any shape.
//
// The canvas expands along the window's longer side instead of letterboxing: the short side
// always shows the full 720 (or 1280) canvas pixels and the long side shows more of the world
// and gives the HUD more room, as phone games do. Layouts anchor to the canvas edges
// (canvas_size()), never to 1280 x 720 literally.
#include <algorithm>

#include "platform/base/vec2.h"

namespace tarvenza {

struct CanvasFit {
    static constexpr double BASE_WIDTH = 1280.0;
    static constexpr double BASE_HEIGHT = 720.0;

    double scale = 1.0;                  // drawable pixels per canvas pixel
    Vec2 size{BASE_WIDTH, BASE_HEIGHT};  // canvas pixels, at least the base size

    static CanvasFit expand(int drawable_width, int drawable_height) {
        const double w = std::max(drawable_width, 1), h = std::max(drawable_height, 1);
        const double s = std::min(w / BASE_WIDTH, h / BASE_HEIGHT);
        return {s, {w / s, h / s}};
    }
    // A point in drawable pixels (mouse, touch after the pixel ratio) to canvas pixels.
    Vec2 to_canvas(Vec2 drawable) const { return drawable / scale; }
};

}  // namespace tarvenza
