/*
 * Steps started tweens in start order and keeps each in its own heap node. A kill only marks its
 * entry, and finished or killed entries stay in the list until the sweep that ends update, so
 * lookups and counts test live() rather than mere presence. That delay lets callbacks start and
 * kill tweens while the loop walks the list by index.
 */
#include "platform/base/tweens.h"

#include <algorithm>

namespace tarvenza {

TweenId Tweens::play(Tween tween, TimeSource time) {
    const TweenId id = next_id_++;
    entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(tween), std::move(time)}));
    return id;
}

const Tweens::Entry* Tweens::find(TweenId id) const {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    return it == entries_.end() ? nullptr : it->get();
}

bool Tweens::kill(TweenId id) {
    const auto it =
        std::find_if(entries_.begin(), entries_.end(), [id](const auto& e) { return e->id == id; });
    if (it == entries_.end() || !(*it)->live()) return false;
    (*it)->killed = true;
    return true;
}

bool Tweens::running(TweenId id) const {
    const Entry* entry = find(id);
    return entry && entry->live();
}

std::size_t Tweens::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->live(); }));
}

void Tweens::update(const FrameTime& frame) {
    // A callback that calls update again returns here; a nested sweep would erase entries the
    // outer loop has yet to index.
    if (updating_) return;
    updating_ = true;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Entries are heap nodes: this one survives tweens being started during its callbacks.
        Entry& entry = *entries_[i];
        if (entry.live() && !entry.time.stopped()) entry.tween.advance(entry.time.delta(frame));
    }
    std::erase_if(entries_, [](const auto& e) { return !e->live(); });
    updating_ = false;
}

}  // namespace tarvenza
