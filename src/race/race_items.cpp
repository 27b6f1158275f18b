/*
 * Holds a run's coins and cans in two unsorted lists and scans them linearly. Taking an item only
 * sets its flag, so the item stays in its list until prune drops it by position.
 */
#include "race/race_items.h"

#include <algorithm>
#include <cmath>

#include "platform/base/saturating.h"

namespace tarvenza {

namespace {

template <typename Item>
bool within(const Item& item, double chassis_x, std::span<const Vec2> probes, double radius) {
    // Reach is measured from the chassis, not from the probes: with the chassis at 1000, an item
    // at 1201 is skipped even if a probe touches it.
    if (item.taken || std::abs(item.pos.x - chassis_x) > RaceItems::REACH_X) return false;
    return std::any_of(probes.begin(), probes.end(),
                       [&](Vec2 p) { return (p - item.pos).length() < radius; });
}

}  // namespace

int RaceItems::coin_value(std::optional<double> record_value) {
    if (!record_value) return DEFAULT_COIN_VALUE;
    // The fraction is cut before the range is applied, so 7.9 is worth 7.
    return static_cast<int>(COIN_VALUE.hold(std::trunc(*record_value), DEFAULT_COIN_VALUE));
}

Pickup RaceItems::collect(double chassis_x, std::span<const Vec2> probes) {
    Pickup got;
    for (CoinItem& coin : coins_) {
        if (!within(coin, chassis_x, probes, COIN_RADIUS)) continue;
        coin.taken = true;
        got.coins = add_sat(got.coins, coin.val);
    }
    for (FuelItem& can : fuel_) {
        if (!within(can, chassis_x, probes, FUEL_RADIUS)) continue;
        can.taken = true;
        ++got.cans;
    }
    return got;
}

void RaceItems::prune(double behind_x) {
    // Only the coin count starts a prune; cans go along with it. Erasing moves elements, so a
    // pointer from next_fuel must not be kept across this call.
    if (coins_.size() <= MAX_COINS) return;
    std::erase_if(coins_, [&](const CoinItem& c) { return c.pos.x <= behind_x; });
    std::erase_if(fuel_, [&](const FuelItem& f) { return f.pos.x <= behind_x; });
}

const FuelItem* RaceItems::next_fuel(double x) const {
    const FuelItem* best = nullptr;
    for (const FuelItem& can : fuel_) {
        if (can.taken || can.pos.x < x) continue;
        if (!best || can.pos.x < best->pos.x) best = &can;
    }
    return best;
}

}  // namespace tarvenza
