#include "play/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/translations.h"
#include "look/draw_layer.h"
#include "platform/gfx/font.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "play/shapes.h"

namespace tarvenza {

namespace {

constexpr double MARGIN = 24.0;
constexpr Color WHITE = Color::white();
constexpr Color SPEED_COLOR{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Color PANEL_FILL{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color NITRO_BLUE{0.25f, 0.6f, 1.0f, 1.0f};
constexpr Color GHOST_DOT{0.7f, 0.9f, 1.0f, 0.9f};
constexpr Color PAUSE_FILL{0.1f, 0.08f, 0.06f, 0.85f};
constexpr Color PAUSE_RING{1.0f, 1.0f, 1.0f, 0.8f};
constexpr Color COIN_PILL_FILL{0.12f, 0.10f, 0.08f, 0.78f};
constexpr Color COIN_PILL_BORDER{0.85f, 0.62f, 0.22f, 1.0f};

constexpr Vec2 STAR_BAR{250.0, 30.0};
constexpr Vec2 PROGRESS_BAR{400.0, 14.0};
constexpr Vec2 FUEL_GAUGE{196.0, 20.0};
constexpr Vec2 NITRO_GAUGE{96.0, 12.0};
constexpr double FUEL_ICON = 28.0;
constexpr double FUEL_PANEL_H = 40.0;
constexpr double FUEL_PERCENT_W = 64.0;
constexpr double STAR_ICON = 30.0;
constexpr double PAUSE_D = 60.0;
constexpr double COIN_PILL_H = 48.0;
constexpr double COIN_ICON = 36.0;

constexpr double BRAKE_D = 150.0, GAS_D = 160.0, NITRO_D = 90.0;
constexpr Vec2 BRAKE_PEDAL{190.0, 118.0};
constexpr Vec2 GAS_PEDAL{120.0, 206.0};
constexpr double PEDAL_EDGE = 44.0;  // px from the canvas side to a pedal's outer edge
constexpr double PEDAL_FLOOR = 24.0;
constexpr double NITRO_GAP = 30.0;  // between the nitro button and the gas pedal
constexpr double GAUGE_GAP = 8.0;   // between the nitro button and its gauge

const TextStyle DISTANCE_TEXT{.size = 40.0f, .embolden = 0.75f, .outline = 4.0f};
const TextStyle LENGTH_TEXT{.size = 24.0f, .embolden = 0.75f, .outline = 3.0f};
const TextStyle NEXT_STAR_TEXT{.size = 22.0f, .embolden = 0.75f, .outline = 3.0f};
const TextStyle BEST_TEXT{.size = 30.0f, .embolden = 0.75f, .outline = 4.0f};
const TextStyle SPEED_TEXT{.size = 20.0f, .embolden = 0.3f, .outline = 2.0f};
const TextStyle FUEL_TEXT{.size = 22.0f, .embolden = 0.75f, .outline = 2.0f};
const TextStyle COIN_TEXT{.size = 28.0f, .embolden = 0.75f, .outline = 3.0f};
const TextStyle HINT_TEXT{.size = 34.0f, .embolden = 0.75f, .outline = 4.0f};

DrawState at_layer(int above_hud, Color tint = WHITE) {
    return {.layer = draw_layer::HUD + above_hud, .tint = tint};
}

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Upper case for the texts the HUD shouts (BEST, GAS, BRAKE): ASCII and the accented Latin
// letters of the game's four languages.
std::string upper(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char& c = reinterpret_cast<unsigned char&>(out[i]);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are two bytes C3 A0..BE; their capitals are C3 80..9E (not ÷).
            unsigned char& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                next = static_cast<unsigned char>(next - 0x20);
            ++i;
        }
    }
    return out;
}

void sprite_in(Renderer& r, const TextureCache::Handle& tex, Vec2 centre, Vec2 size,
               const DrawState& state) {
    if (tex) r.draw_sprite({.texture = tex.get(), .position = centre, .size = size}, state);
}

}  // namespace

Hud::Hud(TextureCache& textures, Font& font, const Translations& tr)
    : textures_(textures), font_(font), tr_(tr) {
    fingers_.reserve(10);
    const SizeHint icon{96, 96};
    fuel_icon_ = textures.load_texture("assets/ui/fuel.svg", icon);
    coin_icon_ = textures.load_texture("assets/paint/coin.webp");
    pause_icon_ = textures.load_texture("assets/ui/pause_w.svg", icon);
    star_icon_ = textures.load_texture("assets/ui/star.svg", icon);
    star_empty_icon_ = textures.load_texture("assets/ui/star_empty.svg", icon);
    const TextureCache::Handle pedal = textures.load_texture("assets/paint/pedal.webp");
    const SizeHint big_icon{160, 160};

    PedalButton& brake = button(Control::brake);
    brake.setup(textures.load_texture("assets/ui/brake.svg", big_icon), upper(tr.tr("HUD_BRAKE")),
                BRAKE_D);
    brake.make_pedal(pedal, BRAKE_PEDAL);
    PedalButton& gas = button(Control::gas);
    gas.setup(textures.load_texture("assets/ui/gas.svg", big_icon), upper(tr.tr("HUD_GAS")), GAS_D);
    gas.make_pedal(pedal, GAS_PEDAL);
    button(Control::nitro)
        .setup(textures.load_texture("assets/ui/nitro.svg", big_icon), tr.tr("HUD_NITRO"), NITRO_D,
               NITRO_BLUE);
    hint_text_ = tr.tr("HUD_HINT");
}

void Hud::build(double total_m, bool is_endless, std::array<double, 3> stars, double best) {
    built_ = true;
    total_m_ = total_m;
    endless_ = is_endless;
    star_th_ = stars;
    best_m_ = best;
    record_shown_ = false;
    distance_text_ = "0 m";
    speed_text_ = "0 km/h";
    fuel_text_ = "100%";
    coins_text_ = tr_.fmt(0);
    length_text_ = "/ " + tr_.fmt(static_cast<std::int64_t>(total_m)) + " m";
    set_best_label(false);
    next_star_shown_ = -1;
    next_star_text_.clear();
}

void Hud::set_best_label(bool record) {
    record_shown_ = record;
    if (record)
        best_text_ = tr_.tr("NEW_RECORD") + "!";
    else if (best_m_ > 0.0)
        best_text_ = upper(tr_.tr("BEST")) + " " +
                     tr_.fmt(static_cast<std::int64_t>(std::floor(best_m_))) + " m";
    else
        best_text_.clear();
}

void Hud::layout(Vec2 canvas) {
    canvas_ = canvas;
    const double floor = canvas.y - PEDAL_FLOOR;
    PedalButton& gas = button(Control::gas);
    gas.place({canvas.x - PEDAL_EDGE - GAS_PEDAL.x * 0.5, floor});
    button(Control::brake).place({PEDAL_EDGE + BRAKE_PEDAL.x * 0.5, floor});
    const double nitro_r = NITRO_D * 0.5;
    const Vec2 nitro{gas.rect().x - NITRO_GAP - nitro_r,
                     floor - NITRO_GAUGE.y - GAUGE_GAP - nitro_r};
    button(Control::nitro).place(nitro);
    nitro_gauge_ = {nitro.x - NITRO_GAUGE.x * 0.5, nitro.y + nitro_r + GAUGE_GAP, NITRO_GAUGE.x,
                    NITRO_GAUGE.y};
}

Rect Hud::pause_rect() const { return {canvas_.x - MARGIN - PAUSE_D, MARGIN, PAUSE_D, PAUSE_D}; }

void Hud::set_text(std::string& text, const char* format, double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    text = buffer;
}

void Hud::update_values(std::int64_t coins, double dist, double kmh, double fuel01, double nitro01,
                        double prog01, double ghost01, double frame_seconds) {
    if (coins != coins_shown_) {
        coins_shown_ = coins;
        coins_text_ = tr_.fmt(coins);
    }
    const auto whole_dist = static_cast<long long>(std::floor(std::max(dist, 0.0)));
    if (whole_dist != dist_shown_) {
        dist_shown_ = whole_dist;
        distance_text_ = tr_.fmt(whole_dist);
        distance_text_ += " m";
    }
    const auto whole_kmh = static_cast<long long>(std::fabs(kmh));
    if (whole_kmh != kmh_shown_) {
        kmh_shown_ = whole_kmh;
        set_text(speed_text_, "%.0f km/h", static_cast<double>(whole_kmh));
    }
    const auto percent = std::lround(std::clamp(fuel01, 0.0, 1.0) * 100.0);
    if (percent != fuel_shown_) {
        fuel_shown_ = percent;
        set_text(fuel_text_, "%.0f%%", static_cast<double>(percent));
    }
    fuel_ = fuel01;
    nitro01_ = nitro01;
    prog_ = prog01;
    dist_m_ = dist;
    blink_ += frame_seconds;
    if (endless_) {
        ghost_m_ = ghost01;
        const auto ahead = std::find_if(star_th_.begin(), star_th_.end(),
                                        [&](double star) { return star > dist; });
        const int next = static_cast<int>(ahead - star_th_.begin());
        if (next != next_star_shown_) {
            next_star_shown_ = next;
            next_star_text_ = ahead == star_th_.end()
                                  ? std::string()
                                  : tr_.fmt(static_cast<std::int64_t>(std::floor(*ahead))) + " m";
        }
        if (!record_shown_ && best_m_ > 0.0 && dist > best_m_) set_best_label(true);
    } else {
        ghost_prog = ghost01;
    }
    popups_.update(frame_seconds);
}

void Hud::popup(std::string text, Color color, bool big) {
    popups_.add(std::move(text), color, big);
}

int Hud::lit_segments(double value, int segments) {
    const double lit = std::ceil(value * segments - 0.001);
    return static_cast<int>(std::clamp(lit, 0.0, static_cast<double>(segments)));
}

Color Hud::fuel_color(double fuel01, double blink) {
    if (fuel01 > 0.25) return {0.3f, 0.78f, 0.22f, 1.0f};
    return std::fmod(blink, 0.5) < 0.25 ? RED : Color{1.0f, 0.5f, 0.2f, 1.0f};
}

// ---- Touch ------------------------------------------------------------------------------

std::optional<Hud::Control> Hud::hit(Vec2 point) const {
    if (!controls_visible_ || !visible_) return std::nullopt;
    for (const Control c : HIT_ORDER)
        if (grown(button(c).rect(), TOUCH_MARGIN).contains(point)) return c;
    return std::nullopt;
}

Hud::Finger* Hud::finger(std::int64_t id) {
    const auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

void Hud::handle_touch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::Down: {
            if (visible_ && pause_rect().contains(event.position)) {
                pause_pressed.emit();
                return;
            }
            const std::optional<Control> held = hit(event.position);
            if (Finger* f = finger(event.id))
                f->holds = held;
            else
                fingers_.push_back({event.id, held});
            break;
        }
        case TouchPhase::Up:
            std::erase_if(fingers_, [&](const Finger& f) { return f.id == event.id; });
            break;
        case TouchPhase::Move: {
            Finger* f = finger(event.id);
            if (!f) return;
            // Sliding off into empty space keeps the last control held.
            if (const std::optional<Control> onto = hit(event.position)) f->holds = onto;
            break;
        }
    }
    refresh();
}

