/*
 * Plays steps against a time budget. The builder calls fill steps_ through add(); advance() then
 * spends dt on the current step, begins its tracks once, applies them through apply_current() and
 * carries leftover time into the next step or loop. Once finished_ is set, further calls return at
 * once.
 */
#include "platform/base/tween.h"

#include <algorithm>
#include <cmath>

namespace tarvenza {

double Tween::Step::duration() const {
    double d = 0.0;
    for (const auto& t : tracks) d = std::max(d, t->duration);
    return d;
}

Tween& Tween::add(std::unique_ptr<Track> track, double duration, Ease ease, bool new_step) {
    track->duration = std::isfinite(duration) ? std::max(0.0, duration) : 0.0;
    track->ease = ease;
    // The first track opens a step even when it comes from also(), since back() needs one.
    if (new_step || steps_.empty()) steps_.emplace_back();
    steps_.back().tracks.push_back(std::move(track));
    return *this;
}

Tween& Tween::wait(double seconds) & { return add(std::make_unique<Track>(), seconds, {}, true); }

Tween& Tween::call(std::function<void()> fn) & {
    return add(std::make_unique<Call>(std::move(fn)), 0.0, {}, true);
}

Tween& Tween::loops(int count) & {
    loops_ = std::max(0, count);
    return *this;
}

bool Tween::apply_current(bool step_done) {
    for (const auto& track : steps_[current_].tracks) {
        // A zero-length track counts as complete, which also avoids dividing by zero.
        const double progress = track->duration > 0.0 ? step_time_ / track->duration : 1.0;
        // A track shorter than its step holds its end value while longer ones run on.
        const double k = step_done || progress >= 1.0 ? 1.0 : track->ease.apply(progress);
        track->apply(k);
        // A callback may free the owner (a coin removing itself at the end of its flight).
        if (!owner_.alive()) return false;
    }
    return true;
}

bool Tween::advance(double dt) {
    if (finished_) return true;
    if (!owner_.alive() || steps_.empty()) return finished_ = true;
    double left = std::isfinite(dt) ? std::max(0.0, dt) : 0.0;
    bool pass_took_time = false;
    while (true) {
        Step& step = steps_[current_];
        if (!step_begun_) {
            // Start values are all read before any track of this step writes.
            for (const auto& track : step.tracks) track->begin();
            step_begun_ = true;
        }
        const double duration = step.duration();
        const double room = duration - step_time_;
        // With 0.5 s left and 0.3 s of room, the step completes and 0.2 s passes on. A zero-length
        // step has no room, so it completes even when dt is 0.
        if (left < room) {
            step_time_ += left;
            if (left > 0.0) pass_took_time = true;
            if (!apply_current(false)) return finished_ = true;
            return false;
        }
        left -= room;
        step_time_ = duration;
        if (duration > 0.0) pass_took_time = true;
        if (!apply_current(true)) return finished_ = true;
        step_time_ = 0.0;
        step_begun_ = false;
        if (++current_ < steps_.size()) continue;
        current_ = 0;
        ++loops_done_;
        // A sequence without any duration cannot loop for ever: it would never yield.
        const bool more = loops_ == 0 ? pass_took_time : loops_done_ < loops_;
        if (!more) return finished_ = true;
        // Each pass must show anew that it took time.
        pass_took_time = false;
    }
}

}  // namespace tarvenza
