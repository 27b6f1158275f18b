#include "world/endless.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tarvenza {

namespace {

constexpr std::array<std::string_view, 7> DEFAULT_KINDS{"ramp", "hill",  "bumps", "valley",
                                                        "ramp", "steep", "hill"};
constexpr double POINT_SPACING_M = 3.0;
// No gap opens before this distance: the first minutes of a run stay forgiving.
constexpr double FIRST_BRIDGE_M = 250.0;
// Beyond this a track is undrivable anyway; it also keeps kickers within float range.
constexpr double DIFFICULTY_CEILING = 5.0;
constexpr double MIN_SPACING_M = 10.0;

double finite_or(const Json& map, std::string_view key, double fallback) {
    const double v = jget<double>(map, key, fallback);
    return std::isfinite(v) ? v : fallback;
}

// Seeds may come as any JSON number; out-of-range reals would be undefined to convert.
int64_t read_seed(const Json& map) {
    const double v = finite_or(map, "seed", 1.0);
    if (map.is_object() && map.contains("seed") && map["seed"].is_number_integer())
        return map["seed"].get<int64_t>();
    return static_cast<int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

}  // namespace

Endless::Endless(const Json& map) {
    seed_ = read_seed(map);
    base_diff_ = std::clamp(finite_or(map, "difficulty", 0.4), 0.0, DIFFICULTY_CEILING);
    max_diff_ = std::clamp(finite_or(map, "max_difficulty", 1.35), 0.0, DIFFICULTY_CEILING);
    ramp_m_ = std::max(finite_or(map, "ramp_m", 3000.0), 1.0);
    grow_ = std::max(finite_or(map, "grow", 0.06), 0.0);
    trend_ = finite_or(map, "trend", 0.0);
    for (const Json& k : jarray(map, "features")) {
        if (k.is_string()) kinds_.push_back(k.get<std::string>());
    }
    if (kinds_.empty()) kinds_.assign(DEFAULT_KINDS.begin(), DEFAULT_KINDS.end());
    fuel_every_ = std::max(finite_or(map, "fuel_every", 260.0), MIN_SPACING_M);
    fuel_grow_ = std::max(finite_or(map, "fuel_grow", 0.05), 0.0);
    cp_every_ = std::max(finite_or(map, "checkpoint_every", 500.0), MIN_SPACING_M);
    bridge_p_ = finite_or(map, "bridge_chance", 0.06);

    Prng rng(static_cast<uint64_t>(seed_));
    waves_ = WaveSet::draw(rng, 1.0);
    next_fuel_ = 0.7 * fuel_every_;
    next_cp_ = cp_every_;
}

double Endless::diff_at(double xm) const {
    const double approach =
        (max_diff_ - base_diff_) * (1.0 - std::exp(-std::max(xm, 0.0) / ramp_m_));
    return std::clamp(base_diff_ + approach + grow_ * 0.02 * xm / 500.0, 0.0, max_diff_ + 0.2);
}

TerrainFeature Endless::draw_feature(Prng& rng, double x, double d) const {
    TerrainFeature f;
    f.x = x;
    const std::string& name = kinds_[rng.next_u32() % kinds_.size()];
    // A listed "bridge" counts as unknown: gaps come only from the chance below.
    const std::optional<FeatureKind> listed = TerrainFeature::kind_from(name);
    bool known = listed.has_value() && *listed != FeatureKind::Bridge;
    f.kind = listed.value_or(FeatureKind::Hill);
    if (x > FIRST_BRIDGE_M && rng.randf() < std::clamp(bridge_p_ + 0.22 * d, 0.0, 0.42)) {
        f.kind = FeatureKind::Bridge;
        known = true;
    }
    if (!known) {
        f.kind = FeatureKind::Hill;
        f.h = 6.0;
        f.w = 50.0;
        return f;
    }
    switch (f.kind) {
        case FeatureKind::Ramp:
            f.h = rng.randf_range(2.0, 3.0 + 2.2 * d);
            f.w = rng.randf_range(9.0, 14.0 + 4.0 * d);
            break;
        case FeatureKind::Hill:
            f.h = rng.randf_range(6.0, 9.0 + 11.0 * d);
            f.w = rng.randf_range(40.0, 70.0 + 30.0 * d);
            break;
        case FeatureKind::Steep:
            f.h = rng.randf_range(8.0, 10.0 + 10.0 * d);
            // Most lasting changes climb; the rest drop, less far.
            if (rng.randf() >= 0.7) f.h = -0.7 * f.h;
            f.w = rng.randf_range(26.0, 40.0);
            break;
        case FeatureKind::Valley:
            f.h = -rng.randf_range(5.0, 8.0 + 8.0 * d);
            f.w = rng.randf_range(30.0, 55.0);
            break;
        case FeatureKind::Bumps:
            f.h = rng.randf_range(0.6, 0.9 + 0.7 * d);
            f.w = rng.randf_range(30.0, 45.0);
            break;
        case FeatureKind::Bridge:
            f.w = std::round(rng.randf_range(11.0, 15.0 + 9.0 * d));
            f.h = rng.randf_range(6.0, 9.0 + 5.0 * d);  // depth of the gap
            break;
    }
    return f;
}

void Endless::place_features(Prng& rng, double x1) {
    while (next_feat_ < x1) {
        const double d = diff_at(next_feat_);
        const TerrainFeature f = draw_feature(rng, next_feat_, d);
        pending_.push_back(f);
        next_feat_ += rng.randf_range(100.0, 190.0) / (0.7 + 0.3 * d) + f.w;
    }
}

TerrainFeature* Endless::gap_at(double x) {
    TerrainFeature* gap = nullptr;
    for (TerrainFeature& f : pending_) {
        if (f.kind == FeatureKind::Bridge && f.x <= x && x <= f.end()) gap = &f;
    }
    return gap;
}

Vec2 Endless::point_at(double x) {
    const double d = diff_at(x);
    if (TerrainFeature* gap = gap_at(x)) {
        // The gap: the ground drops h within 2 m of each edge. y stays at the deck, so the
        // far side carries on from there.
        if (!gap->deck) gap->deck = y_;
        const double bu = (x - gap->x) / gap->w;
        return {x,
                *gap->deck - gap->h * std::clamp(std::min(bu, 1.0 - bu) * gap->w / 2.0, 0.0, 1.0)};
    }
    const double sd = static_cast<double>(seed_);
    double base = waves_.at(x) * (2.2 + 3.6 * d);
    base += std::max(d - 0.45, 0.0) * 0.35 *
            (std::sin(1.37 * x + sd) + 0.6 * std::sin(2.71 * x + 0.5 * sd));
    base += trend_ * x + offset_;
    const FeatureShape shape = shape_at(pending_, x);
    base += shape.height;
    double target = base * smoothstep(25.0, 70.0, x);
    // Every gap finished so far lifts or lowers the ground after it to its deck. A new shift
    // is measured against the ground with the earlier shifts applied, so the far side of
    // every gap, not only the first in a segment, continues at its own deck.
    for (const TerrainFeature& f : pending_) {
        if (f.shift) target += *f.shift;
    }
    for (TerrainFeature& f : pending_) {
        if (f.kind == FeatureKind::Bridge && f.deck && !f.shift && f.end() < x) {
            f.shift = y_ - target;
            target += *f.shift;
        }
    }
    const double max_step = POINT_SPACING_M * (0.55 + 0.4 * std::min(d, 1.25));
    y_ = x == 0.0 ? 0.0 : y_ + std::clamp(target - y_, -max_step, max_step);
    return {x, y_ + shape.kicker};
}

void Endless::retire_features(double x1, EndlessSegment& out) {
    std::vector<TerrainFeature> kept;
    for (const TerrainFeature& f : pending_) {
        const bool unfinished = f.end() > x1 || (f.kind == FeatureKind::Bridge && !f.shift);
        if (unfinished) {
            kept.push_back(f);
            continue;
        }
        if (f.kind == FeatureKind::Bridge) {
            out.bridges.push_back({f.x, f.end(), f.deck.value_or(0.0)});
            offset_ += *f.shift;
        } else if (f.kind == FeatureKind::Steep) {
            offset_ += f.h;  // a climb or a drop lasts
        }
    }
    pending_ = std::move(kept);
}

EndlessSegment Endless::next_segment(double len_m) {
    Prng rng(hash32(std::to_string(seed_) + ":" + std::to_string(seg_)));
    const bool first = seg_ == 0;
    ++seg_;
    EndlessSegment out;
    out.x0 = x_;
    out.x1 = x_ + std::max(len_m, POINT_SPACING_M);
    const double x1 = out.x1;

    place_features(rng, x1);

    // Segments after the first leave out their shared edge point.
    const double start = first ? out.x0 : out.x0 + POINT_SPACING_M;
    for (int i = 0;; ++i) {
        const double x = start + POINT_SPACING_M * i;
        if (x > x1 + 0.001) break;
        const Vec2 p = point_at(x);
        out.points.push_back({round_to(p.x, 2), round_to(p.y, 2)});
    }

    retire_features(x1, out);
    x_ = x1;

    for (; next_fuel_ < x1; next_fuel_ += fuel_every_ * (1.0 + fuel_grow_ * next_fuel_ / 500.0) *
                                          rng.randf_range(0.92, 1.1)) {
        out.fuel.push_back(round_to(next_fuel_, 1));
    }
    for (; next_cp_ < x1; next_cp_ += cp_every_) out.checkpoints.push_back(next_cp_);
    for (; next_coin_ < x1 - 15.0; next_coin_ += rng.randf_range(45.0, 85.0)) {
        const std::vector<Coin> arc =
            MapGen::coin_arc(rng, next_coin_, MapGen::ramp_lip_near(pending_, next_coin_));
        out.coins.insert(out.coins.end(), arc.begin(), arc.end());
    }
    return out;
}

}  // namespace tarvenza
