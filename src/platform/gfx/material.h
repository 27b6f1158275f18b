#pragma once
// Per-pixel effects a draw can ask for. Each effect is one shader program, built once when the
// renderer starts and shared by every draw that uses it.
#include <array>

#include "platform/base/color.h"

namespace tarvenza {

class Texture;

enum class Effect {
    None,        // texture times colour
    Text,        // glyph atlas: red = fill coverage, green = outline coverage
    HsvRecolor,  // car paint: moves one hue band to a target colour, keeping the shading
    Palette,     // avatar parts: two hue/saturation windows to two colours by luminance
    Scroll,      // a repeating backdrop layer scrolled inside its rectangle
    Sweep,       // a diagonal shine band moving across the picture
};
inline constexpr int EFFECT_COUNT = 6;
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
    const Texture* mask = nullptr;  // palette clip mask (its red channel multiplies alpha)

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
    static Material text_outline(Color outline);
};

}  // namespace tarvenza
