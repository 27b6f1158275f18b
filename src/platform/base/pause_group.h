#pragma once
// A part of the scene that can be paused as one (the race under its pause overlay). Timers
// and tweens running in game time in a paused group, or in a group under a paused parent,
// stand still; real-time ones and those outside the group go on.
#include <memory>

namespace tarvenza {

class PauseGroup {
public:
    explicit PauseGroup(std::shared_ptr<const PauseGroup> parent = nullptr)
        : parent_(std::move(parent)) {}

    void set_paused(bool paused) { paused_ = paused; }
    // Paused itself or through any parent.
    bool paused() const { return paused_ || (parent_ && parent_->paused()); }

private:
    std::shared_ptr<const PauseGroup> parent_;
    bool paused_ = false;
};

}  // namespace tarvenza
