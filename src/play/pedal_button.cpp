/*
 * Sizes, places and draws one touch control, either as a pedal picture standing on its anchor or
 * as a round button centred on it. The setup calls fix the look and drop the cached label size;
 * after that the owner sets the anchor and the pressed state, and drawing reads both. Pressing
 * changes only what is drawn, while the box used for touches stays the same.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "look/draw_layer.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "play/hud.h"
#include "play/shapes.h"

namespace tarvenza {

namespace {

constexpr Color PEDAL_TEXT{0.16f, 0.17f, 0.19f, 1.0f};
constexpr Color ROUND_FILL{0.1f, 0.09f, 0.08f, 0.78f};
constexpr Color ROUND_FILL_PRESSED{0.2f, 0.17f, 0.13f, 0.9f};
constexpr float MIN_TEXT = 10.0f;

Color faded(Color c, double opacity) { return c.with_alpha(static_cast<float>(c.a * opacity)); }

// Sprites take their opacity from this tint. Shapes and text carry it in their own colour and
// leave the tint at 1, so it is not applied twice.
DrawState layer(int above_hud, double opacity = 1.0) {
    return {.layer = draw_layer::HUD + above_hud, .tint = faded(Color::white(), opacity)};
}

}  // namespace

// Resets the box to a round one, so a pedal needs this call first and make_pedal after it.
void Hud::PedalButton::setup(TextureCache::Handle icon, std::string text, double diameter,
                             Color ring) {
    icon_ = std::move(icon);
    text_ = std::move(text);
    d_ = diameter;
    ring_ = ring;
    size_ = {diameter, diameter};
    is_pedal_ = false;
    fitted_size_.reset();
}

void Hud::PedalButton::make_pedal(TextureCache::Handle pedal, Vec2 size) {
    pedal_ = std::move(pedal);
    is_pedal_ = true;
    size_ = size;
    // The label's limit depends on the width, so a new size needs a new fit.
    fitted_size_.reset();
}

bool Hud::PedalButton::set_pressed(bool pressed) {
    if (pressed == pressed_) return false;
    pressed_ = pressed;
    return true;
}

// Ignores the pressed state: a finger near the edge keeps its hold while the drawing shrinks.
Rect Hud::PedalButton::rect() const {
    // A pedal keeps its box even when its picture is missing: fingers find it all the same.
    if (is_pedal_) return {anchor_.x - size_.x * 0.5, anchor_.y - size_.y, size_.x, size_.y};
    return {anchor_.x - d_ * 0.5, anchor_.y - d_ * 0.5, d_, d_};
}

void Hud::PedalButton::draw(Renderer& r, Font& font, double opacity) {
    if (pedal_)
        draw_pedal(r, font, opacity);
    else
        draw_round(r, font, opacity);
}

// Starts from 26 % of the shorter side and steps down a pixel at a time. A 200 by 160 pedal starts
// at 41 and must fit 168 px; at MIN_TEXT the search stops, even if the text is still too wide. The
// measuring style must match the one draw_pedal uses, and the result is kept whatever font comes
// later.
float Hud::PedalButton::pedal_text_size(Font& font) {
    if (fitted_size_) return *fitted_size_;
    float size = std::floor(0.26f * static_cast<float>(std::min(size_.x, size_.y)));
    while (size > MIN_TEXT &&
           font.line_width(text_, {.size = size, .embolden = 0.75f, .outline = 4.0f}) >
               0.84 * size_.x)
        size -= 1.0f;
    fitted_size_ = std::max(size, MIN_TEXT);
    return *fitted_size_;
}

void Hud::PedalButton::draw_pedal(Renderer& r, Font& font, double opacity) {
    // Pressed, the pedal sinks toward the floor it stands on.
    const Vec2 size = pressed_ ? Vec2{size_.x * 0.93, size_.y * 0.90} : size_;
    Sprite pedal{.texture = pedal_.get(), .position = anchor_, .anchor = {0.5, 1.0}, .size = size};
    // Copied before the pressed tint is set, so the shadow shrinks with the pedal but keeps its
    // own colour.
    Sprite shadow = pedal;
    shadow.position += Vec2{4.0, 7.0};
    shadow.tint = Color::black().with_alpha(0.45f);
    r.draw_sprite(shadow, layer(0, opacity));
    if (pressed_) pedal.tint = {0.82f, 0.82f, 0.82f, 1.0f};
    r.draw_sprite(pedal, layer(1, opacity));

    const TextStyle style{.size = pedal_text_size(font),
                          .embolden = 0.75f,
                          .outline = 4.0f,
                          .outline_color = Color::white().with_alpha(0.5f)};
    const double top = anchor_.y - size.y;
    // Follows the drawn height, so the label sinks with the pedal: on one 200 px high the baseline
    // is 32 px above the anchor, and 28.8 px when pressed. Its size stays the same.
    const double baseline = top + size.y * 0.84;
    r.draw_text(font, text_, {anchor_.x, baseline - font.ascent(style)}, style,
                faded(PEDAL_TEXT, opacity), {0.5, 0.0}, layer(2));
}

void Hud::PedalButton::draw_round(Renderer& r, Font& font, double opacity) {
    const double full = d_ * 0.5;
    // Ring, icon and label are all derived from this radius, so they shrink together. At a
    // diameter of 150 it goes from 75 to 70.5, and the label from 19 to 18.
    const double radius = pressed_ ? full * 0.94 : full;
    const Vec2 c = anchor_;
    Shapes::disc(r, c + Vec2{0.0, 4.0}, radius, faded(Color::black().with_alpha(0.3f), opacity),
                 layer(0));
    Shapes::disc(r, c, radius, faded(pressed_ ? ROUND_FILL_PRESSED : ROUND_FILL, opacity),
                 layer(1));
    // The default colour acts as a marker for "none chosen" and is drawn as translucent white;
    // passing that same red explicitly gives white too.
    const Color ring = ring_ == DEFAULT_RING ? Color::white().with_alpha(0.85f) : ring_;
    Shapes::ring(r, c, radius - 3.0, 4.0, faded(ring, opacity), layer(2));
    Shapes::arc(r, c, radius - 12.0, 1.1 * std::numbers::pi, 1.9 * std::numbers::pi, 5.0,
                faded(Color::white().with_alpha(0.1f), opacity), layer(2));
    if (icon_) {
        const double side = 0.75 * radius;
        r.draw_sprite({.texture = icon_.get(),
                       .position = c - Vec2{0.0, 0.14 * radius},
                       .size = {side, side}},
                      layer(3, opacity));
    }
    const TextStyle style{
        .size = std::max(MIN_TEXT, std::floor(0.26f * static_cast<float>(radius))),
        .embolden = 0.75f,
        .outline = 6.0f,
        .outline_color = Color::black().with_alpha(0.6f)};
    r.draw_text(font, text_, c + Vec2{0.0, 0.62 * radius}, style, faded(Color::white(), opacity),
                {0.5, 0.5}, layer(3));
}

}  // namespace tarvenza
