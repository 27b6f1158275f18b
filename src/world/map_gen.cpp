/*
 * Builds finite track maps as JSON records from a seed, and turns a map's points into evenly
 * spaced ground samples. generate lays waves, drawn features and listed extras over a steady
 * slope, walks the sum into points, then adds checkpoints, fuel, coins and objectives; daily
 * derives its arguments from a date and calls it. One Prng runs through the whole of generate, so
 * the order and number of draws are part of the result: adding, moving or removing one changes
 * what a seed gives. densify and points_from_json serve the reading side, where Terrain turns a
 * record into ground.
 */
#include "world/map_gen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/base/units.h"
#include "world/map_ranges.h"
#include "world/wave_set.h"

namespace tarvenza {

namespace {

constexpr double PPM = PIXELS_PER_METRE;
constexpr double POINT_SPACING_M = 3.0;
// ramp stands twice on purpose of weight: two of six entries make it one draw in three. Order and
// length both decide which kind a draw picks.
constexpr std::array<std::string_view, 6> DEFAULT_FEATURES{"ramp",   "hill", "bumps",
                                                           "valley", "ramp", "steep"};
constexpr std::array<std::string_view, 5> TRICKS{"flip", "air", "backflip", "perfect", "frontflip"};

// The kinds to draw from; an unusable list (missing, empty, not texts) gives the default,
// so a draw never takes a modulo of zero.
std::vector<std::string> feature_list(const Json& opts) {
    std::vector<std::string> kinds;
    for (const Json& k : jarray(opts, "features")) {
        if (k.is_string()) kinds.push_back(k.get<std::string>());
    }
    if (kinds.empty()) kinds.assign(DEFAULT_FEATURES.begin(), DEFAULT_FEATURES.end());
    return kinds;
}

// Sizes of a drawn feature: h from [h_lo, h_hi + h_per_d × d] (negative for a valley), then w
// from [w_lo, w_hi].
struct FeatureSizes {
    FeatureKind kind;
    double h_sign, h_lo, h_hi, h_per_d, w_lo, w_hi;
};
// With d = 1 a valley's h lies between -5 and -(8 + 8 × 1) = -16.
constexpr FeatureSizes FEATURE_SIZES[] = {
    {FeatureKind::Ramp, 1.0, 2.0, 3.0, 1.6, 9.0, 14.0},
    {FeatureKind::Hill, 1.0, 6.0, 9.0, 9.0, 40.0, 70.0},
    {FeatureKind::Steep, 1.0, 8.0, 10.0, 10.0, 26.0, 40.0},
    {FeatureKind::Valley, -1.0, 5.0, 8.0, 8.0, 30.0, 55.0},
    {FeatureKind::Bumps, 1.0, 0.6, 0.9, 0.7, 30.0, 45.0},
};

// A kind the generator does not know, and a bridge (finite maps have no gaps), becomes a plain
// hill and draws nothing.
TerrainFeature draw_feature(Prng& rng, std::string_view name, double x, double d) {
    TerrainFeature f;
    f.x = x;
    f.kind = FeatureKind::Hill;
    f.h = 6.0;
    f.w = 50.0;
    const auto kind = TerrainFeature::kind_from(name);
    for (const FeatureSizes& s : FEATURE_SIZES) {
        if (kind != s.kind) continue;
        f.kind = s.kind;
        // Height is drawn before width; swapping the two lines would change the maps seeds give.
        f.h = s.h_sign * rng.randf_range(s.h_lo, s.h_hi + s.h_per_d * d);
        f.w = rng.randf_range(s.w_lo, s.w_hi);
    }
    return f;
}

// The objective's coin count: 60 % of the map's coins, to the nearest ten.
int objective_coins(std::span<const Coin> coins) {
    int sum = 0;
    for (const Coin& c : coins) sum += c.value;
    // Coins worth 155 give 93, then 9.3, then 9, so the goal is 90. A sum of 5 gives 0.3 and a
    // goal of 0.
    return 10 * static_cast<int>(std::round(0.6 * sum / 10.0));
}

// The date's digits as one number; at most 18 digits are read, so it cannot overflow.
int64_t date_seed(std::string_view date, std::string& digits) {
    int64_t seed = 0;
    for (char c : date) {
        // The length of digits is also the counter, so the caller must pass it in empty. Other
        // characters, such as dashes, are skipped.
        if (c < '0' || c > '9' || digits.size() >= 18) continue;
        digits.push_back(c);
        seed = seed * 10 + (c - '0');
    }
    return seed;
}

}  // namespace

double round_to(double v, int decimals) {
    const double k = std::pow(10.0, decimals);
    return std::round(v * k) / k;
}

std::vector<float> MapGen::densify(std::span<const Vec2> points_m, double step_px) {
    const std::size_t n = points_m.size();
    // The negated test also turns away a NaN step. A zero step would keep the sampling loop below
    // from ever ending, and fewer than two points leave no slope to work with.
    if (n < 2 || !(step_px > 0.0)) return {};
    std::vector<double> X(n), Y(n), d(n - 1), m(n);
    for (std::size_t i = 0; i < n; ++i) {
        X[i] = PPM * points_m[i].x;
        // Screen y grows downwards, so heights change sign here.
        Y[i] = -PPM * points_m[i].y;
    }
    // The floor of 0.001 px keeps two points at the same x from dividing by zero.
    for (std::size_t i = 0; i + 1 < n; ++i)
        d[i] = (Y[i + 1] - Y[i]) / std::max(X[i + 1] - X[i], 0.001);
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    // An inner tangent is the mean of its two slopes, 2 and 4 giving 3. Where they change sign or
    // one is flat it is 0, which puts the crest or dip exactly on the point.
    for (std::size_t i = 1; i + 1 < n; ++i)
        m[i] = d[i - 1] * d[i] <= 0.0 ? 0.0 : (d[i - 1] + d[i]) / 2.0;
    // Fritsch–Carlson limiting keeps each interval monotone.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // A flat interval needs both tangents at zero or the curve would bulge; skipping it also
        // avoids dividing by almost nothing.
        if (std::abs(d[i]) < 0.000001) {
            m[i] = m[i + 1] = 0.0;
            continue;
        }
        // a and b are the tangents as multiples of the interval's slope. With slope 1 and both
        // tangents 5, r2 is 50, t is about 0.424 and both shrink to about 2.12. Tangents only ever
        // shrink here, so an interval already limited stays within its limit when the next one
        // changes their shared tangent.
        const double a = m[i] / d[i];
        const double b = m[i + 1] / d[i];
        const double r2 = a * a + b * b;
        if (r2 > 9.0) {
            const double t = 3.0 / std::sqrt(r2);
            m[i] = t * a * d[i];
            m[i + 1] = t * b * d[i];
        }
    }
    std::vector<float> out;
    // A negative length must not be cast to an unsigned size; in that case the loop below stops at
    // once and the result is empty.
    if (X[n - 1] >= 0.0) out.reserve(static_cast<std::size_t>(X[n - 1] / step_px) + 1);
    std::size_t k = 0;
    for (std::size_t s = 0;; ++s) {
        // Multiplying the index, rather than adding step after step, keeps rounding errors from
        // piling up.
        const double x = static_cast<double>(s) * step_px;
        if (x > X[n - 1]) break;
        while (k < n - 2 && x > X[k + 1]) ++k;
        const double h = std::max(X[k + 1] - X[k], 0.001);
        // The clamp holds samples that lie before the first point at that point's height.
        const double t = std::clamp((x - X[k]) / h, 0.0, 1.0);
        const double t2 = t * t, t3 = t2 * t;
        const double v = (2 * t3 - 3 * t2 + 1) * Y[k] + (t3 - 2 * t2 + t) * h * m[k] +
                         (-2 * t3 + 3 * t2) * Y[k + 1] + (t3 - t2) * h * m[k + 1];
        out.push_back(static_cast<float>(v));
    }
    return out;
}

