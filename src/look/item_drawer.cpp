#include "look/item_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/texture.h"

namespace tarvenza {

namespace {

bool near_view(Vec2 pos, double reach, const Rect& view) {
    return pos.x + reach >= view.x && pos.x - reach <= view.x + view.w && pos.y + reach >= view.y &&
           pos.y - reach <= view.y + view.h;
}

double reach_of(const TextureCache::Handle& texture, double scale) {
    return texture ? std::max(texture->size().x, texture->size().y) * scale : 0.0;
}

}  // namespace

double ItemDrawer::spin_scale(const CoinItem& coin, double t) {
    return spin_width(coin.val) * std::cos(SPIN_RATE * t + SPIN_PHASE * coin.pos.x);
}

ItemDrawer::ItemDrawer(const PictureSource& pictures)
    : coin_(pictures(COIN_PICTURE)), fuel_(pictures(FUEL_PICTURE)) {}

void ItemDrawer::follow(const std::vector<CoinItem>& coins) {
    const bool aligned = turns_.size() == coins.size() &&
                         (coins.empty() || (turns_.front().pos == coins.front().pos &&
                                            turns_.back().pos == coins.back().pos));
    if (aligned) return;
    // Coins were added behind or pruned: walk both lists in order, keeping the turn of every
    // coin still there and giving a new coin its placed size.
    scratch_.clear();
    std::size_t k = 0;
    for (const CoinItem& coin : coins) {
        while (k < turns_.size() && turns_[k].pos != coin.pos) ++k;
        if (k < turns_.size())
            scratch_.push_back(turns_[k++]);
        else
            scratch_.push_back({coin.pos, coin_scale(coin.val)});
    }
    turns_.swap(scratch_);
}

void ItemDrawer::draw(Renderer& r, const RaceItems& items, double t, double camera_x) {
    r.set_space(Space::World);
    const Rect view = r.world_view();
    const auto& coins = items.coins();
    follow(coins);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const CoinItem& coin = coins[i];
        if (coin.taken) continue;
        double& scale_x = turns_[i].scale_x;
        if (std::abs(coin.pos.x - camera_x) <= SPIN_REACH) scale_x = spin_scale(coin, t);
        const double scale_y = coin_scale(coin.val);
        if (!coin_ || !near_view(coin.pos, reach_of(coin_, scale_y), view)) continue;
        r.draw_sprite({.texture = coin_.get(), .position = coin.pos, .scale = {scale_x, scale_y}},
                      {.layer = LAYER});
    }
    if (!fuel_) return;
    const double bob = BOB * std::sin(BOB_RATE * t);
    const double reach = reach_of(fuel_, FUEL_SCALE) + BOB;
    for (const FuelItem& can : items.fuel()) {
        if (can.taken || !near_view(can.pos, reach, view)) continue;
        r.draw_sprite({.texture = fuel_.get(),
                       .position = can.pos + Vec2{0.0, bob},
                       .scale = {FUEL_SCALE, FUEL_SCALE}},
                      {.layer = LAYER});
    }
}

}  // namespace tarvenza
