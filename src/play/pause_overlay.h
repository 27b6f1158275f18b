#pragma once
// The pause panel over a paused race: a dim layer, the title and the four ways on (resume,
// retry, garage, menu). Keys and the gamepad move between the buttons through the kit, focus
// starts on resume, and Back resumes too.
#include <functional>

#include "platform/base/signal.h"
#include "play/overlay_tree.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class Button;

struct PauseActions {
    std::function<void()> resume, retry, garage, menu;
};

class PauseOverlay {
public:
    static constexpr double TITLE_SIZE = 48.0;
    static constexpr Vec2 BUTTON_SIZE{320.0, 64.0};
    static constexpr double SPACING = 14.0;

    PauseOverlay(const UIContext& ui, PauseActions actions);

    void draw(Renderer& renderer) { tree_.draw(renderer); }
    // True when the panel used the event; may run an action that frees the panel.
    bool handle(const UiEvent& event) { return tree_.handle(event); }
    ControlTree& tree() { return tree_.tree(); }
    const ControlTree& tree() const { return tree_.tree(); }

private:
    OverlayTree tree_;
    Connection back_;
};

}  // namespace tarvenza
