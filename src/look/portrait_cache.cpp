/*
 * Looks up a portrait by the look's key and its side in real pixels; a miss is drawn live and
 * leaves a request in a queue. Between frames that queue becomes pictures, since each needs a
 * frame of its own. Hits stamp pictures with the frame counter, and eviction goes by the lowest
 * stamp.
 */
#include "look/portrait_cache.h"

#include <algorithm>
#include <cmath>

#include "look/character.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {

constexpr int MAX_SIDE = 1024;  // px

}  // namespace

void PortraitCache::draw(Renderer& renderer, const Look& look, const Rect& rect,
                         const DrawState& state) {
    const double scaled = rect.w * renderer.canvas_fit().scale;
    // Written negated so that a NaN width is turned away too.
    if (!(scaled >= 1.0)) return;
    // A box 40 wide at fit scale 1.5 asks for side 60; capping before rounding keeps huge widths
    // within int.
    const int side = static_cast<int>(std::lround(std::min(scaled, double{MAX_SIDE})));
    const Rect box{rect.x, rect.y, rect.w, rect.w};
    if (const auto it = pictures_.find(look.key); it != pictures_.end())
        for (Picture& picture : it->second)
            if (picture.side == side) {
                picture.last_drawn = frame_;
                renderer.draw_rect(box, Color::white(), state, &picture.target.texture());
                return;
            }
    Character::portrait(renderer, content_, look.config, box, state);
    // The same portrait may be drawn several times in one frame; a second request would make a
    // duplicate picture.
    const bool asked = std::any_of(pending_.begin(), pending_.end(), [&](const Request& r) {
        return r.side == side && r.look.key == look.key;
    });
    if (!asked) pending_.push_back({look, side});
}

void PortraitCache::render_pending(Renderer& renderer) {
    for (const Request& request : pending_) {
        RenderTarget target(request.side, request.side);
        renderer.begin_frame(target, Color{0, 0, 0, 0});
        const double side = request.side;
        Character::portrait(renderer, content_, request.look.config, {0.0, 0.0, side, side});
        renderer.end_frame();
        pictures_[request.look.key].push_back({request.side, std::move(target), frame_});
        ++count_;
    }
    pending_.clear();
    while (count_ > MAX_PICTURES) forget_oldest();
    ++frame_;
}

void PortraitCache::forget_oldest() {
    auto oldest_look = pictures_.end();
    std::size_t oldest_index = 0;
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it)
        for (std::size_t i = 0; i < it->second.size(); ++i)
            if (oldest_look == pictures_.end() ||
                it->second[i].last_drawn < oldest_look->second[oldest_index].last_drawn) {
                oldest_look = it;
                oldest_index = i;
            }
    if (oldest_look == pictures_.end()) return;
    auto& sizes = oldest_look->second;
    sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(oldest_index));
    // Drops the emptied entry, so keys of forgotten looks don't pile up.
    if (sizes.empty()) pictures_.erase(oldest_look);
    --count_;
}

void PortraitCache::clear() {
    pictures_.clear();
    pending_.clear();
    count_ = 0;
}

}  // namespace tarvenza
