#pragma once
// The frame clock: real frame time in, real and game time out. It owns the global time scale
// (slow motion at the finish); everything in game time, the physics steps included, follows it.
#include "platform/base/time_source.h"

namespace tarvenza {

class GameClock {
public:
    // Non-finite or negative scales are ignored; 0 freezes game time.
    void set_time_scale(double scale);
    double time_scale() const { return time_scale_; }

    // One frame: negative or non-finite times count as 0.
    FrameTime tick(double real_seconds);

    double real_elapsed() const { return real_elapsed_; }
    double game_elapsed() const { return game_elapsed_; }

private:
    double time_scale_ = 1.0;
    double real_elapsed_ = 0.0;
    double game_elapsed_ = 0.0;
};

}  // namespace tarvenza
