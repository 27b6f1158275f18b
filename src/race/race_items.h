#pragma once
// The coins and fuel cans lying along the track of one run. Only items within a short
// horizontal reach of the car are ever tested, and on endless tracks the lists are pruned
// behind the car, so a long run keeps its memory bounded.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/io/json_util.h"

namespace tarvenza {

struct CoinItem {
    Vec2 pos;  // world px
    int val = 5;
    bool taken = false;
};

struct FuelItem {
    Vec2 pos;
    bool taken = false;
};

// What one step's pickup pass collected.
struct Pickup {
    int coins = 0;  // value of the coins taken
    int cans = 0;   // fuel cans taken
};

class RaceItems {
public:
    static constexpr double REACH_X = 200.0;     // px: items further away are not tested
    static constexpr double COIN_RADIUS = 62.0;  // px from any probe
    static constexpr double FUEL_RADIUS = 70.0;
    static constexpr std::size_t MAX_COINS = 400;  // pruning starts above this many coins
    static constexpr int DEFAULT_COIN_VALUE = 5;
    // What one coin of a map record may be worth; the core maps' coins are worth 5 and 25.
    static constexpr Range COIN_VALUE{0.0, 1000.0};

    // A coin's worth from its record value (the third number of a map's coin), whole and
    // within COIN_VALUE; DEFAULT_COIN_VALUE when the record names none.
    static int coin_value(std::optional<double> record_value);

    void add_coin(Vec2 pos, int val) { coins_.push_back({pos, val, false}); }
    void add_fuel(Vec2 pos) { fuel_.push_back({pos, false}); }

    // Takes every item close enough to one of the probes (chassis and wheel centres).
    Pickup collect(double chassis_x, std::span<const Vec2> probes);
    // Drops items at or behind x, once more than MAX_COINS coins are held.
    void prune(double behind_x);

    const std::vector<CoinItem>& coins() const { return coins_; }
    const std::vector<FuelItem>& fuel() const { return fuel_; }
    // The first can not yet taken ahead of x, for the driver's look-ahead; null for none.
    const FuelItem* next_fuel(double x) const;

private:
    std::vector<CoinItem> coins_;
    std::vector<FuelItem> fuel_;
};

}  // namespace tarvenza
