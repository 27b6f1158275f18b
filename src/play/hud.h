#pragma once
// The race's heads-up display, drawn in screen space over the world: distance, best, speed,
// the map's progress bar or the star bar, the fuel gauge, the coin count, the pause button,
// the start hint, the popups, and the three touch controls (brake and gas pedals, the round
// nitro button with its gauge) with the multi-touch logic that tells the race which of them
// are held. Everything is laid out from the canvas each frame, so a resized window or a
// rotated phone re-lays it at once.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/signal.h"
#include "platform/base/vec2.h"
#include "platform/gfx/draw_types.h"
#include "platform/gfx/texture_cache.h"
#include "platform/input/input.h"
#include "play/hud_popups.h"

namespace tarvenza {

class Font;
class Renderer;
class Texture;
class Translations;

class Hud {
public:
    // The touch controls, in the order a touch tests them: gas wins where grown boxes overlap.
    enum class Control { gas, brake, nitro };
    static constexpr std::array<Control, 3> HIT_ORDER = {Control::gas, Control::brake,
                                                         Control::nitro};
    static constexpr double TOUCH_MARGIN = 26.0;  // px a control's box grows for fingers
    static constexpr int NITRO_SEGMENTS = 6;
    static constexpr double NITRO_DIM_OPACITY = 0.45;
    static constexpr std::array<double, 3> DEFAULT_STARS = {500.0, 1500.0, 3000.0};

    // One touch control: a pedal picture, or a round button when it has none.
    class PedalButton {
    public:
        static constexpr Color DEFAULT_RING{0.84f, 0.13f, 0.17f, 1.0f};

        void setup(TextureCache::Handle icon, std::string text, double diameter,
                   Color ring = DEFAULT_RING);
        // Makes it a pedal of that size, standing on its bottom centre.
        void make_pedal(TextureCache::Handle pedal, Vec2 size);
        // True when the state changed.
        bool set_pressed(bool pressed);
        bool pressed() const { return pressed_; }

        // A pedal's anchor is its bottom centre, a round button's its centre.
        void place(Vec2 anchor) { anchor_ = anchor; }
        Rect rect() const;
        void draw(Renderer& r, Font& font, double opacity);

    private:
        void draw_pedal(Renderer& r, Font& font, double opacity);
        void draw_round(Renderer& r, Font& font, double opacity);
        // The label's size on the pedal: the largest that fits 84 % of its width.
        float pedal_text_size(Font& font);

        bool pressed_ = false;
        TextureCache::Handle icon_;
        TextureCache::Handle pedal_;
        bool is_pedal_ = false;
        std::string text_;
        double d_ = 150.0;
        Color ring_ = DEFAULT_RING;
        Vec2 size_{150.0, 150.0};
        Vec2 anchor_{};
        std::optional<float> fitted_size_;  // the pedal label's size, found once
    };

    Hud(TextureCache& textures, Font& font, const Translations& tr);

    // Once per run: the map's length in metres, whether it is endless, its star distances and
    // the best distance to beat.
    void build(double total_m, bool is_endless = false, std::array<double, 3> stars = DEFAULT_STARS,
               double best = 0.0);
    // Every frame, before touches: places everything on a canvas of this size.
    void layout(Vec2 canvas);
    // Every frame. ghost01 is metres on endless maps and a share of the map on finite ones;
    // -1 hides the ghost's marker.
    void update_values(std::int64_t coins, double dist, double kmh, double fuel01, double nitro01,
                       double prog01, double ghost01, double frame_seconds);
    void popup(std::string text, Color color = GOLD, bool big = false);

    // Raw finger events in canvas coordinates (the mouse counts as one finger).
    void handle_touch(const TouchEvent& event);
    bool gas_pressed() const { return button(Control::gas).pressed(); }
    bool brake_pressed() const { return button(Control::brake).pressed(); }
    bool nitro_pressed() const { return button(Control::nitro).pressed(); }

    // Hiding forgets every finger and releases the controls.
    void set_controls_visible(bool visible);
    bool controls_visible() const { return controls_visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }
    void set_hint_visible(bool visible) { hint_visible_ = visible; }
    bool hint_visible() const { return hint_visible_; }

