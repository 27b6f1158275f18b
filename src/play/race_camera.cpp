#include "play/race_camera.h"

#include <algorithm>

namespace tarvenza {

namespace {

// The share of the remaining way covered this frame; a long frame lands, never overshoots.
double step_fraction(double rate, double frame_dt) { return std::clamp(frame_dt * rate, 0.0, 1.0); }

}  // namespace

double RaceCamera::target_zoom(double speed) {
    const double t = std::clamp(speed / TOP_ZOOM_SPEED, 0.0, 1.0);
    return REST_ZOOM + (TOP_ZOOM - REST_ZOOM) * t;
}

Vec2 RaceCamera::look_ahead(Vec2 velocity) {
    // Always ahead of the car and above it; more so the faster it goes, within bounds that
    // keep the car itself on screen when it flies or falls.
    return {std::clamp(velocity.x * 0.22, -120.0, 300.0) + 150.0,
            std::clamp(velocity.y * 0.1, -50.0, 90.0) - 95.0};
}

void RaceCamera::update(Vec2 chassis_pos, Vec2 chassis_velocity, double frame_dt) {
    const double goal = target_zoom(chassis_velocity.length());
    zoom_ += (goal - zoom_) * step_fraction(ZOOM_RATE, frame_dt);
    center_ = center_.lerp(chassis_pos + look_ahead(chassis_velocity),
                           step_fraction(FOLLOW_RATE, frame_dt));
}

}  // namespace tarvenza
