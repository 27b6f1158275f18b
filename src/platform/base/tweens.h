#pragma once
// Runs every started tween once per frame, each on its own clock (game time in a pause group,
// or real time). A finished tween, or one whose owner is gone, is dropped.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/time_source.h"
#include "platform/base/tween.h"

namespace tarvenza {

using TweenId = std::uint64_t;
inline constexpr TweenId NO_TWEEN = 0;

class Tweens {
public:
    // Starts the tween; it first moves at the next update.
    TweenId play(Tween tween, TimeSource time = {});
    // Stops a tween where it is (its properties keep their current values).
    bool kill(TweenId id);
    bool running(TweenId id) const;
    std::size_t size() const;

    // Callbacks may start and kill tweens; tweens started meanwhile wait for the next update.
    void update(const FrameTime& frame);

private:
    struct Entry {
        TweenId id;
        Tween tween;
        TimeSource time;
        bool killed = false;
        bool live() const { return !killed && !tween.finished(); }
    };

    const Entry* find(TweenId id) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    TweenId next_id_ = 1;
    bool updating_ = false;
};

}  // namespace tarvenza
