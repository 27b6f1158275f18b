/*
 * Bridges the interface kit to the running scene: from() gathers the scene's services, and the
 * other methods pass tweens, sounds and translations on to them.
 */
#include "ui/kit/ui_context.h"

#include "core/game.h"
#include "platform/input/input.h"
#include "platform/sys/device.h"
#include "ui/kit/scene.h"

namespace tarvenza {

UIContext UIContext::from(SceneContext& scene) {
    // Listed in the order the members are declared. The references only borrow, so the scene's
    // objects must outlive the context; random keeps its default.
    return {scene.font,
            scene.textures,
            scene.content,
            scene.game,
            scene.tweens,
            [](bool on) { Input::set_text_input(on); },
            [](std::string_view url) { return Device::open_url(url); },
            [](std::string_view text) { return Device::set_clipboard_text(text); }};
}

TweenId UIContext::play(Tween tween) const {
    return tweens.play(std::move(tween), TimeSource{TimeMode::Real});
}

void UIContext::sfx(std::string_view name, double level_db, double pitch) const {
    game.sfx(name, level_db, pitch);
}

std::string UIContext::tr(std::string_view key) const { return game.tr(key); }

}  // namespace tarvenza
