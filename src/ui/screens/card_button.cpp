/*
 * Turns a Frame into one box style for the button, and brackets the drawing of the children with a
 * clip to the button's full rectangle.
 */
#include "ui/screens/card_button.h"

#include "platform/gfx/renderer.h"
#include "ui/kit/ui.h"

namespace tarvenza {

CardButton::CardButton(Font& font, const Frame& frame) : Button(font, "", styles(frame)) {}

ButtonStyles CardButton::styles(const Frame& frame) {
    ButtonStyle style;
    style.box = frame.chosen ? UI::box(CHOSEN_FILL, RADIUS, CHOSEN_BORDER, UI::GOLD)
                             : UI::box(FILL, RADIUS, frame.border, frame.edge);
    // One style for all five states, so hovering or pressing changes nothing in the frame.
    return {style, style, style, style, style};
}

void CardButton::begin_children(Renderer& renderer, const DrawContext& context) const {
    renderer.push_clip(context.bounds({0, 0, size().x, size().y}));
}

void CardButton::end_children(Renderer& renderer) const { renderer.pop_clip(); }

}  // namespace tarvenza
