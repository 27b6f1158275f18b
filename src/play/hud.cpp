/*
 * Shows the run's figures, bars and gauges and turns fingers on the screen into pressed pedals.
 * The constructor creates the controls once; build resets them for a run, layout places them for a
 * canvas size, and update_values feeds in each new state. Texts live in the control tree, while
 * bars and gauges are drawn by hand on the layers above it from values stored by update_values.
 * Touches are kept as a list of fingers, and the pressed state of the buttons is derived from that
 * list after each change.
 */
#include "play/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "look/draw_layer.h"
#include "platform/gfx/font.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "play/shapes.h"
#include "ui/kit/label.h"

namespace tarvenza {

namespace {

constexpr double MARGIN = 24.0;
constexpr Color WHITE = UI::WHITE;
constexpr Color SPEED_COLOR{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Color NITRO_BLUE{0.25f, 0.6f, 1.0f, 1.0f};
constexpr Color GHOST_DOT{0.7f, 0.9f, 1.0f, 0.9f};
constexpr Color PAUSE_FILL{0.1f, 0.08f, 0.06f, 0.85f};
constexpr Color PAUSE_RING{1.0f, 1.0f, 1.0f, 0.8f};
constexpr Color FUEL_PANEL_FILL{0.0f, 0.0f, 0.0f, 0.45f};

constexpr Vec2 STAR_BAR{250.0, 30.0};
constexpr Vec2 PROGRESS_BAR{400.0, 14.0};
constexpr Vec2 FUEL_GAUGE{196.0, 20.0};
constexpr Vec2 NITRO_GAUGE{96.0, 12.0};
constexpr double FUEL_ICON = 28.0;
// The width adds up to 306: a 10 px edge, the icon, an 8 px gap, the gauge, and 64 px for the
// percentage.
constexpr Vec2 FUEL_PANEL{10.0 + FUEL_ICON + 8.0 + FUEL_GAUGE.x + 64.0, 40.0};
constexpr double STAR_ICON = 30.0;
constexpr double PAUSE_D = 60.0;
constexpr double PILL_GAP = 14.0;      // between the coin pill and the pause button
constexpr double CENTRED_BOX = 900.0;  // wider than any centred line the HUD shows

constexpr double BRAKE_D = 150.0, GAS_D = 160.0, NITRO_D = 90.0;
constexpr Vec2 BRAKE_PEDAL{190.0, 118.0};
constexpr Vec2 GAS_PEDAL{120.0, 206.0};
constexpr double PEDAL_EDGE = 44.0;  // px from the canvas side to a pedal's outer edge
constexpr double PEDAL_FLOOR = 24.0;
constexpr double NITRO_GAP = 30.0;  // between the nitro button and the gas pedal
constexpr double GAUGE_GAP = 8.0;   // between the nitro button and its gauge

// The kit's controls draw on one layer; the bars and gauges go over them.
constexpr int TREE_LAYER = draw_layer::HUD + 1;

// Level 0 already lies one layer above the control tree, so a bar is never hidden by a control.
DrawState at_layer(int above_tree, Color tint = WHITE) {
    return {.layer = TREE_LAYER + 1 + above_tree, .tint = tint};
}

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Upper case for the texts the HUD shouts (BEST, GAS, BRAKE): ASCII and the accented Latin
// letters of the game's four languages.
std::string upper(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Read as unsigned, because 0xC3 would compare as a negative number where char is signed.
        unsigned char& c = reinterpret_cast<unsigned char&>(out[i]);
        if (c >= 'a' && c <= 'z') {
            c = static_cast<unsigned char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are two bytes C3 A0..BE; their capitals are C3 80..9E (not ÷).
            unsigned char& next = reinterpret_cast<unsigned char&>(out[i + 1]);
            // "é" is C3 A9 and becomes C3 89, "É". B7 is the division sign, and BF, "ÿ", is left
            // out because its capital is not in this block.
            if (next >= 0xA0 && next <= 0xBE && next != 0xB7)
                next = static_cast<unsigned char>(next - 0x20);
            // The second byte is stepped over even when it was left alone, so it is never examined
            // as a letter of its own.
            ++i;
        }
    }
    return out;
}

void sprite_in(Renderer& r, const TextureCache::Handle& tex, Vec2 centre, Vec2 size,
               const DrawState& state) {
    // A texture that is not there is skipped, leaving a gap rather than failing.
    if (tex) r.draw_sprite({.texture = tex.get(), .position = centre, .size = size}, state);
}

}  // namespace

Hud::Hud(const UIContext& ui) : ui_(ui) {
    fingers_.reserve(10);
    star_icon_ = UI::tex(ui, "star");
    star_empty_icon_ = UI::tex(ui, "star_empty");
    const TextureCache::Handle pedal = ui.textures.load_texture("assets/paint/pedal.webp");

    PedalButton& brake = button(TouchControl::brake);
    brake.setup(UI::tex(ui, "brake"), upper(ui.tr("HUD_BRAKE")), BRAKE_D);
    brake.make_pedal(pedal, BRAKE_PEDAL);
    PedalButton& gas = button(TouchControl::gas);
    gas.setup(UI::tex(ui, "gas"), upper(ui.tr("HUD_GAS")), GAS_D);
    gas.make_pedal(pedal, GAS_PEDAL);
    // Unlike the other two, nitro gets no pedal shape, and its caption keeps the case of the
    // translation.
    button(TouchControl::nitro)
        .setup(UI::tex(ui, "nitro"), ui.tr("HUD_NITRO"), NITRO_D, NITRO_BLUE);
    build_controls();
}

Label& Hud::add_label(double size, Color color, double outline, bool bold) {
    auto label = UI::label(ui_, "", {.size = size, .col = color, .bold = bold, .outline = outline});
    // The tree takes the label over; the members set from this result are plain pointers that are
    // good only while the tree holds it.
    return tree_.root().add(std::move(label));
}

void Hud::build_controls() {
    distance_ = &add_label(40.0, WHITE, 4.0);
    length_ = &add_label(24.0);
    next_star_ = &add_label(22.0, GOLD);
    best_ = &add_label(30.0, GOLD, 4.0);
    best_->set_align(TextAlign::Center);
    speed_ = &add_label(20.0, SPEED_COLOR, 2.0, false);
    speed_->set_align(TextAlign::Center);

    auto panel = UI::panel({.col = FUEL_PANEL_FILL, .radius = 10.0, .border = 0.0});
    panel->set_min_size(FUEL_PANEL);
    fuel_panel_ = &tree_.root().add(std::move(panel));
    fuel_icon_ = &tree_.root().add(UI::icon(ui_, "fuel", FUEL_ICON));
    fuel_percent_ = &add_label(22.0, WHITE, 2.0);
    fuel_percent_->set_align(TextAlign::Center);

    coin_pill_ = &tree_.root().add(UI::coin_pill(ui_, 0));
    // The amount label inside the pill is looked up once, so a new count can be written without
    // rebuilding the pill.
    coins_ = coin_pill_->find_as<Label>(UI::AMOUNT);
    auto pause = UI::round_button(ui_, "pause_w", [this] { pause_pressed.emit(); },
                                  {.d = PAUSE_D, .col = PAUSE_FILL, .ring = PAUSE_RING});
    // The arrows drive and Space is nitro: the keys must never move focus onto the button.
    pause->set_focusable(false);
    pause_ = &tree_.root().add(std::move(pause));

    hint_ = &add_label(34.0, WHITE, 4.0);
    hint_->set_align(TextAlign::Center);
    hint_->set_text(ui_.tr("HUD_HINT"));
}

void Hud::build(double total_m, bool is_endless, std::array<double, 3> stars, double best) {
    built_ = true;
    total_m_ = total_m;
    endless_ = is_endless;
    star_th_ = stars;
    best_m_ = best;
    // Distance, speed and percentage are never negative, so -1 differs from whatever the first
    // update brings and forces each text to be written.
    coins_shown_ = dist_shown_ = kmh_shown_ = fuel_shown_ = -1;
    next_star_shown_ = -1;
    distance_->set_text("0 m");
    speed_->set_text("0 km/h");
    fuel_percent_->set_text("100%");
    if (coins_) coins_->set_text(UI::fmt(ui_, 0));
    length_->set_text("/ " + UI::fmt(ui_, static_cast<std::int64_t>(total_m)) + " m");
    // A run with a fixed length shows that length; an endless one shows the next star's distance
    // in its place.
    length_->set_visible(!endless_);
    next_star_->set_text("");
    next_star_->set_visible(endless_);
    // Also takes down a record message left from the run before.
    set_best_label(false);
}

void Hud::set_best_label(bool record) {
    record_shown_ = record;
    // A record wins over the stored best, and with neither the label is empty. The best is rounded
    // down, so 812.9 shows as 812.
    if (record)
        best_->set_text(ui_.tr("NEW_RECORD") + "!");
    else if (best_m_ > 0.0)
        best_->set_text(upper(ui_.tr("BEST")) + " " +
                        UI::fmt(ui_, static_cast<std::int64_t>(std::floor(best_m_))) + " m");
    else
        best_->set_text("");
}

void Hud::layout(Vec2 canvas) {
    canvas_ = canvas;
    const double floor = canvas.y - PEDAL_FLOOR;
    PedalButton& gas = button(TouchControl::gas);
    // Gas is placed before nitro, whose position is worked out from the gas button's left edge.
    gas.place({canvas.x - PEDAL_EDGE - GAS_PEDAL.x * 0.5, floor});
    button(TouchControl::brake).place({PEDAL_EDGE + BRAKE_PEDAL.x * 0.5, floor});
    const double nitro_r = NITRO_D * 0.5;
    // Measured up from the floor: on a 720 px high canvas the floor is at 696 and the nitro centre
    // at 696 - 12 - 8 - 45 = 631. The gauge then starts at 684 and ends level with the floor.
    const Vec2 nitro{gas.rect().x - NITRO_GAP - nitro_r,
                     floor - NITRO_GAUGE.y - GAUGE_GAP - nitro_r};
    button(TouchControl::nitro).place(nitro);
    nitro_gauge_ = {nitro.x - NITRO_GAUGE.x * 0.5, nitro.y + nitro_r + GAUGE_GAP, NITRO_GAUGE.x,
                    NITRO_GAUGE.y};
    place_labels();
    // Comes after the labels are placed and before the pill's size is read, since the pill is
    // positioned from its right edge by that size.
    tree_.update(canvas);
    // The pill grows with the count, toward the left, beside the pause button.
    const Rect pause = pause_rect();
    coin_pill_->set_position(
        {pause.x - PILL_GAP - coin_pill_->size().x, pause.center().y - coin_pill_->size().y * 0.5});
}

// Left-aligned labels start in a box of no width, which grows to their text; centred ones get
// a box wider than their text around the point they centre on.
void Hud::place_labels() {
    const double cx = canvas_.x * 0.5;
    // x is the middle of the box but y is its top.
    const auto centred_on = [](double x, double y, double width, double height) {
        return Rect{x - width * 0.5, y, width, height};
    };
    distance_->set_rect({MARGIN, 10.0, 0.0, 48.0});
    length_->set_rect({MARGIN, 58.0, 0.0, 30.0});
    next_star_->set_rect({MARGIN + STAR_BAR.x + STAR_ICON * 0.5 + 10.0, 66.0, 0.0, STAR_BAR.y});
    best_->set_rect(centred_on(cx, 6.0, CENTRED_BOX, 36.0));
    speed_->set_rect(centred_on(cx, 42.0, CENTRED_BOX, 24.0));
    // Both heights leave 10 px under what is above: the star bar ends at 66 + 30 = 96, the length
    // label at 58 + 30 = 88.
    const Vec2 fuel_at{MARGIN, endless_ ? 106.0 : 98.0};
    fuel_panel_->set_rect({fuel_at.x, fuel_at.y, FUEL_PANEL.x, FUEL_PANEL.y});
    fuel_icon_->set_rect(
        {fuel_at.x + 10.0, fuel_at.y + (FUEL_PANEL.y - FUEL_ICON) * 0.5, FUEL_ICON, FUEL_ICON});
    // The box fills the 64 px kept free at the panel's right end.
    fuel_percent_->set_rect(
        centred_on(fuel_at.x + FUEL_PANEL.x - 32.0, fuel_at.y, 64.0, FUEL_PANEL.y));
    const Rect pause = pause_rect();
    pause_->set_rect(pause);
    hint_->set_rect(centred_on(cx, canvas_.y * 0.42 - 24.0, CENTRED_BOX, 48.0));
}

// Depends on canvas_, which is why layout stores the canvas before anything else.
Rect Hud::pause_rect() const { return {canvas_.x - MARGIN - PAUSE_D, MARGIN, PAUSE_D, PAUSE_D}; }

const std::string& Hud::distance_text() const { return distance_->text(); }
const std::string& Hud::best_text() const { return best_->text(); }
const std::string& Hud::next_star_text() const { return next_star_->text(); }
const std::string& Hud::speed_text() const { return speed_->text(); }
const std::string& Hud::fuel_text() const { return fuel_percent_->text(); }
const std::string& Hud::coins_text() const { return coins_->text(); }

void Hud::set_number(Label& label, const char* format, double value) {
    char buffer[48];
    // The output is cut to the buffer if it is too long, and is terminated either way.
    std::snprintf(buffer, sizeof buffer, format, value);
    label.set_text(buffer);
}

void Hud::update_values(std::int64_t coins, double dist, double kmh, double fuel01, double nitro01,
                        double prog01, double ghost01, double frame_seconds) {
    if (coins != coins_shown_) {
        coins_shown_ = coins;
        if (coins_) coins_->set_text(UI::fmt(ui_, coins));
    }
    // Rolling back behind the start shows 0 rather than a negative distance. The text is rewritten
    // only when the whole metre changes, and speed and fuel below follow the same pattern.
    const auto whole_dist = static_cast<long long>(std::floor(std::max(dist, 0.0)));
    if (whole_dist != dist_shown_) {
        dist_shown_ = whole_dist;
        distance_->set_text(UI::fmt(ui_, whole_dist) + " m");
    }
    // The sign is dropped, so reversing shows a positive speed; fractions are cut, so 59.9 shows
    // as 59.
    const auto whole_kmh = static_cast<long long>(std::fabs(kmh));
    if (whole_kmh != kmh_shown_) {
        kmh_shown_ = whole_kmh;
        set_number(*speed_, "%.0f km/h", static_cast<double>(whole_kmh));
    }
    // Rounded to the nearest percent: 0.996 already reads 100% and 0.004 reads 0%.
    const auto percent = std::lround(std::clamp(fuel01, 0.0, 1.0) * 100.0);
    if (percent != fuel_shown_) {
        fuel_shown_ = percent;
        set_number(*fuel_percent_, "%.0f%%", static_cast<double>(percent));
    }
    fuel_ = fuel01;
    nitro01_ = nitro01;
    prog_ = prog01;
    dist_m_ = dist;
    blink_ += frame_seconds;
    if (endless_) {
        // In an endless run the ghost's value is taken as metres, in the other kind as a share of
        // the track. A negative value hides the ghost's dot in both.
        ghost_m_ = ghost01;
        // Relies on the thresholds rising. With 500, 1000 and 2000 and a distance of exactly 1000,
        // the first star counted as ahead is index 2; past the last one the index is 3 and the
        // text is empty.
        const auto ahead = std::find_if(star_th_.begin(), star_th_.end(),
                                        [&](double star) { return star > dist; });
        const int next = static_cast<int>(ahead - star_th_.begin());
        if (next != next_star_shown_) {
            next_star_shown_ = next;
            next_star_->set_text(ahead == star_th_.end()
                                     ? std::string()
                                     : UI::fmt(ui_, static_cast<std::int64_t>(std::floor(*ahead))) +
                                           " m");
        }
        // Switches once per run, because record_shown_ then blocks it. Without an earlier best
        // there is nothing to beat and no message.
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
    // Rounding up lets a small remainder light a segment: 0.41 of ten segments lights 5. The 0.001
    // absorbs floating-point noise, so a value a hair above 0.4 still lights 4.
    const double lit = std::ceil(value * segments - 0.001);
    return static_cast<int>(std::clamp(lit, 0.0, static_cast<double>(segments)));
}

Color Hud::fuel_color(double fuel01, double blink) {
    if (fuel01 > 0.25) return {0.3f, 0.78f, 0.22f, 1.0f};
    // At or below a quarter the colour changes every quarter of a second: red for the first half
    // of each 0.5 s cycle, orange for the second.
    return std::fmod(blink, 0.5) < 0.25 ? UI::RED : Color{1.0f, 0.5f, 0.2f, 1.0f};
}

// ---- Touch ------------------------------------------------------------------------------

std::optional<Hud::TouchControl> Hud::hit(Vec2 point) const {
    if (!controls_visible_ || !visible_) return std::nullopt;
    // The enlarged touch areas may overlap; the first control in HIT_ORDER that contains the point
    // gets it.
    for (const TouchControl c : HIT_ORDER)
        if (grown(button(c).rect(), TOUCH_MARGIN).contains(point)) return c;
    return std::nullopt;
}

Hud::Finger* Hud::finger(std::int64_t id) {
    const auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    // The pointer leads into the vector, so it must not be kept across an insertion or removal.
    return it == fingers_.end() ? nullptr : &*it;
}

void Hud::handle_touch(const TouchEvent& event) {
    switch (event.phase) {
        case TouchPhase::Down: {
            // A finger that lands on no control is still recorded, so it can slide onto one later.
            // A second Down with a known id replaces what that finger holds instead of adding an
            // entry.
            const std::optional<TouchControl> held = hit(event.position);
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
            // A finger that is not on the list, for example one forgotten when the controls were
            // hidden, has no effect until it touches down again.
            if (!f) return;
            // Sliding off into empty space keeps the last control held.
            if (const std::optional<TouchControl> onto = hit(event.position)) f->holds = onto;
            break;
        }
    }
    refresh();
}

void Hud::refresh() {
    // Rebuilt from all fingers each time: with two on the gas, lifting one leaves it pressed. The
    // control's enum value is the index, so the values must stay within 0 to 2.
    std::array<bool, 3> held{};
    for (const Finger& f : fingers_)
        if (f.holds) held[static_cast<std::size_t>(*f.holds)] = true;
    for (const TouchControl c : HIT_ORDER) button(c).set_pressed(held[static_cast<std::size_t>(c)]);
}

void Hud::set_hint_visible(bool visible) {
    hint_visible_ = visible;
    hint_->set_visible(visible);
}

bool Hud::handle_ui(const UiEvent& event) { return visible_ && tree_.handle(event); }

void Hud::set_controls_visible(bool visible) {
    controls_visible_ = visible;
    if (visible) return;
    // Hiding the controls lets go of them all; otherwise a pedal held at that moment would stay
    // pressed. Showing them again does not bring the fingers back.
    fingers_.clear();
    refresh();
}

// ---- Drawing ----------------------------------------------------------------------------

void Hud::draw(Renderer& r) {
    // Before the first build there are no run values to show, so nothing is drawn.
    if (!visible_ || !built_) return;
    r.set_space(Space::Screen);
    tree_.draw(r, TREE_LAYER);
    draw_bars(r);
    draw_fuel_gauge(r);
    if (controls_visible_) draw_controls(r);
    popups_.draw(r, ui_.font, canvas_);
}

void Hud::draw_bars(Renderer& r) {
    if (endless_)
        draw_star_bar(r, {MARGIN, 66.0, STAR_BAR.x, STAR_BAR.y});
    else
        draw_progress_bar(
            r, {canvas_.x * 0.5 - PROGRESS_BAR.x * 0.5, 72.0, PROGRESS_BAR.x, PROGRESS_BAR.y});
}

void Hud::draw_fuel_gauge(Renderer& r) {
    // Taken from the panel's own rectangle, so the gauge follows it to either of its two heights.
    const Rect panel = fuel_panel_->rect();
    const Rect gauge{panel.x + 10.0 + FUEL_ICON + 8.0, panel.center().y - FUEL_GAUGE.y * 0.5,
                     FUEL_GAUGE.x, FUEL_GAUGE.y};
    r.draw_rect(gauge, {0.02f, 0.02f, 0.02f, 0.8f}, at_layer(0));
    const double share = std::clamp(fuel_, 0.0, 1.0);
    // Inset by 2 px on each side: a full tank is 192 px wide, half a tank 96.
    const Rect fill{gauge.x + 2.0, gauge.y + 2.0, (gauge.w - 4.0) * share, gauge.h - 4.0};
    if (fill.w <= 0.0) return;
    r.draw_rect(fill, fuel_color(fuel_, blink_), at_layer(1));
    // A pale strip over the top 40% gives the fill a shine.
    r.draw_rect({fill.x, fill.y, fill.w, fill.h * 0.4}, WHITE.with_alpha(0.22f), at_layer(2));
}

void Hud::draw_star_bar(Renderer& r, const Rect& bar) {
    // The last star sets the scale: with it at 2000 m, 500 m lies 62.5 px along the 250 px bar. A
    // scale of 0 would divide by zero, so 1 takes its place.
    const double last = star_th_.back() > 0.0 ? star_th_.back() : 1.0;
    const double mid = bar.center().y;
    const auto at = [&](double metres) {
        return bar.x + bar.w * std::clamp(metres / last, 0.0, 1.0);
    };
    r.draw_rect({bar.x, mid - 5.0, bar.w, 10.0}, {0.05f, 0.04f, 0.03f, 0.75f}, at_layer(0));
    r.draw_rect({bar.x, mid - 5.0, at(dist_m_) - bar.x, 10.0}, {1.0f, 0.78f, 0.2f, 1.0f},
                at_layer(1));
    // A best beyond the last star is held at the bar's right end by the clamp in at.
    if (best_m_ > 0.0)
        r.draw_rect({at(best_m_) - 1.5, mid - 9.0, 3.0, 18.0}, WHITE.with_alpha(0.9f), at_layer(2));
    if (ghost_m_ >= 0.0) Shapes::disc(r, {at(ghost_m_), mid}, 5.0, GHOST_DOT, at_layer(2));
    for (const double star : star_th_) {
        const bool reached = dist_m_ >= star;
        // Star positions are not clamped, so they stay on the bar only while the last threshold is
        // the largest.
        sprite_in(r, reached ? star_icon_ : star_empty_icon_, {bar.x + bar.w * star / last, mid},
                  {STAR_ICON, STAR_ICON}, at_layer(3));
    }
}

void Hud::draw_progress_bar(Renderer& r, const Rect& bar) {
    const auto at = [&](double share) { return bar.x + bar.w * std::clamp(share, 0.0, 1.0); };
    const double mid = bar.center().y;
    // The track is half the bar's height, 7 of 14 px, leaving the best marker to stand out above
    // and below it.
    r.draw_rect({bar.x, bar.y + bar.h * 0.25, bar.w, bar.h * 0.5}, {0.02f, 0.04f, 0.1f, 0.7f},
                at_layer(0));
    r.draw_rect({bar.x, bar.y + bar.h * 0.25, at(prog_) - bar.x, bar.h * 0.5}, UI::RED,
                at_layer(1));
    if (best_prog >= 0.0) r.draw_rect({at(best_prog) - 2.0, bar.y, 4.0, bar.h}, GOLD, at_layer(2));
    if (ghost_prog >= 0.0) Shapes::disc(r, {at(ghost_prog), mid}, 6.0, GHOST_DOT, at_layer(3));
    // The car's dot has the higher layer, so it covers the ghost when the two are level.
    Shapes::disc(r, {at(prog_), mid}, 7.0, WHITE, at_layer(4));
    Shapes::ring(r, {at(prog_), mid}, 7.0, 2.0, UI::OUTLINE, at_layer(5));
}

void Hud::draw_controls(Renderer& r) {
    for (const TouchControl c : {TouchControl::brake, TouchControl::gas})
        button(c).draw(r, ui_.font, 1.0);
    // Button and gauge share one opacity, so they fade together.
    const double opacity = nitro_button_opacity();
    button(TouchControl::nitro).draw(r, ui_.font, opacity);
    draw_nitro_gauge(r, nitro_gauge_, opacity);
}

void Hud::draw_nitro_gauge(Renderer& r, const Rect& g, double opacity) {
    // Scales the alpha a colour already has: 0.25 at half opacity becomes 0.125.
    const auto alpha = [&](Color c) { return c.with_alpha(static_cast<float>(c.a * opacity)); };
    r.draw_rect(g, alpha({0.02f, 0.04f, 0.1f, 1.0f}), at_layer(0));
    const int lit = nitro_segments_lit();
    // There is one more 3 px gap than there are segments, counting both ends. Five segments in 96
    // px, for instance, would be (96 - 18) / 5 = 15.6 px wide each.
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
    // Corners run round the gauge in order, and closed joins the last to the first. The top layer
    // keeps the outline above the segments.
    const std::array<Vec2, 4> frame{Vec2{g.x, g.y}, Vec2{g.x + g.w, g.y},
                                    Vec2{g.x + g.w, g.y + g.h}, Vec2{g.x, g.y + g.h}};
    r.draw_polyline(frame, {.width = 2.0, .color = alpha(WHITE.with_alpha(0.7f)), .closed = true},
                    at_layer(3));
}

}  // namespace tarvenza
