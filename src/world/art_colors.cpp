/*
 * Reads colours from an art record with a fallback and shades them channel by channel, leaving
 * alpha as it was.
 */
#include "world/art_colors.h"

#include <algorithm>

namespace tarvenza {

Color art_color(const Json& art, std::string_view key, Color fallback) {
    return jcolor(jget<Json>(art, key, Json()), fallback);
}

Color darkened(Color c, double f) {
    const auto k = static_cast<float>(1.0 - f);
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color lightened(Color c, double f) {
    const auto t = static_cast<float>(f);
    // A channel of 0.2 with t 0.5 becomes 0.6.
    const auto toward_white = [t](float v) { return std::clamp(v + (1.0f - v) * t, 0.0f, 1.0f); };
    return {toward_white(c.r), toward_white(c.g), toward_white(c.b), c.a};
}

}  // namespace tarvenza
