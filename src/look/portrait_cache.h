#pragma once
// Avatar portraits drawn once into pictures of their own, one per avatar and pixel size, so that
// a menu showing a portrait every frame draws one picture instead of rebuilding and recolouring
// the head's layers. A portrait not made yet is drawn live once and made before the next frame.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gfx/draw_types.h"
#include "platform/gfx/render_target.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Content;
class Renderer;

class PortraitCache {
public:
    // Pictures beyond this many give way to the ones drawn longest ago (the creator makes a new
    // look at every press).
    static constexpr std::size_t MAX_PICTURES = 48;

    // An avatar as the cache knows it: its key is made once, so drawing a portrait that has
    // its picture allocates nothing.
    struct Look {
        explicit Look(Json look) : config(std::move(look)), key(config.dump()) {}
        Json config;
        std::string key;
    };

    explicit PortraitCache(const Content& content) : content_(content) {}

    // Inside a screen-space frame: the portrait of `look` in the square box `rect` (its width
    // is the side), as Character::portrait draws it.
    void draw(Renderer& renderer, const Look& look, const Rect& rect, const DrawState& state = {});
    // Between frames: makes the pictures that draw() has been missing since the last call.
    void render_pending(Renderer& renderer);
    // Between frames, after the avatar items or their pictures changed (a rescan).
    void clear();

    std::size_t size() const { return count_; }
    std::size_t pending() const { return pending_.size(); }

private:
    struct Picture {
        int side = 0;  // px
        RenderTarget target;
        std::uint64_t last_drawn = 0;
    };
    struct Request {
        Look look;
        int side = 0;  // px
    };

    void forget_oldest();

    const Content& content_;
    // By look, then by size.
    std::unordered_map<std::string, std::vector<Picture>> pictures_;
    std::size_t count_ = 0;
    std::vector<Request> pending_;
    std::uint64_t frame_ = 0;
};

}  // namespace tarvenza