std::vector<Vec2> MapGen::round_pts(std::span<const Vec2> points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2& p : points) out.push_back({round_to(p.x, 2), round_to(p.y, 2)});
    return out;
}

std::vector<Coin> MapGen::coin_arc(Prng& rng, double cx, bool high) {
    // At least six coins, so the division by count - 1 below is never by zero.
    const auto count = static_cast<int>(rng.randi_range(6, 9));
    const double bow = high ? 2.6 : 0.6;
    std::vector<Coin> arc;
    arc.reserve(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        // The ends sit at 1.1 m. With seven coins the middle one reaches 1.1 + 2.6 = 3.7 m when
        // high, 1.7 m when low.
        const double height = 1.1 + std::sin(std::numbers::pi * j / (count - 1)) * bow;
        // Only the middle coin draws: whether it is the big one.
        const int value = (j == count / 2 && rng.randf() < 0.18) ? 25 : 5;
        arc.push_back({round_to(cx + 1.6 * j, 1), round_to(height, 1), value});
    }
    return arc;
}

bool MapGen::ramp_lip_near(std::span<const TerrainFeature> features, double x) {
    return std::any_of(features.begin(), features.end(), [x](const TerrainFeature& f) {
        return f.kind == FeatureKind::Ramp && std::abs(f.end() - x) < 30.0;
    });
}

