/*
 * Draws a panel's control tree over the whole canvas and holds back a pressed button's action
 * until the tree has handled the event.
 */
#include "play/overlay_tree.h"

#include <utility>

#include "look/draw_layer.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {

void OverlayTree::draw(Renderer& renderer) {
    tree_.update(renderer.canvas_size());
    tree_.draw(renderer, draw_layer::OVERLAY);
}

bool OverlayTree::handle(const UiEvent& event) {
    const bool used = tree_.handle(event);
    // Taken out first: the action may free this tree.
    if (Action action = std::exchange(pending_, {})) action();
    return used;
}

// The callback captures this object's address, so the overlay must not move once buttons hold one.
OverlayTree::Action OverlayTree::deferred(Action action) {
    return [this, action = std::move(action)] {
        if (action) pending_ = action;
    };
}

}  // namespace tarvenza
