/*
 * Pushes a clip of the button's rectangle before its children are drawn and pops it after them.
 */
#include "ui/screens/clipping_button.h"

#include "platform/gfx/renderer.h"

namespace tarvenza {

void ClippingButton::begin_children(Renderer& renderer, const DrawContext& context) const {
    renderer.push_clip(context.bounds({0, 0, size().x, size().y}));
}

void ClippingButton::end_children(Renderer& renderer) const { renderer.pop_clip(); }

}  // namespace tarvenza
