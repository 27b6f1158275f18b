#pragma once
// The track generator: dense sampling of a map's points, finite maps from a seed, and the
// daily map. Every draw comes from our own Prng in a fixed order, so a seed makes the same
// map for every player. The endless stream lives beside it (world/endless.h).
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/prng.h"
#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "world/terrain_feature.h"

namespace tarvenza {

// A coin: `height` metres above the ground at x metres, worth `value` coins.
struct Coin {
    double x = 0.0;
    double height = 0.0;
    int value = 5;

    bool operator==(const Coin&) const = default;
};

class MapGen {
public:
    // Screen-y samples (px) every step_px from x = 0 through the points ([x, height] in
    // metres, x increasing), by a monotone cubic spline: monotone data stays monotone, so
    // the spline never overshoots a crest. Empty with fewer than two points.
    static std::vector<float> densify(std::span<const Vec2> points_m, double step_px);

    // A finite map record. `opts` keys (all optional): trend, features, extra,
    // checkpoint_every, fuel_every, trick.
    static Json generate(int64_t seed, double length_m, double difficulty, std::string_view theme,
                         std::string_view id, const Json& name, const Json& opts = Json::object());

    // Both coordinates of every point snapped to the nearest 0.01.
    static std::vector<Vec2> round_pts(std::span<const Vec2> points);

    // The map of the day for a date written "YYYY-MM-DD" (UTC), the same for every player.
    static Json daily(std::string_view date);

    // One arc of 6 to 9 coins from cx, bowed high after a kicker; at most its middle coin is
    // worth 25. Shared by finite maps and the endless stream, in this order of draws.
    static std::vector<Coin> coin_arc(Prng& rng, double cx, bool high);
    // True when a ramp's lip lies less than 30 m from x: coins there fly high.
    static bool ramp_lip_near(std::span<const TerrainFeature> features, double x);

    static Json coins_json(std::span<const Coin> coins);
    static Json points_json(std::span<const Vec2> points);
    // Points of a record's `points` list ([x, y] pairs of numbers; anything else is skipped).
    static std::vector<Vec2> points_from_json(const Json& points);
};

// v rounded to the given number of decimals (halves away from zero).
double round_to(double v, int decimals);

}  // namespace tarvenza
