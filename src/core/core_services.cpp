/*
 * Builds the services in member order and then starts them. Each member's setup passes through a
 * helper that fills in the shared data directory and the links between the objects, before the
 * member is constructed from it.
 */
#include "core/core_services.h"

#include <utility>

namespace tarvenza {

CoreServices::CoreServices(Vfs vfs, CoreSetup setup)
    : vfs_(std::move(vfs)),
      content_(vfs_, content_setup(std::move(setup.content), setup.data_dir)),
      sound_(setup.make_sound ? setup.make_sound(content_) : nullptr),
      game_(content_, game_setup(std::move(setup.game), setup.data_dir)) {
    game_.start();
    content_.start();
}

CoreServices::~CoreServices() = default;

ContentSetup CoreServices::content_setup(ContentSetup setup,
                                         const std::filesystem::path& data_dir) {
    setup.data_dir = data_dir;
    // Both are asked only after start-up, when game_ exists.
    setup.locale = [this] { return game_.translations().active_locale(); };
    setup.today = [this] { return game_.today(); };
    return setup;
}

GameSetup CoreServices::game_setup(GameSetup setup, const std::filesystem::path& data_dir) const {
    setup.data_dir = data_dir;
    setup.locale_dir = vfs_.app_dir() / "locale";
    setup.test_mode = data_dir.empty();
    // sound_ is declared before game_, so it is already made here; null means silent.
    setup.sound = sound_.get();
    return setup;
}

}  // namespace tarvenza
