#include "ui/screens/front_end_scene.h"

#include <memory>

#include "core/game.h"
#include "look/draw_layer.h"
#include "platform/gfx/renderer.h"
#include "platform/input/input.h"

namespace tarvenza {

FrontEndScene::FrontEndScene(SceneContext& context, FrontEndLinks links)
    : context_(context), ui_(UIContext::from(context)) {
    main_ = &tree_.root().add(std::make_unique<Main>(ui_, tree_, std::move(links)));
    // Laid out once before the first screen is built, so it is built for the window's size.
    tree_.update(context_.renderer.canvas_size());
    main_->start();
}

FrontEndScene::~FrontEndScene() { context_.game.music(false); }

void FrontEndScene::update(const FrameTime& frame) {
    main_->tick(frame.real);
    tree_.update(context_.renderer.canvas_size());
    // Pictures are made here, before the window's frame begins.
    main_->render_pending(context_.renderer);
}

void FrontEndScene::draw(Renderer& renderer, double) {
    renderer.set_space(Space::Screen);
    tree_.draw(renderer, draw_layer::HUD);
}

void FrontEndScene::handle_event(const SDL_Event& event) {
    if (const auto ui_event = context_.input.ui_event(event)) tree_.handle(*ui_event);
}

}  // namespace tarvenza
