/*
 * Reads and writes track features as JSON and sums their effect on the ground at one x. A record
 * passes from_json with a known type and finite numbers, which shape_at relies on when it divides
 * by the width. shape_at then keeps two results apart: heights that add up, and the largest ramp
 * kicker.
 */
#include "world/terrain_feature.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarvenza {

namespace {
constexpr std::array<std::pair<FeatureKind, std::string_view>, 6> KIND_NAMES{{
    {FeatureKind::Ramp, "ramp"},
    {FeatureKind::Hill, "hill"},
    {FeatureKind::Steep, "steep"},
    {FeatureKind::Valley, "valley"},
    {FeatureKind::Bumps, "bumps"},
    {FeatureKind::Bridge, "bridge"},
}};
// Bumps are arches of this length, whatever the feature's width.
constexpr double BUMP_LENGTH_M = 4.5;
constexpr double RAMP_CURVE = 1.6;
}  // namespace

double smoothstep(double a, double b, double v) {
    const double s = std::clamp((v - a) / (b - a), 0.0, 1.0);
    // Flat at both ends: s = 0.25 gives 0.0625 · 2.5 = 0.156, and s = 0.5 gives 0.5.
    return s * s * (3.0 - 2.0 * s);
}

std::optional<FeatureKind> TerrainFeature::kind_from(std::string_view name) {
    for (const auto& [kind, text] : KIND_NAMES) {
        if (text == name) return kind;
    }
    return std::nullopt;
}

std::string_view TerrainFeature::kind_name(FeatureKind kind) {
    for (const auto& [k, text] : KIND_NAMES) {
        if (k == kind) return text;
    }
    return "hill";
}

std::optional<TerrainFeature> TerrainFeature::from_json(const Json& record) {
    const auto kind = kind_from(jget(record, "type", ""));
    if (!kind || !record.is_object()) return std::nullopt;
    for (const char* key : {"x", "w", "h"}) {
        if (!record.contains(key) || !record[key].is_number()) return std::nullopt;
    }
    TerrainFeature f;
    f.kind = *kind;
    f.x = record["x"].get<double>();
    f.w = record["w"].get<double>();
    f.h = record["h"].get<double>();
    // A feature without width would divide by zero in every shape.
    if (!(f.w > 0.0) || !std::isfinite(f.x) || !std::isfinite(f.w) || !std::isfinite(f.h))
        return std::nullopt;
    return f;
}

Json TerrainFeature::to_json() const {
    Json j = {{"type", kind_name(kind)}, {"x", x}, {"w", w}, {"h", h}};
    if (deck) j["deck"] = *deck;
    if (shift) j["shift"] = *shift;
    return j;
}

FeatureShape shape_at(std::span<const TerrainFeature> features, double x) {
    FeatureShape shape;
    for (const TerrainFeature& f : features) {
        // u is the fraction of the width covered at x, 0 at the start and 1 at the end.
        const double u = (x - f.x) / f.w;
        const bool inside = u > 0.0 && u < 1.0;
        switch (f.kind) {
            case FeatureKind::Hill:
            case FeatureKind::Valley:
                // A raised cosine: zero height and zero slope at both edges, the full h at u =
                // 0.5. A valley takes the same curve, so the sign of h decides whether it dips.
                if (inside)
                    shape.height += f.h * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * u));
                break;
            case FeatureKind::Steep:
                // No upper limit on u: smoothstep clamps at 1, so the ground after a steep stays
                // changed by the whole h.
                if (u > 0.0) shape.height += f.h * smoothstep(0.0, 1.0, u);
                break;
            case FeatureKind::Bumps:
                // u · w is the distance in metres from the start, so a width of 9 m holds two
                // arches.
                if (inside)
                    shape.height +=
                        f.h * std::abs(std::sin(std::numbers::pi * u * f.w / BUMP_LENGTH_M));
                break;
            case FeatureKind::Ramp:
                // Rises ever more steeply and drops to nothing at the end, which makes the lip.
                // With h = 2, halfway gives 2 · 0.5^1.6 = 0.66. The maximum starts from 0, so a
                // negative h has no effect.
                if (inside) shape.kicker = std::max(shape.kicker, f.h * std::pow(u, RAMP_CURVE));
                break;
            case FeatureKind::Bridge:
                break;
        }
    }
    return shape;
}

}  // namespace tarvenza
