#pragma once
// The physics monitor: a race drawn in plain debug shapes (terrain line, bodies, joints,
// contacts, the head sensor, the camera's area, items) with the car's live figures. It only
// reads the race; the race itself never draws.
#include "platform/base/vec2.h"

namespace tarvenza {

class Font;
class Race;
class Renderer;

class PhysicsMonitor {
public:
    static constexpr Vec2 CAMERA_AREA{1280.0,
                                      720.0};  // px of world the race camera shows at zoom 1

    // Draws into the renderer's current frame, the camera centred on the car at this zoom.
    static void draw(Renderer& renderer, Font& font, const Race& race, double zoom);

private:
    static void draw_world(Renderer& renderer, const Race& race, double zoom);
    static void draw_car(Renderer& renderer, const Race& race);
    static void draw_figures(Renderer& renderer, Font& font, const Race& race);
};

}  // namespace tarvenza
