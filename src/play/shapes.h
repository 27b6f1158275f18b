#pragma once
// Round shapes the renderer has no call for (discs, rings, arcs), drawn through its polygon
// and polyline calls from points on the stack, so a steady frame allocates nothing for them.
#include "platform/base/color.h"
#include "platform/base/vec2.h"
#include "platform/gfx/draw_types.h"

namespace tarvenza {

class Renderer;

class Shapes {
public:
    static constexpr int SEGMENTS = 48;  // smooth at the HUD's largest circles

    static void disc(Renderer& r, Vec2 centre, double radius, Color color, const DrawState& state);
    static void ring(Renderer& r, Vec2 centre, double radius, double width, Color color,
                     const DrawState& state);
    // From angle a0 to a1 (radians, clockwise on screen from +x).
    static void arc(Renderer& r, Vec2 centre, double radius, double a0, double a1, double width,
                    Color color, const DrawState& state);
};

}  // namespace tarvenza
