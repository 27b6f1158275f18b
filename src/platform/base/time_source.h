#pragma once
// Which clock a timer or tween follows.
#include <memory>

#include "platform/base/pause_group.h"

namespace tarvenza {

// Game time is scaled by the time scale and stops while its pause group is paused (end-of-run
// delays slow down in the finish slow motion). Real time is neither scaled nor paused (the
// slow motion's own length, delays that must run behind the pause overlay).
enum class TimeMode { Game, Real };

// The time that passed in one frame, on both clocks.
struct FrameTime {
    double real = 0.0;
    double game = 0.0;
};

struct TimeSource {
    TimeMode mode = TimeMode::Game;
    std::shared_ptr<const PauseGroup> group{};  // none: never paused

    bool stopped() const { return mode == TimeMode::Game && group && group->paused(); }
    double delta(const FrameTime& frame) const {
        if (mode == TimeMode::Real) return frame.real;
        return stopped() ? 0.0 : frame.game;
    }
};

}  // namespace tarvenza