void Hud::refresh() {
    std::array<bool, 3> held{};
    for (const Finger& f : fingers_)
        if (f.holds) held[static_cast<std::size_t>(*f.holds)] = true;
    for (const Control c : HIT_ORDER) button(c).set_pressed(held[static_cast<std::size_t>(c)]);
}

void Hud::set_controls_visible(bool visible) {
    controls_visible_ = visible;
    if (visible) return;
    fingers_.clear();
    refresh();
}

// ---- Drawing ----------------------------------------------------------------------------

void Hud::draw(Renderer& r) {
    if (!visible_ || !built_) return;
    r.set_space(Space::Screen);
    draw_top_left(r);
    draw_top_centre(r);
    draw_top_right(r);
    if (controls_visible_) draw_controls(r);
    popups_.draw(r, font_, canvas_);
    if (hint_visible_)
        r.draw_text(font_, hint_text_, {canvas_.x * 0.5, canvas_.y * 0.42}, HINT_TEXT, WHITE,
                    {0.5, 0.5}, at_layer(2));
}

void Hud::draw_top_left(Renderer& r) {
    r.draw_text(font_, distance_text_, {MARGIN, 12.0}, DISTANCE_TEXT, WHITE, {0, 0}, at_layer(2));
    double below = 64.0;
    if (endless_) {
        const Rect bar{MARGIN, below + 2.0, STAR_BAR.x, STAR_BAR.y};
        draw_star_bar(r, bar);
        r.draw_text(font_, next_star_text_,
                    {bar.x + bar.w + STAR_ICON * 0.5 + 10.0, bar.center().y}, NEXT_STAR_TEXT, GOLD,
                    {0, 0.5}, at_layer(2));
        below = bar.y + bar.h;
    } else {
        r.draw_text(font_, length_text_, {MARGIN, below}, LENGTH_TEXT, WHITE, {0, 0}, at_layer(2));
        below += 30.0;
    }
    draw_fuel_panel(r, {MARGIN, below + 10.0});
}

