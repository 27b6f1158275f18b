/*
 * Keeps a single scroll offset and turns wheel and pointer input into changes of it. Both kinds of
 * input go through set_offset, which clamps, and then arrange, which shifts the children by the
 * negated offset. Drawing clips the children to the box and lays the bar over them. A drag starts
 * in pointer_down, or in steals_drag once the pointer has moved far enough, and ends in
 * pointer_up.
 */
#include "ui/kit/scroll_box.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/renderer.h"

namespace tarvenza {

namespace {
constexpr Color BAR_COLOR{1.0f, 1.0f, 1.0f, 0.35f};
constexpr double BAR_MARGIN = 4.0;
}  // namespace

ScrollBox::ScrollBox(bool vertical) : vertical_(vertical) { set_mouse_filter(MouseFilter::Stop); }

Vec2 ScrollBox::content_minimum() const {
    // Across the axis the content needs its room; along it the box needs none.
    const Vec2 inner = children_minimum();
    return vertical_ ? Vec2{inner.x, 0.0} : Vec2{0.0, inner.y};
}

double ScrollBox::content_length() const { return along(children_minimum()); }

// Never negative, so content shorter than the box gives 0 and the clamp in set_offset has ordered
// bounds.
double ScrollBox::max_offset() const { return std::max(content_length() - along(size()), 0.0); }

void ScrollBox::set_offset(double offset) {
    offset_ = std::isfinite(offset) ? std::clamp(offset, 0.0, max_offset()) : 0.0;
}

void ScrollBox::arrange() {
    set_offset(offset_);  // the content may have shrunk
    for (const auto& c : children()) {
        // Text that wraps needs its width before it can say how tall it is.
        c->set_size(vertical_ ? Vec2{size().x, c->size().y} : Vec2{c->size().x, size().y});
        const Vec2 m = c->minimum_size();
        if (vertical_) {
            c->set_rect({0, -offset_, size().x, std::max(m.y, size().y)});
        } else {
            c->set_rect({-offset_, 0, std::max(m.x, size().x), size().y});
        }
    }
}

bool ScrollBox::pointer_down(const Pointer& p) {
    (void)p;
    drag_start_offset_ = offset_;
    dragging_ = true;
    return true;
}

bool ScrollBox::steals_drag(Vec2 moved) {
    if (max_offset() <= 0.0 || std::abs(along(moved)) < DRAG_THRESHOLD) return false;
    drag_start_offset_ = offset_;
    dragging_ = true;
    return true;
}

void ScrollBox::pointer_drag(const Pointer& p) {
    if (!dragging_) return;
    // Measured from the press and the offset at the start, not from the last event, so a pointer
    // that overshoots an end and comes back picks the content up at the same point.
    set_offset(drag_start_offset_ - along(p.canvas - p.pressed_at));
    arrange();
}

void ScrollBox::pointer_up(const Pointer& p) {
    pointer_drag(p);
    dragging_ = false;
}

bool ScrollBox::wheel(Vec2 delta) {
    if (max_offset() <= 0.0) return false;
    const double before = offset_;
    set_offset(offset_ - (vertical_ ? delta.y : -delta.x) * WHEEL_STEP);
    arrange();
    // False at an end that is already reached, which tells the caller that nothing moved.
    return offset_ != before;
}

void ScrollBox::begin_children(Renderer& renderer, const DrawContext& context) const {
    renderer.push_clip(context.bounds({0, 0, size().x, size().y}));
}

void ScrollBox::end_children(Renderer& renderer) const { renderer.pop_clip(); }

void ScrollBox::draw_over_children(Renderer& renderer, const DrawContext& context) const {
    // A thin bar along the edge shows how much there is and where the view is.
    const double max = max_offset();
    if (max <= 0.0) return;
    const double track = along(size()) - 2 * BAR_MARGIN;
    // In a 200 box with 600 of content the track is 192 and the bar 64 long; at the full offset of
    // 400 it starts at 132 and ends at 196, one margin from the edge.
    const double length = std::max(track * along(size()) / content_length(), 3 * BAR_WIDTH);
    const double start = BAR_MARGIN + (track - length) * offset_ / max;
    const Rect bar = vertical_ ? Rect{size().x - BAR_WIDTH - BAR_MARGIN, start, BAR_WIDTH, length}
                               : Rect{start, size().y - BAR_WIDTH - BAR_MARGIN, length, BAR_WIDTH};
    bar_.start().add_rounded_rect(bar, BAR_WIDTH * 0.5, BAR_COLOR);
    bar_.draw(renderer, context);
}

}  // namespace tarvenza
