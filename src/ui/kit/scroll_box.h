#pragma once
// A window onto content taller (or wider) than itself: the wheel scrolls it, and a finger or
// the mouse drags it once it has moved far enough to tell a drag from a tap, taking the
// pointer from the button it went down on. Content shows, and is hit, only inside the box.
// Every child is laid out at the box's width (vertical scrolling) or height (horizontal),
// at least its minimum size along the scrolling axis.
#include "ui/kit/control.h"
#include "ui/kit/shape_mesh.h"

namespace tarvenza {

class ScrollBox : public Control {
public:
    static constexpr double DRAG_THRESHOLD = 12.0;
    static constexpr double WHEEL_STEP = 60.0;
    static constexpr double BAR_WIDTH = 5.0;

    explicit ScrollBox(bool vertical = true);

    bool vertical() const { return vertical_; }

    // How far the content is scrolled, 0 at its start.
    double offset() const { return offset_; }
    void set_offset(double offset);
    double max_offset() const;

    bool places_children() const override { return true; }
    bool clips_children() const override { return true; }
    bool pointer_down(const Pointer& p) override;
    void pointer_drag(const Pointer& p) override;
    void pointer_up(const Pointer& p) override;
    bool steals_drag(Vec2 moved) override;
    bool wheel(Vec2 delta) override;

protected:
    Vec2 content_minimum() const override;
    void arrange() override;
    void begin_children(Renderer& renderer, const DrawContext& context) const override;
    void end_children(Renderer& renderer) const override;
    void draw_over_children(Renderer& renderer, const DrawContext& context) const override;

private:
    double along(Vec2 v) const { return vertical_ ? v.y : v.x; }
    double content_length() const;

    bool vertical_;
    double offset_ = 0.0;
    double drag_start_offset_ = 0.0;
    bool dragging_ = false;
    mutable ShapeMesh bar_;
};

}  // namespace tarvenza
