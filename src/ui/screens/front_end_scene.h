#pragma once
// The scene of the menus: one control tree with the front end's root in it. It is made anew
// each time the game comes back from a race and goes when a race starts.
#include "ui/kit/control_tree.h"
#include "ui/kit/scene.h"
#include "ui/kit/ui_context.h"
#include "ui/screens/main.h"

namespace tarvenza {

class FrontEndScene : public Scene {
public:
    FrontEndScene(SceneContext& context, FrontEndLinks links);
    ~FrontEndScene() override;

    void update(const FrameTime& frame) override;
    void draw(Renderer& renderer, double alpha) override;
    void handle_event(const SDL_Event& event) override;
    Color clear_color() const override { return {0.33f, 0.6f, 0.85f, 1.0f}; }
    const ControlTree* input_tree() const override { return &tree_; }

    Main& main() { return *main_; }

private:
    SceneContext& context_;
    UIContext ui_;
    ControlTree tree_;  // before main_'s pointer: the tree owns Main
    Main* main_ = nullptr;
};

}  // namespace tarvenza
