#pragma once
// Per-pixel effects a draw can ask for. Each effect is one shader program, built the first time
// a draw uses it and shared by every later draw.
#include <array>

#include "platform/base/color.h"
#include "platform/base/vec2.h"

namespace tarvenza {

class Texture;

enum class Effect {
    None,        // texture times colour
    Text,        // glyph sheet: red = fill coverage, green = outline coverage
    HsvRecolor,  // car paint: moves one hue band to a target colour, keeping the shading
    Palette,     // avatar parts: two hue/saturation windows to two colours by luminance
    Scroll,      // a repeating backdrop layer scrolled inside its rectangle
    Sweep,       // a diagonal shine band moving across the picture
    Stripe,      // livery stripe: takes the shading of the body picture beneath it
    RadialWipe,  // the picture revealed clockwise about a centre, like a clock hand
};
inline constexpr int EFFECT_COUNT = 8;

// Whether the effect reads the material's second picture (`Material::mask`).
constexpr bool reads_mask(Effect effect) {
    return effect == Effect::Palette || effect == Effect::Stripe;
}
// Five vec4 uniforms' worth; what each slot means belongs to the effect.
inline constexpr int MATERIAL_PARAMS = 20;

// One window of the palette recolour: pixels whose hue and saturation fall inside the window
// take `target`, scaled by their luminance relative to `reference`.
struct PaletteWindow {
    Color target = Color::white();
    float hue_min = 0.0f, hue_max = 1.0f;
    float sat_min = 0.0f, sat_max = 1.0f;
    float reference = 0.5f;
    float amount = 0.0f;
};

struct Material {
    Effect effect = Effect::None;
    std::array<float, MATERIAL_PARAMS> params{};
    // The second picture the effect reads: the palette's clip mask (its red channel multiplies
    // alpha), or the body picture a stripe lies on.
    const Texture* mask = nullptr;

    bool operator==(const Material&) const = default;

    // Pixels near `base_hue` (hue distance below `hue_inner`, fading out by `hue_outer`) that are
    // clearly coloured and not too dark move to `target`; outlines, glass and chrome stay.
    static Material hsv_recolor(float base_hue, Color target, float amount = 1.0f,
                                float hue_inner = 0.07f, float hue_outer = 0.13f);
    static Material palette(const PaletteWindow& a, const PaletteWindow& b = {},
                            const Texture* clip_mask = nullptr);
    // (u, v) samples (fract(u·tiles + scroll), v + offset); outside 0..1 vertically is clear.
    static Material scroll(float scroll, float tiles = 1.0f, float offset = 0.0f);
    // `phase` 0..1 carries the band from before the top-left corner to past the bottom-right.
    static Material sweep(float phase, float width = 0.16f, float strength = 0.55f,
                          Color shine = Color::white(), float slant = 0.6f);
    // Shows the part of the picture a clock hand has swept: pixels whose clockwise angle about
    // `center` (texture coordinates, y down), counted from `start` (radians clockwise from
    // straight up), is past `progress` of a full turn are clear, with a soft edge `edge` turns
    // wide behind the hand. A progress of 1 + edge shows the whole picture.
    static Material radial_wipe(float progress, Vec2 center = {0.5, 0.5}, float start = 0.0f,
                                float edge = 0.04f);
    // Glyph quads in the vertex colour; quads with negated coordinates draw the outline.
    static Material text();
    // For a stripe picture stretched over the rectangle (`at`, `size`, in body picture pixels) of
    // `body`. The stripe shows only over bright, opaque parts of the body and takes their
    // shading; its own colour is ignored, only its alpha shapes it, and the draw's colour tints it.
    static Material stripe(const Texture& body, Vec2 at, Vec2 size);
};

}  // namespace tarvenza
