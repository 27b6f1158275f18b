/*
 * Draws a run's coins and cans as sprites and keeps a small record of how each was last shown. For
 * each kind, `follow` first lines the records up with the items, so that one index serves both
 * lists, then `flourish` times the exit of taken items, and items out of view are skipped. Taken
 * times are stored on the caller's clock, so every draw must pass the same clock.
 */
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

// The cosine carries the width through 0 into negative values. The phase comes from the coin's x,
// so coins 100 px apart are one radian out of step.
double ItemDrawer::spin_scale(const CoinItem& coin, double t) {
    return spin_width(coin.val) * std::cos(SPIN_RATE * t + SPIN_PHASE * coin.pos.x);
}

ItemDrawer::ItemDrawer(const PictureSource& pictures)
    : coin_(pictures(COIN_PICTURE)), fuel_(pictures(FUEL_PICTURE)) {}

template <typename Item, typename Placed>
void ItemDrawer::follow(const std::vector<Item>& items, std::vector<Shown>& shown, Placed placed) {
    // Items are appended at the back or dropped, so even a drop made up for by an addition changes
    // the last position. That is why the length and the two ends are enough to compare.
    const bool aligned =
        shown.size() == items.size() && (items.empty() || (shown.front().pos == items.front().pos &&
                                                           shown.back().pos == items.back().pos));
    if (aligned) return;
    // Items were added behind or pruned: walk both lists in order, keeping what was shown of
    // every item still there.
    scratch_.clear();
    // With A, B, C shown and items B, C, D, k skips A, keeps B and C, then runs off the end, so D
    // gets a new record.
    std::size_t k = 0;
    for (const Item& item : items) {
        while (k < shown.size() && shown[k].pos != item.pos) ++k;
        if (k < shown.size())
            scratch_.push_back(shown[k++]);
        else
            scratch_.push_back({.pos = item.pos, .scale_x = placed(item)});
    }
    // Swapping keeps both buffers' storage for the next walk.
    shown.swap(scratch_);
}

// The first call that sees the item taken stamps the start, so call it before any view test. With
// a length of 0.25 s, 0.1 s after the stamp gives 0.4.
std::optional<double> ItemDrawer::flourish(Shown& shown, bool taken, double t, double length) {
    if (!taken) return 0.0;
    if (shown.taken_at < 0.0) shown.taken_at = t;
    const double k = (t - shown.taken_at) / length;
    if (k >= 1.0) return std::nullopt;
    return std::clamp(k, 0.0, 1.0);
}

void ItemDrawer::draw(Renderer& r, const RaceItems& items, double t, double camera_x) {
    r.set_space(Space::World);
    const Rect view = r.world_view();
    const auto& coins = items.coins();
    follow(coins, coins_shown_, [](const CoinItem& coin) { return coin_scale(coin.val); });
    for (std::size_t i = 0; i < coins.size(); ++i) {
        const CoinItem& coin = coins[i];
        Shown& shown = coins_shown_[i];
        const std::optional<double> gone = flourish(shown, coin.taken, t, COIN_FADE);
        if (!gone) continue;
        // The turn is stored, so a coin that is taken or out of reach stays at its last angle.
        if (!coin.taken && std::abs(coin.pos.x - camera_x) <= SPIN_REACH)
            shown.scale_x = spin_scale(coin, t);
        const double scale_y = coin_scale(coin.val);
        if (!coin_ || !near_view(coin.pos, reach_of(coin_, scale_y) + COIN_RISE, view)) continue;
        r.draw_sprite({.texture = coin_.get(),
                       .position = coin.pos - Vec2{0.0, COIN_RISE * *gone},
                       .scale = {shown.scale_x, scale_y},
                       .tint = {1.0f, 1.0f, 1.0f, static_cast<float>(1.0 - *gone)}},
                      {.layer = LAYER});
    }
    if (!fuel_) return;
    const auto& cans = items.fuel();
    follow(cans, cans_shown_, [](const FuelItem&) { return FUEL_SCALE; });
    const double bob = BOB * std::sin(BOB_RATE * t);
    // Uses the swollen size plus the bob, so a can is not dropped while part of it still shows.
    const double reach = reach_of(fuel_, FUEL_SCALE * CAN_GROW) + BOB;
    for (std::size_t i = 0; i < cans.size(); ++i) {
        const FuelItem& can = cans[i];
        const std::optional<double> gone = flourish(cans_shown_[i], can.taken, t, CAN_FADE);
        if (!gone || !near_view(can.pos, reach, view)) continue;
        // Halfway through the flourish the scale is 0.42 * 1.3 = 0.546.
        const double scale = FUEL_SCALE * (1.0 + (CAN_GROW - 1.0) * *gone);
        r.draw_sprite({.texture = fuel_.get(),
                       .position = can.pos + Vec2{0.0, bob},
                       .scale = {scale, scale},
                       .tint = {1.0f, 1.0f, 1.0f, static_cast<float>(1.0 - *gone)}},
                      {.layer = LAYER});
    }
}

}  // namespace tarvenza
