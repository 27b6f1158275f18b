#pragma once
// An on/off switch: a pill whose knob slides to the right and turns the pill green when on.
// A tap or Accept flips it.
#include <functional>

#include "platform/base/color.h"
#include "ui/kit/control.h"
#include "ui/kit/shape_mesh.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Switch : public Control {
public:
    static constexpr Vec2 SIZE{84.0, 44.0};
    static constexpr double SLIDE = 0.12;

    Switch(const UIContext& ui, bool on);

    bool on() const { return on_; }
    // Calls on_toggle only when it changes.
    void set_on(bool on);
    void set_on_toggle(std::function<void(bool)> fn) { on_toggle_ = std::move(fn); }
    // Where the knob is, 0 (off) to 1 (on); it slides there after a change.
    double knob() const { return knob_; }

    bool pointer_down(const Pointer& p) override;
    void pointer_up(const Pointer& p) override;
    bool key(const UiEvent& e) override;

protected:
    Vec2 content_minimum() const override { return SIZE; }
    void draw_self(Renderer& renderer, const DrawContext& context) const override;

private:
    const UIContext& ui_;
    bool on_;
    double knob_;
    std::function<void(bool)> on_toggle_;
    mutable ShapeMesh mesh_;
};

}  // namespace tarvenza
