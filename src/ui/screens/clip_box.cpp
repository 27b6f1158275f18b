/*
 * Lays each child out at its minimum size and clips the drawing to the box.
 */
#include "ui/screens/clip_box.h"

#include "platform/gfx/renderer.h"

namespace tarvenza {

ClipBox::ClipBox() { set_mouse_filter(MouseFilter::Ignore); }

Vec2 ClipBox::content_minimum() const { return {0.0, children_minimum().y}; }

void ClipBox::arrange() {
    for (const auto& c : children()) {
        const Vec2 m = c->minimum_size();
        // A child taller than the box gets a negative y: 30 in a box of 20 starts at -5, losing 5
        // at each end.
        c->set_rect({0.0, (size().y - m.y) * 0.5, m.x, m.y});
    }
}

void ClipBox::begin_children(Renderer& renderer, const DrawContext& context) const {
    renderer.push_clip(context.bounds({0, 0, size().x, size().y}));
}

void ClipBox::end_children(Renderer& renderer) const { renderer.pop_clip(); }

}  // namespace tarvenza
