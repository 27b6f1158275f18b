/*
 * Turns a theme's art record into the fill, friction and ordered bands of its ground. Missing
 * colours fall back to earthy defaults, and the bands are listed from the deep soil shades to the
 * surface lines, so later ones draw over earlier ones.
 */
#include "world/ground_look.h"

#include "world/art_colors.h"
#include "world/map_ranges.h"

namespace tarvenza {

GroundLook GroundLook::from_art(const Json& art) {
    GroundLook look;
    look.dirt = jget(art, "dirt", look.dirt.c_str());
    look.friction = jrange(art, "friction", MapRanges::FRICTION, look.friction);
    const Color tint = art_color(art, "dirt_tint", Color::white());
    const auto soil = static_cast<float>(jrange(art, "soil_dark", MapRanges::SOIL_DARK, 0.6));
    // Only the colour channels are darkened; alpha passes through. A white tint at 0.6 gives 0.6
    // in each channel.
    look.fill = {tint.r * soil, tint.g * soil, tint.b * soil, tint.a};

    const Color grass = art_color(art, "grass", {0.4f, 0.5f, 0.16f, 1.0f});
    const Color edge = art_color(art, "edge", {0.85f, 0.68f, 0.45f, 1.0f});
    const Color edge_dark = art_color(art, "edge_dark", {0.4f, 0.27f, 0.14f, 1.0f});
    const Color streak{0.85f, 0.6f, 0.35f, 0.07f};

    auto& b = look.bands;
    for (int k = 0; k < 4; ++k) {
        // Shades sit at 150, 290, 430 and 570 px, growing wider and darker, with their streaks at
        // 184, 330, 476 and 622.
        const double shade_offset = 150.0 + 140.0 * k;
        b.push_back({BandKind::Line, shade_offset, 46.0 + 10.0 * k,
                     Color::black().with_alpha(0.1f + 0.03f * k), 1});
        b.push_back({BandKind::Line, shade_offset + 34.0 + 6.0 * k, 6.0, streak, 1});
    }
    b.push_back({BandKind::Line, 90.0, 110.0, Color::black().with_alpha(0.2f), 1});
    b.push_back({BandKind::Fringe, FRINGE_OFFSET, 0.0, darkened(grass, 0.25), 2});
    b.push_back({BandKind::Line, 30.0, 18.0, darkened(grass, 0.12), 2});
    b.push_back({BandKind::Line, 23.0, 6.0, lightened(grass, 0.12), 2});
    b.push_back({BandKind::Line, 9.0, 20.0, edge, 2});
    // Overlaps the lower part of the edge line above, so it has to come after it.
    b.push_back({BandKind::Line, 17.0, 5.0, edge_dark, 2});
    b.push_back({BandKind::Line, 0.5, 3.0, lightened(grass, 0.05), 2});
    return look;
}

}  // namespace tarvenza
