#pragma once
// Draws the coins and fuel cans of a run: coins spin about their upright axis while the camera
// is near them, cans bob up and down, and an item just taken flourishes out (a coin rises and
// fades, a can swells and fades).
#include <optional>
#include <vector>

#include "look/draw_layer.h"
#include "look/picture_source.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture_cache.h"
#include "race/race_items.h"

namespace tarvenza {

class ItemDrawer {
public:
    static constexpr const char* COIN_PICTURE = "assets/paint/coin.webp";
    static constexpr const char* FUEL_PICTURE = "assets/paint/fuel.webp";
    static constexpr int LAYER = draw_layer::ITEMS;
    static constexpr int BIG_COIN = 25;           // coins worth this or more are drawn larger
    static constexpr double SPIN_REACH = 1600.0;  // px from the camera's x a coin spins within
    static constexpr double SPIN_RATE = 3.0;      // radians per second
    static constexpr double SPIN_PHASE = 0.01;    // radians per px along the track
    static constexpr double FUEL_SCALE = 0.42;
    static constexpr double BOB = 6.0;  // px up and down
    static constexpr double BOB_RATE = 3.0;
    static constexpr double COIN_RISE = 60.0;  // px a taken coin rises while it fades
    static constexpr double COIN_FADE = 0.25;  // s
    static constexpr double CAN_GROW = 1.6;    // the size a taken can swells to while it fades
    static constexpr double CAN_FADE = 0.2;    // s

    // A coin's size as placed: the height it keeps while it spins.
    static double coin_scale(int value) { return value < BIG_COIN ? 0.3 : 0.42; }
    // The width its spin swings through.
    static double spin_width(int value) { return value < BIG_COIN ? 0.42 : 0.4; }
    // Its horizontal scale at clock time t while it spins (negative: seen from behind).
    static double spin_scale(const CoinItem& coin, double t);

    explicit ItemDrawer(const PictureSource& pictures);

    // t is the race clock in seconds; camera_x the camera's world x.
    void draw(Renderer& r, const RaceItems& items, double t, double camera_x);

private:
    // An item as last shown: a coin's turn (coins beyond SPIN_REACH keep it) and when it was
    // first seen taken. Kept in the order of the items, which only ever grow at the back and
    // are dropped in place.
    struct Shown {
        Vec2 pos;
        double scale_x = 0.0;
        double taken_at = -1.0;  // race clock; below 0 while it lies there
    };
    // `placed` gives a new item's horizontal scale.
    template <typename Item, typename Placed>
    void follow(const std::vector<Item>& items, std::vector<Shown>& shown, Placed placed);
    // How far into its flourish a taken item is at t, 0..1; nothing once it is over.
    static std::optional<double> flourish(Shown& shown, bool taken, double t, double length);

    TextureCache::Handle coin_;
    TextureCache::Handle fuel_;
    std::vector<Shown> coins_shown_;
    std::vector<Shown> cans_shown_;
    std::vector<Shown> scratch_;
};

}  // namespace tarvenza
