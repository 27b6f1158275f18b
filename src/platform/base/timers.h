#pragma once
// One-shot and repeating timers, run on the main thread from the frame loop. A timer may be
// bound to an owner's lifetime: when the owner is gone, the timer is dropped uncalled (a late
// delay never reaches a screen that was freed).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/lifetime.h"
#include "platform/base/time_source.h"

namespace tarvenza {

using TimerId = std::uint64_t;
inline constexpr TimerId NO_TIMER = 0;

struct TimerOptions {
    TimeSource time{};
    std::optional<LifetimeRef> owner{};  // none: runs whoever started it
};

class Timers {
public:
    // Calls fn once, `seconds` from now on the chosen clock.
    TimerId after(double seconds, std::function<void()> fn, TimerOptions options = {});
    // Calls fn every `period` seconds until cancelled. A frame longer than the period still
    // calls fn once: a stall does not queue a burst of calls.
    TimerId every(double period, std::function<void()> fn, TimerOptions options = {});

    // False when the timer already fired (one-shot), was cancelled or never existed.
    bool cancel(TimerId id);
    bool pending(TimerId id) const;
    std::size_t size() const;

    // Advances every timer by its clock's share of the frame and calls those that are due, in
    // the order they were started. Callbacks may start and cancel timers; timers started
    // during an update first count time in the next one.
    void update(const FrameTime& frame);

private:
    struct Entry {
        TimerId id = NO_TIMER;
        double remaining = 0.0;
        double period = 0.0;  // 0: one-shot
        std::function<void()> fn;
        TimerOptions options;
        bool done = false;
    };

    TimerId add(double seconds, double period, std::function<void()> fn, TimerOptions options);
    Entry* find(TimerId id);
    const Entry* find(TimerId id) const;
    void run(Entry& entry, double dt);

    std::vector<std::unique_ptr<Entry>> entries_;
    TimerId next_id_ = 1;
    bool updating_ = false;
};

}  // namespace tarvenza