void Hud::draw_fuel_panel(Renderer& r, Vec2 at) {
    const double width = 10.0 + FUEL_ICON + 8.0 + FUEL_GAUGE.x + FUEL_PERCENT_W;
    r.draw_rect({at.x, at.y, width, FUEL_PANEL_H}, PANEL_FILL, at_layer(0));
    const double mid = at.y + FUEL_PANEL_H * 0.5;
    sprite_in(r, fuel_icon_, {at.x + 10.0 + FUEL_ICON * 0.5, mid}, {FUEL_ICON, FUEL_ICON},
              at_layer(1));
    const Rect gauge{at.x + 10.0 + FUEL_ICON + 8.0, mid - FUEL_GAUGE.y * 0.5, FUEL_GAUGE.x,
                     FUEL_GAUGE.y};
    r.draw_rect(gauge, {0.02f, 0.02f, 0.02f, 0.8f}, at_layer(1));
    const double share = std::clamp(fuel_, 0.0, 1.0);
    const Rect fill{gauge.x + 2.0, gauge.y + 2.0, (gauge.w - 4.0) * share, gauge.h - 4.0};
    if (fill.w > 0.0) {
        r.draw_rect(fill, fuel_color(fuel_, blink_), at_layer(2));
        r.draw_rect({fill.x, fill.y, fill.w, fill.h * 0.4}, WHITE.with_alpha(0.22f), at_layer(3));
    }
    r.draw_text(font_, fuel_text_, {gauge.x + gauge.w + FUEL_PERCENT_W * 0.5, mid}, FUEL_TEXT,
                WHITE, {0.5, 0.5}, at_layer(2));
}

