#pragma once
// The endless stream of a career track: 300 m segments of terrain with their coins, fuel
// cans, checkpoints and bridged gaps, getting harder with distance. Each segment draws from
// a generator seeded by (seed, segment number), so a track streams the same for everyone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/vec2.h"
#include "platform/io/json_util.h"
#include "world/map_gen.h"
#include "world/terrain_feature.h"
#include "world/wave_set.h"

namespace tarvenza {

// A finished gap: from x0 to x1 metres, the ground at its start `deck` metres high.
struct BridgeSpan {
    double x0 = 0.0;
    double x1 = 0.0;
    double deck = 0.0;

    bool operator==(const BridgeSpan&) const = default;
};

struct EndlessSegment {
    std::vector<Vec2> points;         // [x, height] in metres, 3 m apart, snapped to 0.01
    std::vector<double> fuel;         // x of each can, snapped to 0.1
    std::vector<double> checkpoints;  // x of each checkpoint
    std::vector<Coin> coins;
    std::vector<BridgeSpan> bridges;  // gaps finished in this segment
    double x0 = 0.0;
    double x1 = 0.0;
};

class Endless {
public:
    static constexpr double SEGMENT_M = 300.0;

    // Reads the endless settings of a map record, every key with its default. Values that
    // would stall or break the stream (no feature kinds, spacings of zero, a zero ramp) are
    // replaced by safe ones.
    explicit Endless(const Json& map);

    double diff_at(double xm) const;
    EndlessSegment next_segment(double len_m = SEGMENT_M);

    // Features placed but not finished yet (for tests and the autopilot's look-ahead).
    const std::vector<TerrainFeature>& pending() const { return pending_; }
    double offset() const { return offset_; }

private:
    void place_features(Prng& rng, double x1);
    TerrainFeature draw_feature(Prng& rng, double x, double d) const;
    Vec2 point_at(double x);
    TerrainFeature* gap_at(double x);
    void retire_features(double x1, EndlessSegment& out);

    // Settings.
    int64_t seed_ = 1;
    double base_diff_ = 0.4;
    double max_diff_ = 1.35;
    double ramp_m_ = 3000.0;
    double grow_ = 0.06;
    double trend_ = 0.0;
    std::vector<std::string> kinds_;
    double fuel_every_ = 260.0;
    double fuel_grow_ = 0.05;
    double cp_every_ = 500.0;
    double bridge_p_ = 0.06;

    // Running state.
    double x_ = 0.0;
    double y_ = 0.0;
    double offset_ = 0.0;
    WaveSet waves_;
    std::vector<TerrainFeature> pending_;
    int64_t seg_ = 0;
    double next_feat_ = 90.0;
    double next_fuel_ = 0.0;
    double next_cp_ = 0.0;
    double next_coin_ = 45.0;
};

}  // namespace tarvenza
