#pragma once
// The driver's head on its spring: it lags behind the car's accelerations, bobs back and tilts
// a little. The car's head sensor sits on it, so the head model runs in every run, drawn or not,
// and the drawing only shows where it already is.
#include <optional>

#include "core/defs.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "vehicle/car_geometry.h"

namespace tarvenza {

// Where the head sits on the avatar's head canvas: the head centre minus the neck point, and the
// head's radius, in canvas pixels.
struct HeadGeom {
    Vec2 offset{11.0, -143.0};
    double radius = 94.0;
};

class DriverHead {
public:
    static constexpr double STIFFNESS = 220.0;
    static constexpr double DAMPING = 14.0;
    static constexpr double INERTIA = 0.9;  // share of the car's acceleration the head feels
    static constexpr double MAX_BOB = 9.0;  // px
    static constexpr double TILT_PER_PX = 0.035;
    static constexpr double MAX_TILT = 0.35;  // rad
    static constexpr double BODY_SCALE = 0.5;
    static constexpr double HEAD_SCALE = 0.32;

    // The driver of a picture car whose `driver` has `neck_px`; nothing for any other car.
    static std::optional<DriverHead> of_car(const Json& def, const CarParams& params,
                                            HeadGeom geom);

    // One physics step of a car hung on a body moving at `velocity` (px/s) turned by `angle`.
    void step(Vec2 velocity, double angle, double dt);
    // One step of a still car: a slow idle sway, `t_ms` milliseconds since it was made.
    void step_idle(double t_ms, double dt);

    // Car space.
    Vec2 neck() const { return neck_; }
    Vec2 head_pos() const;
    double head_radius() const { return head_r_; }
    Vec2 bob() const { return bob_; }
    double tilt() const;
    double body_scale() const { return body_scale_; }  // of the torso picture
    double head_scale() const { return head_scale_; }  // of the head canvas

private:
    void spring(Vec2 accel, double dt);

    Vec2 neck_;
    Vec2 head_rest_;
    double head_r_ = 11.0;
    double body_scale_ = BODY_SCALE;
    double head_scale_ = HEAD_SCALE;
    Vec2 bob_;
    Vec2 bob_v_;
    Vec2 last_velocity_;
};

}  // namespace tarvenza
