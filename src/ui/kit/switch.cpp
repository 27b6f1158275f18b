/*
 * Holds the logical state apart from the knob's position: set_on flips the state at once and
 * starts a tween that moves knob_ towards it, and draw_self reads only knob_ for both the position
 * and the track colour. Taps and the Accept key both go through set_on.
 */
#include "ui/kit/switch.h"

#include "platform/base/tween.h"
#include "platform/gfx/mesh_data.h"

namespace tarvenza {

namespace {
constexpr Color OFF_TRACK{0.0f, 0.0f, 0.0f, 0.45f};
constexpr Color ON_TRACK{0.18f, 0.70f, 0.29f, 1.0f};
constexpr Color EDGE{0.08f, 0.10f, 0.16f, 1.0f};
constexpr double INSET = 4.0;
}  // namespace

// The knob starts at its end position, so a new switch shows its state without sliding.
Switch::Switch(const UIContext& ui, bool on) : ui_(ui), on_(on), knob_(on ? 1.0 : 0.0) {
    set_mouse_filter(MouseFilter::Stop);
    set_focusable(true);
}

void Switch::set_on(bool on) {
    if (on == on_) return;
    on_ = on;
    ui_.play(Tween(lifetime())
                 .to<double>(&knob_, on ? 1.0 : 0.0, SLIDE, {EaseCurve::Quad, EaseDirection::Out}));
    if (on_toggle_) on_toggle_(on_);
}

bool Switch::pointer_down(const Pointer& p) {
    (void)p;
    return true;
}

void Switch::pointer_up(const Pointer& p) {
    // The flip waits for the release, and sliding off before letting go cancels it.
    if (p.inside) set_on(!on_);
}

bool Switch::key(const UiEvent& e) {
    if (e.key != UiKey::Accept) return false;
    set_on(!on_);
    return true;
}

void Switch::draw_self(Renderer& renderer, const DrawContext& context) const {
    const Vec2 s = size();
    const double r = s.y * 0.5;
    const double d = s.y - 2 * INSET;
    // At 84 by 44 the knob is 36 across and x runs from 4 to 44, leaving the same inset at both
    // ends.
    const double x = INSET + knob_ * (s.x - 2 * INSET - d);
    const Color track = OFF_TRACK.lerp(ON_TRACK, static_cast<float>(knob_));
    MeshData& m = mesh_.start();
    m.add_rounded_rect({0, 0, s.x, s.y}, r, EDGE);
    m.add_rounded_rect({2, 2, s.x - 4, s.y - 4}, r - 2, track);
    m.add_rounded_rect({x, INSET + 2, d, d}, d * 0.5, {0, 0, 0, 0.3f}, 3.0);
    m.add_rounded_rect({x, INSET, d, d}, d * 0.5, Color::white());
    mesh_.draw(renderer, context);
}

}  // namespace tarvenza
