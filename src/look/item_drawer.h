#pragma once
// Draws the coins and fuel cans of a run that are still to be taken: coins spin about their
// upright axis while the camera is near them, cans bob up and down.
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
    // A coin's turn as last shown: coins beyond SPIN_REACH keep it. Kept in the order of the
    // items' coins, which only ever grow at the back and lose coins in place.
    struct CoinTurn {
        Vec2 pos;
        double scale_x = 0.0;
    };
    void follow(const std::vector<CoinItem>& coins);

    TextureCache::Handle coin_;
    TextureCache::Handle fuel_;
    std::vector<CoinTurn> turns_;
    std::vector<CoinTurn> scratch_;
};

}  // namespace tarvenza
