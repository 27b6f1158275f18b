/*
 * Sets up a bordered, shadowed panel and clips its children to the area inside the border while
 * they are drawn.
 */
#include "ui/screens/card_frame.h"

#include "platform/gfx/renderer.h"
#include "ui/kit/ui.h"

namespace tarvenza {

namespace {
constexpr Color FILL{0.07f, 0.06f, 0.05f, 0.95f};
constexpr Color EDGE{0.93f, 0.88f, 0.78f, 0.9f};
}  // namespace

CardFrame::CardFrame()
    : Panel(UI::box(FILL, RADIUS, BORDER, EDGE, SHADOW), Margins{BORDER, BORDER, BORDER, BORDER}) {
    set_mouse_filter(MouseFilter::Pass);
}

void CardFrame::begin_children(Renderer& renderer, const DrawContext& context) const {
    // With the border of 3, a card 200 wide shows 194 of its content.
    renderer.push_clip(context.bounds(margins().inside(size())));
}

void CardFrame::end_children(Renderer& renderer) const { renderer.pop_clip(); }

}  // namespace tarvenza
