#include "platform/base/timers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvenza {

namespace {
// Frame times rarely sum exactly to a delay; a timer short only by rounding error is due.
constexpr double DUE_SLACK = 1e-9;
// A repeating timer never spins faster than this, whatever period it was given.
constexpr double MIN_PERIOD = 1e-3;

double sane_seconds(double seconds) {
    return std::isfinite(seconds) ? std::max(0.0, seconds) : 0.0;
}
}  // namespace

TimerId Timers::after(double seconds, std::function<void()> fn, TimerOptions options) {
    return add(sane_seconds(seconds), 0.0, std::move(fn), std::move(options));
}

TimerId Timers::every(double period, std::function<void()> fn, TimerOptions options) {
    const double p = std::max(MIN_PERIOD, sane_seconds(period));
    return add(p, p, std::move(fn), std::move(options));
}

TimerId Timers::add(double seconds, double period, std::function<void()> fn, TimerOptions options) {
    auto entry = std::make_unique<Entry>();
    entry->id = next_id_++;
    entry->remaining = seconds;
    entry->period = period;
    entry->fn = std::move(fn);
    entry->options = std::move(options);
    const TimerId id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
}

const Timers::Entry* Timers::find(TimerId id) const {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    return it == entries_.end() ? nullptr : it->get();
}

Timers::Entry* Timers::find(TimerId id) {
    return const_cast<Entry*>(std::as_const(*this).find(id));
}

bool Timers::cancel(TimerId id) {
    Entry* entry = find(id);
    if (!entry || entry->done) return false;
    entry->done = true;
    return true;
}

bool Timers::pending(TimerId id) const {
    const Entry* entry = find(id);
    return entry && !entry->done && (!entry->options.owner || entry->options.owner->alive());
}

std::size_t Timers::size() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [this](const auto& e) { return pending(e->id); }));
}

void Timers::run(Entry& entry, double dt) {
    if (entry.options.owner && !entry.options.owner->alive()) {
        entry.done = true;
        return;
    }
    if (entry.options.time.stopped()) return;
    entry.remaining -= dt;
    if (entry.remaining > DUE_SLACK) return;
    if (entry.period > 0.0) {
        entry.remaining += entry.period;
        // A frame longer than the period drops the missed calls but keeps the rhythm.
        if (entry.remaining <= DUE_SLACK)
            entry.remaining = entry.period - std::fmod(-entry.remaining, entry.period);
    } else {
        entry.done = true;
    }
    // Entries are heap nodes, so `entry` survives timers being added during the call.
    entry.fn();
}

void Timers::update(const FrameTime& frame) {
    if (updating_) return;  // a callback cannot re-enter the update that called it
    updating_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (!entry.done) run(entry, entry.options.time.delta(frame));
    }
    std::erase_if(entries_, [](const auto& e) { return e->done; });
    updating_ = false;
}

}  // namespace tarvenza