void Hud::draw_star_bar(Renderer& r, const Rect& bar) {
    const double last = star_th_.back() > 0.0 ? star_th_.back() : 1.0;
    const double mid = bar.center().y;
    const auto at = [&](double metres) {
        return bar.x + bar.w * std::clamp(metres / last, 0.0, 1.0);
    };
    r.draw_rect({bar.x, mid - 5.0, bar.w, 10.0}, {0.05f, 0.04f, 0.03f, 0.75f}, at_layer(0));
    r.draw_rect({bar.x, mid - 5.0, at(dist_m_) - bar.x, 10.0}, {1.0f, 0.78f, 0.2f, 1.0f},
                at_layer(1));
    if (best_m_ > 0.0)
        r.draw_rect({at(best_m_) - 1.5, mid - 9.0, 3.0, 18.0}, WHITE.with_alpha(0.9f), at_layer(2));
    if (ghost_m_ >= 0.0) Shapes::disc(r, {at(ghost_m_), mid}, 5.0, GHOST_DOT, at_layer(2));
    for (const double star : star_th_) {
        const bool reached = dist_m_ >= star;
        sprite_in(r, reached ? star_icon_ : star_empty_icon_, {bar.x + bar.w * star / last, mid},
                  {STAR_ICON, STAR_ICON}, at_layer(3));
    }
}

void Hud::draw_top_centre(Renderer& r) {
    const double cx = canvas_.x * 0.5;
    r.draw_text(font_, best_text_, {cx, 8.0}, BEST_TEXT, GOLD, {0.5, 0}, at_layer(2));
    r.draw_text(font_, speed_text_, {cx, 44.0}, SPEED_TEXT, SPEED_COLOR, {0.5, 0}, at_layer(2));
    if (!endless_)
        draw_progress_bar(r, {cx - PROGRESS_BAR.x * 0.5, 74.0, PROGRESS_BAR.x, PROGRESS_BAR.y});
}

