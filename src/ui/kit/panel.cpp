/*
 * Draws a box over its full size and gives all children the same inner rectangle, so several
 * direct children lie on top of one another.
 */
#include "ui/kit/panel.h"

namespace tarvenza {

Panel::Panel(BoxStyle style, Margins margins) : style_(style), margins_(margins) {
    set_mouse_filter(MouseFilter::Stop);
}

Vec2 Panel::content_minimum() const { return children_minimum() + margins_.total(); }

void Panel::arrange() {
    const Rect inner = margins_.inside(size());
    for (const auto& c : children()) c->set_rect(inner);
}

void Panel::draw_self(Renderer& renderer, const DrawContext& context) const {
    mesh_.draw(renderer, context, style_, size());
}

}  // namespace tarvenza
