/*
 * Resolves a decoration kind to its picture and scattering values. find() tries the compiled table
 * first and then the art's own entries, which from_json() reads over the defaults of DecoDef.
 * Numbers from the art are held to MapRanges, while table rows are copied as they stand.
 */
#include "world/deco_def.h"

#include <array>

#include "world/map_ranges.h"

namespace tarvenza {

namespace {

struct BuiltIn {
    std::string_view kind;
    std::string_view path;
    double scale_min, scale_max;
    double gap_min, gap_max;
    double sink;
    bool lit, flip;
};

// Two kinds may share a picture: oak_corn draws the olive at 0.5 to 0.65 instead of 0.42 to 0.6.
constexpr std::array<BuiltIn, 8> DECO{{
    {"olive", "assets/paint/olive.webp", 0.42, 0.6, 260, 620, 14, false, true},
    {"pine", "assets/paint/pine.webp", 0.5, 0.75, 260, 620, 14, false, true},
    {"pine_snow", "assets/paint/pine_snow.webp", 0.55, 0.85, 200, 520, 14, false, true},
    {"granite", "assets/paint/granite.webp", 0.35, 0.55, 260, 620, 24, false, true},
    {"granite_snow", "assets/paint/granite_snow.webp", 0.35, 0.55, 260, 620, 24, false, true},
    {"espigueiro", "assets/paint/espigueiro.webp", 0.5, 0.62, 500, 900, 14, false, false},
    {"oak_corn", "assets/paint/olive.webp", 0.5, 0.65, 260, 620, 14, false, true},
    {"quinta", "assets/paint/quinta.webp", 0.55, 0.7, 700, 1200, 14, true, false},
}};

// A [min, max] pair of numbers held within range, else the fallback pair.
void read_range(const Json& record, std::string_view key, Range range, double& lo, double& hi) {
    const Json v = jget<Json>(record, key, Json());
    // The size is tested before indexing, because reading past the end of a const array is
    // undefined. Both elements must be numbers, so a pair like [0.5, "x"] changes neither bound;
    // elements after the second are ignored.
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
        lo = jrange(v[0], range, lo);
        hi = jrange(v[1], range, hi);
    }
}

}  // namespace

std::optional<DecoDef> DecoDef::find(std::string_view kind, const Json& art) {
    for (const BuiltIn& b : DECO) {
        if (b.kind == kind) {
            return DecoDef{std::string(b.path), b.scale_min, b.scale_max, b.gap_min,
                           b.gap_max,           b.sink,      b.lit,       b.flip};
        }
    }
    // This needs to be a named local: the iterator below points into it until from_json() has
    // copied the values out.
    const Json defs = jobject(art, "deco_defs");
    const auto it = defs.find(kind);
    if (it == defs.end()) return std::nullopt;
    return from_json(*it);
}

std::optional<DecoDef> DecoDef::from_json(const Json& record) {
    DecoDef def;
    def.path = jget(record, "path", "");
    if (def.path.empty()) return std::nullopt;
    // lo and hi go in holding the defaults and come out unchanged when the key is missing or
    // malformed.
    read_range(record, "scale", MapRanges::DECO_SCALE, def.scale_min, def.scale_max);
    read_range(record, "gap", MapRanges::DECO_GAP, def.gap_min, def.gap_max);
    def.sink = jrange(record, "sink", MapRanges::DECO_SINK, def.sink);
    def.lit = jget<bool>(record, "lit", def.lit);
    def.flip = jget<bool>(record, "flip", def.flip);
    return def;
}

}  // namespace tarvenza
