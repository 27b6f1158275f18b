#pragma once
// The race's heads-up display, drawn in screen space over the world: distance, best, speed,
// the map's progress bar or the star bar, the fuel gauge, the coin count, the pause button,
// the start hint, the popups, and the three touch controls (brake and gas pedals, the round
// nitro button with its gauge) with the multi-touch logic that tells the race which of them
// are held. Everything is laid out from the canvas each frame, so a resized window or a
// rotated phone re-lays it at once. The labels, the coin pill and the pause button are the
// interface kit's; the gauges, bars, pedals and popups are drawn here.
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
#include "platform/input/ui_event.h"
#include "play/hud_popups.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Label;
class Renderer;
class Texture;

class Hud {
public:
    // The touch controls, in the order a touch tests them: gas wins where grown boxes overlap.
    enum class TouchControl { gas, brake, nitro };
    static constexpr std::array<TouchControl, 3> HIT_ORDER = {
        TouchControl::gas, TouchControl::brake, TouchControl::nitro};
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

    explicit Hud(const UIContext& ui);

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
    // Pointer events for the kit's controls (the pause button); true when one used it.
    bool handle_ui(const UiEvent& event);
    bool gas_pressed() const { return button(TouchControl::gas).pressed(); }
    bool brake_pressed() const { return button(TouchControl::brake).pressed(); }
    bool nitro_pressed() const { return button(TouchControl::nitro).pressed(); }

    // Hiding forgets every finger and releases the controls.
    void set_controls_visible(bool visible);
    bool controls_visible() const { return controls_visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }
    void set_hint_visible(bool visible);
    bool hint_visible() const { return hint_visible_; }

    void draw(Renderer& r);

    // The race writes these (finite maps; -1 hides the marker).
    double best_prog = -1.0;
    double ghost_prog = -1.0;

    Signal<> pause_pressed;

    // ---- What the HUD shows, for its owner and the tests ------------------------------
    // The kit's controls (labels, the coin pill, the pause button) as last laid out.
    const ControlTree& tree() const { return tree_; }
    // A control's box on the canvas as drawn, before the touch margin.
    Rect control_rect(TouchControl c) const { return button(c).rect(); }
    Rect pause_rect() const;
    const std::string& distance_text() const;
    const std::string& best_text() const;
    const std::string& next_star_text() const;
    const std::string& speed_text() const;
    const std::string& fuel_text() const;
    const std::string& coins_text() const;
    double nitro_button_opacity() const { return nitro01_ > 0.01 ? 1.0 : NITRO_DIM_OPACITY; }
    int nitro_segments_lit() const { return lit_segments(nitro01_, NITRO_SEGMENTS); }
    const HudPopups& popups() const { return popups_; }

    // The first ceil(v·n − 0.001) of n segments, so a trace of nitro still lights one.
    static int lit_segments(double value, int segments);
    // The fuel fill's colour: green above a quarter, blinking red and orange below.
    static Color fuel_color(double fuel01, double blink);

    static constexpr Color GOLD = UI::GOLD;

private:
    struct Finger {
        std::int64_t id = 0;
        std::optional<TouchControl> holds;
    };

    PedalButton& button(TouchControl c) { return buttons_[static_cast<std::size_t>(c)]; }
    const PedalButton& button(TouchControl c) const {
        return buttons_[static_cast<std::size_t>(c)];
    }
    std::optional<TouchControl> hit(Vec2 point) const;
    Finger* finger(std::int64_t id);
    void refresh();
    void build_controls();
    Label& add_label(double size, Color color = UI::WHITE, double outline = 3.0, bool bold = true);
    void place_labels();
    void set_best_label(bool record);
    static void set_number(Label& label, const char* format, double value);

    void draw_bars(Renderer& r);
    void draw_fuel_gauge(Renderer& r);
    void draw_star_bar(Renderer& r, const Rect& bar);
    void draw_progress_bar(Renderer& r, const Rect& bar);
    void draw_nitro_gauge(Renderer& r, const Rect& gauge, double opacity);
    void draw_controls(Renderer& r);

    UIContext ui_;
    ControlTree tree_;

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
    std::array<PedalButton, 3> buttons_{};  // by TouchControl
    Rect nitro_gauge_{};
    std::vector<Finger> fingers_;
    bool controls_visible_ = true;
    bool visible_ = true;
    bool hint_visible_ = true;

    // The kit's controls, owned by the tree.
    Label* distance_ = nullptr;
    Label* length_ = nullptr;
    Label* next_star_ = nullptr;
    Label* best_ = nullptr;
    Label* speed_ = nullptr;
    Label* fuel_percent_ = nullptr;
    Label* hint_ = nullptr;
    Control* fuel_panel_ = nullptr;
    Control* fuel_icon_ = nullptr;
    Panel* coin_pill_ = nullptr;
    Label* coins_ = nullptr;
    Button* pause_ = nullptr;
    std::int64_t coins_shown_ = -1;
    long long dist_shown_ = -1;
    long long kmh_shown_ = -1;
    long long fuel_shown_ = -1;
    int next_star_shown_ = -1;

    TextureCache::Handle star_icon_;
    TextureCache::Handle star_empty_icon_;
    HudPopups popups_;
};

}  // namespace tarvenza
