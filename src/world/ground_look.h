#pragma once
// How a theme's ground is drawn: the dirt fill and, over it, the shade bands, the grass
// fringe and the surface lines, each a copy of the chunk's surface line moved down.
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/io/json_util.h"

namespace tarvenza {

enum class BandKind {
    Line,    // an antialiased polyline with rounded joints, `width` px wide
    Fringe,  // the chunk's grass fringe polygon (already moved down by `offset`)
};

struct GroundBand {
    BandKind kind = BandKind::Line;
    double offset = 0.0;  // px below the surface
    double width = 0.0;
    Color color;
    int layer = 1;  // drawing layer
};

struct GroundLook {
    static constexpr double FRINGE_OFFSET = 26.0;
    static constexpr double FRINGE_DEPTH = 20.0;

    std::string dirt = "assets/paint/dirt.jpg";  // fill texture
    double dirt_uv_scale = 1.6;                  // the texture shows at 1/1.6 of its size
    Color fill;                                  // dirt_tint × soil_dark
    int fill_layer = 0;
    std::vector<GroundBand> bands;  // in drawing order
    double friction = 3.0;

    static GroundLook from_art(const Json& art);
};

}  // namespace tarvenza
