/*
 * Finds the two recorded frames around a run time and blends them into one pose. The record is
 * held by pointer, so it must outlive the playback.
 */
#include "race/ghost_playback.h"

#include <cmath>
#include <numbers>

#include "platform/base/fixed_step.h"

namespace tarvenza {

namespace {
constexpr double FRAMES_PER_SECOND = static_cast<double>(FixedStep::RATE) / GHOST_EVERY;
}

double lerp_angle(double from, double to, double t) {
    constexpr double TAU = 2.0 * std::numbers::pi;
    // From 3.0 to -3.0 the difference is -6.0, which becomes about 0.28: the blend carries on
    // through pi.
    double diff = std::fmod(to - from, TAU);
    if (diff > std::numbers::pi) diff -= TAU;
    if (diff < -std::numbers::pi) diff += TAU;
    return from + diff * t;
}

std::optional<GhostPose> GhostPlayback::pose_at(double run_time) const {
    const auto& frames = record_->frames;
    const double f = std::max(run_time, 0.0) * FRAMES_PER_SECOND;
    const auto i = static_cast<size_t>(f);
    // A blend needs a following frame. Testing for empty first keeps size() - 1 from wrapping
    // round.
    if (frames.empty() || i >= frames.size() - 1) return std::nullopt;
    const GhostFrame& a = frames[i];
    const GhostFrame& b = frames[i + 1];
    const double u = f - static_cast<double>(i);
    const auto point = [&](size_t k) { return Vec2{a[k], a[k + 1]}.lerp(Vec2{b[k], b[k + 1]}, u); };
    GhostPose pose;
    pose.body = point(0);
    pose.body_angle = lerp_angle(a[2], b[2], u);
    for (size_t w = 0; w < 2; ++w) {
        // The wheels' channels start at 3 and 6.
        const size_t k = 3 + 3 * w;
        pose.wheels[w] = point(k);
        pose.wheel_angles[w] = lerp_angle(a[k + 2], b[k + 2], u);
    }
    return pose;
}

}  // namespace tarvenza
