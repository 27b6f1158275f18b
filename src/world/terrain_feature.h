#pragma once
// A shape laid over the rolling base line of a generated track: kickers, hills, valleys,
// lasting climbs, bumps and (endless runs only) bridged gaps. Positions are metres.
#include <optional>
#include <span>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

enum class FeatureKind { Ramp, Hill, Steep, Valley, Bumps, Bridge };

// smoothstep(a, b, v) = s²·(3 − 2s), s = clamp((v − a)/(b − a), 0, 1).
double smoothstep(double a, double b, double v);

struct TerrainFeature {
    FeatureKind kind = FeatureKind::Hill;
    double x = 0.0;  // start, m
    double w = 1.0;  // width, m
    double h = 0.0;  // height, m (negative dips)
    // Bridges only: the ground height where the gap starts, and the change of level that
    // the ground after the gap takes so that it carries on at the deck.
    std::optional<double> deck;
    std::optional<double> shift;

    double end() const { return x + w; }
    // The kind named by a record's text; nothing for a kind the generator does not know.
    static std::optional<FeatureKind> kind_from(std::string_view name);
    static std::string_view kind_name(FeatureKind kind);
    // A record with `type`, `x`, `h` and `w`; nothing when one is missing or the kind is unknown.
    static std::optional<TerrainFeature> from_json(const Json& record);
    Json to_json() const;
};

// What the features add to the ground at one x.
struct FeatureShape {
    double height = 0.0;  // hills, valleys, steeps and bumps, summed
    double kicker = 0.0;  // the largest active ramp kicker (kickers do not add up)
};

// Bridges add nothing here: the gap is cut by the endless stream itself.
FeatureShape shape_at(std::span<const TerrainFeature> features, double x);

}  // namespace tarvenza
