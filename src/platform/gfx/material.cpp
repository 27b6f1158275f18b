/*
 * Builds the parameter block for each shader effect. Slot order is a contract with the effect's
 * shader, so the two must change together. Slots an effect does not set stay zero, which keeps
 * equal settings equal under the defaulted comparison.
 */
#include "platform/gfx/material.h"

#include <algorithm>

#include "platform/gfx/texture.h"

namespace tarvenza {

Material Material::hsv_recolor(float base_hue, Color target, float amount, float hue_inner,
                               float hue_outer) {
    Material m;
    m.effect = Effect::HsvRecolor;
    // Takes 7 of the 20 slots; the target's alpha is not passed on.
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
    // Not owned: the texture must live as long as materials that point to it are used. Null means
    // no mask.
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

Material Material::radial_wipe(float progress, Vec2 center, float start, float edge) {
    Material m;
    m.effect = Effect::RadialWipe;
    // Slot order differs from the argument order: start comes before progress.
    m.params = {static_cast<float>(center.x), static_cast<float>(center.y), start, progress, edge};
    return m;
}

Material Material::text() {
    Material m;
    m.effect = Effect::Text;
    return m;
}

Material Material::stripe(const Texture& body, Vec2 at, Vec2 size) {
    Material m;
    m.effect = Effect::Stripe;
    // At least one pixel per side, so an empty body cannot cause a division by zero.
    const Vec2 picture{std::max(body.size().x, 1.0), std::max(body.size().y, 1.0)};
    // Where the stripe's (0, 0) and (1, 1) corners fall in the body's texture coordinates.
    m.params = {static_cast<float>(at.x / picture.x), static_cast<float>(at.y / picture.y),
                static_cast<float>(size.x / picture.x), static_cast<float>(size.y / picture.y)};
    m.mask = &body;
    return m;
}

}  // namespace tarvenza
