#pragma once
// Replays a stored ghost against the run clock: one lookup and one blend per frame.
#include <optional>

#include "platform/base/vec2.h"
#include "race/ghost_record.h"

namespace tarvenza {

struct GhostPose {
    Vec2 body;
    double body_angle = 0.0;
    std::array<Vec2, 2> wheels;  // rear, front
    std::array<double, 2> wheel_angles{};
};

class GhostPlayback {
public:
    explicit GhostPlayback(const GhostRecord& record) : record_(&record) {}

    // The ghost's pose run_time seconds into the run; nothing once its recording is over.
    std::optional<GhostPose> pose_at(double run_time) const;

private:
    const GhostRecord* record_;
};

// Blends two angles along the shorter arc.
double lerp_angle(double from, double to, double t);

}  // namespace tarvenza
