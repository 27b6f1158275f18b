#pragma once
// Colours of a theme's art record: lists [r, g, b] or [r, g, b, a] of reals 0–1, and the
// darkening and lightening the ground and bridges use to shade them.
#include <string_view>

#include "platform/base/color.h"
#include "platform/io/json_util.h"

namespace tarvenza {

// The colour at key as jcolor reads it, or fallback when it is missing.
Color art_color(const Json& art, std::string_view key, Color fallback);
// Multiplies red, green and blue by (1 − f).
Color darkened(Color c, double f);
// Moves red, green and blue toward 1 by f of the distance; a negative f moves them away.
Color lightened(Color c, double f);

}  // namespace tarvenza
