/*
 * Moves a driver's head as a damped spring hung on the car. of_car fixes the neck, rest point and
 * scales once. step turns the velocity change since its last call into car-space acceleration,
 * step_idle supplies a sine instead, and both feed spring, whose offset tilt and head_pos then
 * read.
 */
#include "vehicle/driver_head.h"

#include <algorithm>
#include <cmath>

namespace tarvenza {

namespace {

constexpr double IDLE_SWAY = 60.0;        // px/s² of the still cars' sway
constexpr double IDLE_RATE = 0.0022;      // rad per millisecond
constexpr Range DRIVER_SCALE{0.0, 10.0};  // of a picture car's driver parts

}  // namespace

std::optional<DriverHead> DriverHead::of_car(const Json& def, const CarParams& params,
                                             HeadGeom geom) {
    const Json driver = jobject(def, "driver");
    const auto layout = CarGeometry::picture_layout(def, params);
    if (!layout || !driver.contains("neck_px")) return std::nullopt;
    DriverHead head;
    head.neck_ = layout->to_car(CarGeometry::point(driver, "neck_px", {0.0, 0.0}));
    head.body_scale_ = jrange(driver, "body_scale", DRIVER_SCALE, BODY_SCALE) * layout->scale;
    head.head_scale_ = jrange(driver, "head_scale", DRIVER_SCALE, HEAD_SCALE) * layout->scale;
    head.head_rest_ = head.neck_ + geom.offset * head.head_scale_;
    head.head_r_ = geom.radius * head.head_scale_;
    return head;
}

void DriverHead::step(Vec2 velocity, double angle, double dt) {
    if (!(dt > 0.0)) return;
    const Vec2 accel = ((velocity - last_velocity_) * (1.0 / dt)).rotated(-angle);
    last_velocity_ = velocity;
    spring(accel, dt);
}

void DriverHead::step_idle(double t_ms, double dt) {
    if (!(dt > 0.0)) return;
    spring({0.0, IDLE_SWAY * std::sin(IDLE_RATE * t_ms)}, dt);
}

void DriverHead::spring(Vec2 accel, double dt) {
    // The velocity is updated first and the offset then uses the new value, which keeps a stiff
    // spring steadier than the reverse order.
    bob_v_ += (bob_ * -STIFFNESS - bob_v_ * DAMPING - accel * INERTIA) * dt;
    bob_ += bob_v_ * dt;
    const double len = bob_.length();
    // The offset is shortened to MAX_BOB with its direction kept; bob_v_ is left as it is.
    if (len > MAX_BOB) bob_ = bob_ * (MAX_BOB / len);
}

double DriverHead::tilt() const { return std::clamp(TILT_PER_PX * bob_.x, -MAX_TILT, MAX_TILT); }

Vec2 DriverHead::head_pos() const { return neck_ + (head_rest_ - neck_).rotated(tilt()) + bob_; }

}  // namespace tarvenza
