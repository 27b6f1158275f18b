#pragma once
// A horizontal slider over a range (the volumes): a track filled up to the value and a round
// knob. Pressing anywhere on it jumps there and dragging follows the pointer; with focus, Left
// and Right move it by one step.
#include <functional>

#include "platform/base/color.h"
#include "ui/kit/control.h"
#include "ui/kit/shape_mesh.h"

namespace tarvenza {

struct SliderLook {
    Color track{0.0f, 0.0f, 0.0f, 0.45f};
    Color fill{0.18f, 0.70f, 0.29f, 1.0f};
    Color knob{1.0f, 1.0f, 1.0f, 1.0f};
    Color knob_ring{0.08f, 0.10f, 0.16f, 1.0f};
    double track_height = 12.0;
    double knob_diameter = 34.0;
};

class Slider : public Control {
public:
    Slider(double min, double max, double step, SliderLook look = {});

    double value() const { return value_; }
    // Clamped to the range and snapped to the step; calls on_change only when it moved.
    void set_value(double v);
    // The value as a share of the range, 0..1.
    double ratio() const;
    void set_on_change(std::function<void(double)> fn) { on_change_ = std::move(fn); }

    bool pointer_down(const Pointer& p) override;
    void pointer_drag(const Pointer& p) override;
    bool key(const UiEvent& e) override;

protected:
    Vec2 content_minimum() const override;
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    double value_at(double x) const;

    double min_, max_, step_;
    SliderLook look_;
    double value_;
    std::function<void(double)> on_change_;
    mutable ShapeMesh mesh_;
};

}  // namespace tarvenza
