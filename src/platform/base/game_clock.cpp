/*
 * Splits each frame's duration into real and scaled game time and adds both to running totals.
 */
#include "platform/base/game_clock.h"

#include <cmath>

namespace tarvenza {

void GameClock::set_time_scale(double scale) {
    if (std::isfinite(scale) && scale >= 0.0) time_scale_ = scale;
}

FrameTime GameClock::tick(double real_seconds) {
    const double real = std::isfinite(real_seconds) && real_seconds > 0.0 ? real_seconds : 0.0;
    // A changed scale affects later frames only.
    const FrameTime frame{real, real * time_scale_};
    real_elapsed_ += frame.real;
    game_elapsed_ += frame.game;
    return frame;
}

}  // namespace tarvenza
