/*
 * Maps pointer positions and arrow keys to a value and draws the track, fill and knob from it. All
 * input ends in set_value, which clamps, snaps and reports, so the callback sees the same rules
 * whatever the source. value_at and draw_self share the same knob travel, which keeps the knob
 * under the pointer.
 */
#include "ui/kit/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/mesh_data.h"

namespace tarvenza {

// Bounds given in the wrong order are swapped, and a negative step becomes 0, meaning no snapping.
Slider::Slider(double min, double max, double step, SliderLook look)
    : min_(std::min(min, max)),
      max_(std::max(min, max)),
      step_(std::max(step, 0.0)),
      look_(look),
      value_(min_) {
    set_mouse_filter(MouseFilter::Stop);
    set_focusable(true);
}

double Slider::ratio() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0; }

void Slider::set_value(double v) {
    if (!std::isfinite(v)) return;
    v = std::clamp(v, min_, max_);
    // Steps count from min_, and the last one may be cut short: over 0 to 10 with step 4, 9 snaps
    // to 8, while 10 rounds up to 12 and is brought back to 10.
    if (step_ > 0.0) v = std::min(min_ + std::round((v - min_) / step_) * step_, max_);
    // Compared after snapping, so dragging within one step stays silent.
    if (v == value_) return;
    value_ = v;
    if (on_change_) on_change_(value_);
}

double Slider::value_at(double x) const {
    // The knob's centre travels between half a knob from either end.
    const double r = look_.knob_diameter * 0.5;
    // At least 1, so a slider no wider than its knob doesn't divide by zero.
    const double travel = std::max(size().x - 2 * r, 1.0);
    return min_ + std::clamp((x - r) / travel, 0.0, 1.0) * (max_ - min_);
}

bool Slider::pointer_down(const Pointer& p) {
    set_value(value_at(p.local.x));
    return true;
}

void Slider::pointer_drag(const Pointer& p) { set_value(value_at(p.local.x)); }

bool Slider::key(const UiEvent& e) {
    // Without a step, a key press moves a twentieth of the range.
    const double step = step_ > 0.0 ? step_ : (max_ - min_) / 20.0;
    if (e.key == UiKey::Left)
        set_value(value_ - step);
    else if (e.key == UiKey::Right)
        set_value(value_ + step);
    else
        return false;
    return true;
}

Vec2 Slider::content_minimum() const {
    return {look_.knob_diameter * 4, std::max(look_.knob_diameter, look_.track_height)};
}

void Slider::draw_self(Renderer& renderer, const DrawContext& context) const {
    const double r = look_.knob_diameter * 0.5;
    const double h = look_.track_height;
    const double mid = size().y * 0.5;
    const double knob_x = r + ratio() * std::max(size().x - 2 * r, 0.0);
    MeshData& m = mesh_.start();
    m.add_rounded_rect({0, mid - h * 0.5, size().x, h}, h * 0.5, look_.track);
    m.add_rounded_rect({0, mid - h * 0.5, knob_x, h}, h * 0.5, look_.fill);
    // A soft shadow under the knob lifts it off the track.
    m.add_rounded_rect({knob_x - r, mid - r + 3, 2 * r, 2 * r}, r, {0, 0, 0, 0.3f}, 4.0);
    m.add_rounded_rect({knob_x - r, mid - r, 2 * r, 2 * r}, r, look_.knob_ring);
    m.add_rounded_rect({knob_x - r + 3, mid - r + 3, 2 * r - 6, 2 * r - 6}, r - 3, look_.knob);
    mesh_.draw(renderer, context);
}

}  // namespace tarvenza
