#include "platform/gfx/material.h"

namespace tarvenza {

Material Material::hsv_recolor(float base_hue, Color target, float amount, float hue_inner,
                               float hue_outer) {
    Material m;
    m.effect = Effect::HsvRecolor;
    m.params = {target.r, target.g, target.b, amount, base_hue, hue_inner, hue_outer};
    return m;
}

Material Material::palette(const PaletteWindow& a, const PaletteWindow& b,
                           const Texture* clip_mask) {
    Material m;
    m.effect = Effect::Palette;
    // Per window: vec4 (target rgb, amount), vec4 (hue min, hue max, sat min, sat max);
    // the two references fill the fifth vec4.
    m.params = {a.target.r, a.target.g, a.target.b, a.amount,   a.hue_min,   a.hue_max,
                a.sat_min,  a.sat_max,  b.target.r, b.target.g, b.target.b,  b.amount,
                b.hue_min,  b.hue_max,  b.sat_min,  b.sat_max,  a.reference, b.reference};
    m.mask = clip_mask;
    return m;
}

Material Material::scroll(float scroll, float tiles, float offset) {
    Material m;
    m.effect = Effect::Scroll;
    m.params[0] = scroll;
    m.params[1] = tiles;
    m.params[2] = offset;
    return m;
}

Material Material::sweep(float phase, float width, float strength, Color shine, float slant) {
    Material m;
    m.effect = Effect::Sweep;
    m.params = {shine.r, shine.g, shine.b, strength, phase, width, slant};
    return m;
}

Material Material::text_outline(Color outline) {
    Material m;
    m.effect = Effect::Text;
    m.params = {outline.r, outline.g, outline.b, outline.a};
    return m;
}

}  // namespace tarvenza