Json MapGen::coins_json(std::span<const Coin> coins) {
    Json out = Json::array();
    for (const Coin& c : coins) out.push_back({c.x, c.height, c.value});
    return out;
}

Json MapGen::points_json(std::span<const Vec2> points) {
    Json out = Json::array();
    for (const Vec2& p : points) out.push_back({p.x, p.y});
    return out;
}

std::vector<Vec2> MapGen::points_from_json(const Json& points) {
    std::vector<Vec2> out;
    if (!points.is_array()) return out;
    out.reserve(points.size());
    for (const Json& p : points) {
        if (p.is_array() && p.size() >= 2 && p[0].is_number() && p[1].is_number()) {
            out.push_back({p[0].get<double>(), p[1].get<double>()});
        }
    }
    return out;
}

Json MapGen::generate(int64_t seed, double length_m, double difficulty, std::string_view theme,
                      std::string_view id, const Json& name, const Json& opts) {
    const double d = difficulty;
    const double finish = length_m;
    const double trend = jrange(opts, "trend", MapRanges::TREND, 0.0);
    const double cp_every = jrange(opts, "checkpoint_every", MapRanges::SPACING_M, 500.0);
    const double fuel_every = jrange(opts, "fuel_every", MapRanges::SPACING_M, 280.0);
    Prng rng(static_cast<uint64_t>(seed));

    const WaveSet waves = WaveSet::draw(rng, 2.2 + 3.2 * d);

    const std::vector<std::string> kinds = feature_list(opts);
    std::vector<TerrainFeature> features;
    // A map of 230 m or less gets no drawn features.
    for (double x = 90.0; x < length_m - 140.0;) {
        rng.randf();  // drawn and unused: it keeps the stream in step with shipped maps
        const std::string& kind = kinds[rng.next_u32() % kinds.size()];
        const TerrainFeature f = draw_feature(rng, kind, x, d);
        features.push_back(f);
        // Harder maps pack features closer: the gap is 110 to 200 m at d = 1 but about 157 to 286
        // m at d = 0, on top of the feature's own w.
        x += rng.randf_range(110.0, 200.0) / (0.7 + 0.3 * d) + f.w;
    }
    // Extras take no draws, so adding one leaves the random stream as it was, though an extra ramp
    // can still raise coin arcs.
    for (const Json& extra : jarray(opts, "extra")) {
        if (auto f = TerrainFeature::from_json(extra); f && f->kind != FeatureKind::Bridge)
            features.push_back(*f);
    }

    // The most the ground may rise or fall between neighbouring points, before kickers: 1.65 m at
    // d = 0, 2.79 m at d = 1.
    const double max_step = 3.0 * (0.55 + 0.38 * d);
    // For 1500 m, 1580 / 3 rounds up to 527, so 528 points reach 1581 m.
    const auto n = static_cast<int>(std::ceil((length_m + 80.0) / POINT_SPACING_M));
    std::vector<Vec2> points;
    points.reserve(static_cast<std::size_t>(std::max(n, 0)) + 1);
    double y = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double x = POINT_SPACING_M * i;
        const FeatureShape shape = shape_at(features, x);
        const double base = waves.at(x) + trend * x + shape.height;
        // Brings the ground to zero height at the start and again just before the finish, whatever
        // the waves, trend and features add.
        const double fade =
            smoothstep(25.0, 70.0, x) * (1.0 - smoothstep(finish - 40.0, finish - 5.0, x));
        const double target = base * fade;
        if (i > 0) y += std::clamp(target - y, -max_step, max_step);
        // Past the finish the ground stays level for the run-out.
        const double stored = (i > 0 && x > finish - 5.0) ? points.back().y : y + shape.kicker;
        // The kicker goes into the stored point only, not into y, so it escapes the step limit and
        // does not carry over to the next point.
        points.push_back({x, stored});
    }
    points = round_pts(points);

    Json map = {{"schema", 2},
                {"id", id},
                {"name", name},
                {"theme", theme},
                {"length", length_m},
                {"difficulty", d},
                {"points", points_json(points)},
                {"finish", length_m}};

    Json checkpoints = Json::array();
    // Zero spacing means no checkpoints; without this test the loop would never advance.
    if (cp_every > 0.0) {
        for (double c = cp_every; c < finish - 150.0; c += cp_every) checkpoints.push_back(c);
    }
    map["checkpoints"] = checkpoints;

    Json fuel = Json::array();
    if (fuel_every > 0.0) {
        // The shift of up to 20 m moves only the can, not nominal, so shifts do not add up. With a
        // spacing of 300 the first can lies between 205 and 245 m.
        for (double nominal = 0.75 * fuel_every; nominal < finish - 60.0;
             nominal += fuel_every * rng.randf_range(0.9, 1.12)) {
            fuel.push_back(round_to(nominal + rng.randf_range(-20.0, 20.0), 1));
        }
    }
    map["fuel"] = fuel;

    std::vector<Coin> coins;
    // The longest arc spans 8 × 1.6 = 12.8 m, so arcs at least 45 m apart cannot overlap and the
    // last one ends before the finish.
    for (double cx = 45.0; cx < finish - 30.0; cx += rng.randf_range(45.0, 85.0)) {
        const std::vector<Coin> arc = coin_arc(rng, cx, ramp_lip_near(features, cx));
        coins.insert(coins.end(), arc.begin(), arc.end());
    }
    map["coins"] = coins_json(coins);

    // This draw comes last, so a trick given in opts skips it without changing anything else on
    // the map.
    const std::string trick =
        opts.is_object() && opts.contains("trick") && opts["trick"].is_string()
            ? opts["trick"].get<std::string>()
            : std::string(TRICKS[rng.next_u32() % TRICKS.size()]);
    map["objectives"] = {{"coins", objective_coins(coins)}, {"trick", trick}};
    return map;
}

Json MapGen::daily(std::string_view date) {
    static constexpr std::array<std::string_view, 3> THEMES{"campo", "montanha", "noite"};
    std::string digits;
    const int64_t seed = date_seed(date, digits);
    // Seed 7 gives 7 % 3 = 1, montanha, and 7 % 4 = 3, difficulty 0.85. A date without digits
    // gives seed 0.
    const std::string_view theme = THEMES[static_cast<std::size_t>(seed % 3)];
    const double difficulty = 0.55 + 0.1 * static_cast<double>(seed % 4);
    const std::string text(date);
    // Spanish players read the day's name in Spanish too, not in the English fallback.
    const Json name = {{"pt", "Desafio " + text},
                       {"en", "Challenge " + text},
                       {"fr", "Défi " + text},
                       {"es", "Desafío " + text}};
    const Json opts = {{"trend", theme == "montanha" ? 0.03 : 0.0}, {"fuel_every", 300}};
    return generate(seed, 1500.0, difficulty, theme, "daily_" + digits, name, opts);
}

}  // namespace tarvenza
