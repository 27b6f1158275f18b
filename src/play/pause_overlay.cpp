/*
 * Builds the pause panel once, in its constructor, and wires the buttons and Back through the
 * overlay's deferred actions, so a choice runs only after the event is handled.
 */
#include "play/pause_overlay.h"

#include <memory>

#include "ui/kit/box_container.h"
#include "ui/kit/ui.h"

namespace tarvenza {

PauseOverlay::PauseOverlay(const UIContext& ui, PauseActions actions) {
    auto column = std::make_unique<BoxContainer>(Axis::Column, SPACING);
    column->set_cross_align(Align::Center);
    auto& title = column->add(UI::label(ui, "PAUSE", {.size = TITLE_SIZE, .outline = 6.0}));
    title.set_align(TextAlign::Center);
    // Copied here, not moved, because Back needs the same action at the end of the constructor.
    auto& resume = column->add(UI::button(ui, "BTN_RESUME", tree_.deferred(actions.resume),
                                          {.col = UI::GREEN, .size = BUTTON_SIZE, .icon = "play"}));
    column->add(UI::button(ui, "BTN_RETRY", tree_.deferred(std::move(actions.retry)),
                           {.col = UI::RED, .size = BUTTON_SIZE, .icon = "restart"}));
    column->add(UI::wood_button(ui, "BTN_GARAGE", tree_.deferred(std::move(actions.garage)),
                                {.size = BUTTON_SIZE, .icon = "garage"}));
    column->add(UI::wood_button(ui, "BTN_MENU", tree_.deferred(std::move(actions.menu)),
                                {.size = BUTTON_SIZE}));

    auto panel = UI::panel();
    panel->add(std::move(column));
    tree_.root().add(UI::dim());
    tree_.root().add(UI::center(std::move(panel)));
    // The reference is still good: moving the column and panel passed on ownership, while the
    // button stayed where it was.
    tree_.tree().focus(&resume);
    back_ = tree_.tree().back.connect(tree_.deferred(std::move(actions.resume)));
}

}  // namespace tarvenza
