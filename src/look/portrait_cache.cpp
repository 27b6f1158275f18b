#include "look/portrait_cache.h"

#include <algorithm>
#include <cmath>

#include "look/character.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {

constexpr int MAX_SIDE = 1024;  // px

std::string key_of(const Json& config, int side) {
    return config.dump() + "@" + std::to_string(side);
}

}  // namespace

void PortraitCache::draw(Renderer& renderer, const Json& config, const Rect& rect,
                         const DrawState& state) {
    const double scaled = rect.w * renderer.canvas_fit().scale;
    if (!(scaled >= 1.0)) return;
    const int side = static_cast<int>(std::lround(std::min(scaled, double{MAX_SIDE})));
    const std::string key = key_of(config, side);
    const Rect box{rect.x, rect.y, rect.w, rect.w};
    if (const auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.last_drawn = frame_;
        renderer.draw_rect(box, Color::white(), state, &it->second.target.texture());
        return;
    }
    Character::portrait(renderer, content_, config, box, state);
    pending_.try_emplace(key, Request{config, side});
}

void PortraitCache::render_pending(Renderer& renderer) {
    for (auto& [key, request] : pending_) {
        RenderTarget target(request.side, request.side);
        renderer.begin_frame(target, Color{0, 0, 0, 0});
        const double side = request.side;
        Character::portrait(renderer, content_, request.config, {0.0, 0.0, side, side});
        renderer.end_frame();
        pictures_.insert_or_assign(key, Picture{std::move(target), frame_});
    }
    pending_.clear();
    while (pictures_.size() > MAX_PICTURES) forget_oldest();
    ++frame_;
}

void PortraitCache::forget_oldest() {
    const auto oldest = std::min_element(
        pictures_.begin(), pictures_.end(),
        [](const auto& a, const auto& b) { return a.second.last_drawn < b.second.last_drawn; });
    pictures_.erase(oldest);
}

void PortraitCache::clear() {
    pictures_.clear();
    pending_.clear();
}

}  // namespace tarvenza
