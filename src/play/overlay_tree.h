#pragma once
// The control tree of one of the race's panels (results, pause), drawn over the race at the
// overlay depth. A button's action runs once the tree has finished with the event that
// pressed it, so an action may close the panel, and free this tree, without pulling the
// ground from under the tree's own input handling.
#include <functional>

#include "platform/input/ui_event.h"
#include "ui/kit/control_tree.h"

namespace tarvenza {

class Renderer;

class OverlayTree {
public:
    using Action = std::function<void()>;

    Control& root() { return tree_.root(); }
    ControlTree& tree() { return tree_; }
    const ControlTree& tree() const { return tree_; }

    // Lays the panel out over the renderer's canvas and draws it at the overlay depth.
    void draw(Renderer& renderer);
    // True when the panel used the event. Runs the action of a button it pressed last, so
    // nothing of this object may be touched by the caller after an action that frees it.
    bool handle(const UiEvent& event);
    // A button callback that runs `action` after the event (nothing for an empty action).
    Action deferred(Action action);

private:
    ControlTree tree_;
    Action pending_;
};

}  // namespace tarvenza
