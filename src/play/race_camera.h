#pragma once
// The race's view of the car: it pulls back as the car speeds up, so a fast car sees the
// ground coming, and it leads the car forward and above it, so the road ahead fills the
// screen rather than the sky behind.
#include "platform/base/vec2.h"
#include "platform/gfx/draw_types.h"

namespace tarvenza {

class RaceCamera {
public:
    static constexpr double REST_ZOOM = 1.45;
    static constexpr double TOP_ZOOM = 0.95;
    static constexpr double TOP_ZOOM_SPEED = 1600.0;  // px/s, about 115 km/h
    // Fractions of the remaining distance covered per second of frame time.
    static constexpr double ZOOM_RATE = 1.5;
    static constexpr double FOLLOW_RATE = 6.0;

    // Zoom 1 over the chassis: the first frames ease in toward the resting zoom.
    explicit RaceCamera(Vec2 chassis_pos) : center_(chassis_pos) {}

    // Once per frame, velocity in px/s.
    void update(Vec2 chassis_pos, Vec2 chassis_velocity, double frame_dt);

    Camera2D camera() const { return {center_, zoom_}; }
    Vec2 center() const { return center_; }
    double zoom() const { return zoom_; }

    // The zoom the camera heads for at this speed (px/s).
    static double target_zoom(double speed);
    // Where the camera aims, relative to the chassis, at this velocity.
    static Vec2 look_ahead(Vec2 velocity);

private:
    Vec2 center_;
    double zoom_ = 1.0;
};

}  // namespace tarvenza