    void draw(Renderer& r);

    // The race writes these (finite maps; -1 hides the marker).
    double best_prog = -1.0;
    double ghost_prog = -1.0;

    Signal<> pause_pressed;

    // ---- What the HUD shows, for its owner and the tests ------------------------------
    // A control's box on the canvas as drawn, before the touch margin.
    Rect control_rect(Control c) const { return button(c).rect(); }
    Rect pause_rect() const;
    const std::string& distance_text() const { return distance_text_; }
    const std::string& best_text() const { return best_text_; }
    const std::string& next_star_text() const { return next_star_text_; }
    const std::string& speed_text() const { return speed_text_; }
    const std::string& fuel_text() const { return fuel_text_; }
    const std::string& coins_text() const { return coins_text_; }
    double nitro_button_opacity() const { return nitro01_ > 0.01 ? 1.0 : NITRO_DIM_OPACITY; }
    int nitro_segments_lit() const { return lit_segments(nitro01_, NITRO_SEGMENTS); }
    const HudPopups& popups() const { return popups_; }

    // The first ceil(v·n − 0.001) of n segments, so a trace of nitro still lights one.
    static int lit_segments(double value, int segments);
    // The fuel fill's colour: green above a quarter, blinking red and orange below.
    static Color fuel_color(double fuel01, double blink);

    static constexpr Color GOLD{1.0f, 0.81f, 0.18f, 1.0f};
    static constexpr Color RED{0.843f, 0.133f, 0.169f, 1.0f};
    static constexpr Color OUTLINE{0.08f, 0.10f, 0.16f, 1.0f};

private:
    struct Finger {
        std::int64_t id = 0;
        std::optional<Control> holds;
    };

    PedalButton& button(Control c) { return buttons_[static_cast<std::size_t>(c)]; }
    const PedalButton& button(Control c) const { return buttons_[static_cast<std::size_t>(c)]; }
    std::optional<Control> hit(Vec2 point) const;
    Finger* finger(std::int64_t id);
    void refresh();
    void set_best_label(bool record);
    void set_text(std::string& text, const char* format, double value);

    void draw_top_left(Renderer& r);
    void draw_top_centre(Renderer& r);
    void draw_top_right(Renderer& r);
    void draw_fuel_panel(Renderer& r, Vec2 at);
    void draw_star_bar(Renderer& r, const Rect& bar);
    void draw_progress_bar(Renderer& r, const Rect& bar);
    void draw_nitro_gauge(Renderer& r, const Rect& gauge, double opacity);
    void draw_controls(Renderer& r);

    TextureCache& textures_;
    Font& font_;
    const Translations& tr_;

    bool built_ = false;
    bool endless_ = false;
    std::array<double, 3> star_th_ = DEFAULT_STARS;
    double total_m_ = 1000.0;
    double best_m_ = 0.0;
    double dist_m_ = 0.0;
    double ghost_m_ = -1.0;
    double fuel_ = 1.0;
    double nitro01_ = 0.0;
    double prog_ = 0.0;
    double blink_ = 0.0;
    bool record_shown_ = false;

    Vec2 canvas_{1280.0, 720.0};
    std::array<PedalButton, 3> buttons_{};  // by Control
    Rect nitro_gauge_{};
    std::vector<Finger> fingers_;
    std::vector<Vec2> pill_outline_;  // the coin pill's outline, rebuilt in place each frame
    bool controls_visible_ = true;
    bool visible_ = true;
    bool hint_visible_ = true;

    std::string distance_text_;
    std::string length_text_;
    std::string best_text_;
    std::string next_star_text_;
    std::string speed_text_;
    std::string fuel_text_;
    std::string coins_text_;
    std::string hint_text_;
    std::int64_t coins_shown_ = -1;
    long long dist_shown_ = -1;
    long long kmh_shown_ = -1;
    long long fuel_shown_ = -1;
    int next_star_shown_ = -1;

    TextureCache::Handle fuel_icon_;
    TextureCache::Handle coin_icon_;
    TextureCache::Handle pause_icon_;
    TextureCache::Handle star_icon_;
    TextureCache::Handle star_empty_icon_;
    HudPopups popups_;
};

}  // namespace tarvenza