void Hud::draw_progress_bar(Renderer& r, const Rect& bar) {
    const auto at = [&](double share) { return bar.x + bar.w * std::clamp(share, 0.0, 1.0); };
    const double mid = bar.center().y;
    r.draw_rect({bar.x, bar.y + bar.h * 0.25, bar.w, bar.h * 0.5}, {0.02f, 0.04f, 0.1f, 0.7f},
                at_layer(0));
    r.draw_rect({bar.x, bar.y + bar.h * 0.25, at(prog_) - bar.x, bar.h * 0.5}, RED, at_layer(1));
    if (best_prog >= 0.0) r.draw_rect({at(best_prog) - 2.0, bar.y, 4.0, bar.h}, GOLD, at_layer(2));
    if (ghost_prog >= 0.0) Shapes::disc(r, {at(ghost_prog), mid}, 6.0, GHOST_DOT, at_layer(3));
    Shapes::disc(r, {at(prog_), mid}, 7.0, WHITE, at_layer(4));
    Shapes::ring(r, {at(prog_), mid}, 7.0, 2.0, OUTLINE, at_layer(5));
}

void Hud::draw_top_right(Renderer& r) {
    const Rect pause = pause_rect();
    const Vec2 centre = pause.center();
    Shapes::disc(r, centre, PAUSE_D * 0.5, PAUSE_FILL, at_layer(0));
    Shapes::ring(r, centre, PAUSE_D * 0.5 - 1.5, 3.0, PAUSE_RING, at_layer(1));
    sprite_in(r, pause_icon_, centre, {PAUSE_D * 0.5, PAUSE_D * 0.5}, at_layer(2));

    // The coin pill, left of the pause button.
    const double text_w = font_.line_width(coins_text_, COIN_TEXT);
    const double width = 8.0 + COIN_ICON + 10.0 + text_w + 20.0;
    const Rect pill{pause.x - 14.0 - width, centre.y - COIN_PILL_H * 0.5, width, COIN_PILL_H};
    rounded_rect_outline(pill, COIN_PILL_H * 0.5, pill_outline_);
    r.draw_polygon(pill_outline_, COIN_PILL_FILL, at_layer(0), nullptr, {}, 1.0);
    r.draw_polyline(pill_outline_, {.width = 2.5, .color = COIN_PILL_BORDER, .closed = true},
                    at_layer(1));
    sprite_in(r, coin_icon_, {pill.x + 8.0 + COIN_ICON * 0.5, centre.y}, {COIN_ICON, COIN_ICON},
              at_layer(2));
    r.draw_text(font_, coins_text_, {pill.x + 8.0 + COIN_ICON + 10.0, centre.y}, COIN_TEXT, WHITE,
                {0, 0.5}, at_layer(2));
}

void Hud::draw_controls(Renderer& r) {
    for (const Control c : {Control::brake, Control::gas}) button(c).draw(r, font_, 1.0);
    const double opacity = nitro_button_opacity();
    button(Control::nitro).draw(r, font_, opacity);
    draw_nitro_gauge(r, nitro_gauge_, opacity);
}

void Hud::draw_nitro_gauge(Renderer& r, const Rect& g, double opacity) {
    const auto alpha = [&](Color c) { return c.with_alpha(static_cast<float>(c.a * opacity)); };
    r.draw_rect(g, alpha({0.02f, 0.04f, 0.1f, 1.0f}), at_layer(0));
    const int lit = nitro_segments_lit();
    const double seg_w = (g.w - 3.0 * (NITRO_SEGMENTS + 1)) / NITRO_SEGMENTS;
    for (int i = 0; i < NITRO_SEGMENTS; ++i) {
        const Rect seg{g.x + 3.0 + i * (seg_w + 3.0), g.y + 3.0, seg_w, g.h - 6.0};
        if (i < lit) {
            r.draw_rect(seg, alpha(NITRO_BLUE), at_layer(1));
            r.draw_rect({seg.x, seg.y, seg.w, seg.h * 0.35}, alpha(WHITE.with_alpha(0.25f)),
                        at_layer(2));
        } else {
            r.draw_rect(seg, alpha({0.12f, 0.16f, 0.26f, 1.0f}), at_layer(1));
        }
    }
    const std::array<Vec2, 4> frame{Vec2{g.x, g.y}, Vec2{g.x + g.w, g.y},
                                    Vec2{g.x + g.w, g.y + g.h}, Vec2{g.x, g.y + g.h}};
    r.draw_polyline(frame, {.width = 2.0, .color = alpha(WHITE.with_alpha(0.7f)), .closed = true},
                    at_layer(3));
}

}  // namespace tarvenza
