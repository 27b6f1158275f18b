#pragma once
// The rules' long-lived objects, wired once for every way the game runs (the game itself and
// the command-line modes): the file tree, the content registry and Game.
//
// Game starts first (key actions, sound buses, the profile and the first launch), then Content
// mounts the installed packs and scans; Content asks Game for the language and the date only
// once both exist. Members are destroyed the other way round, so Game never outlives Content.
#include <filesystem>
#include <functional>
#include <memory>

#include "content/content.h"
#include "core/game.h"
#include "core/sound_out.h"
#include "platform/io/vfs.h"

namespace tarvenza {

struct CoreSetup {
    // The per-user data directory; empty for a test mode, which loads and writes nothing.
    std::filesystem::path data_dir;
    // The decoders; data_dir, locale and today are filled in here.
    ContentSetup content;
    // The devices and seams; data_dir, locale_dir and test_mode are filled in here.
    GameSetup game;
    // The game's sound output, made over the registry that decodes its sounds; unset: silent.
    std::function<std::unique_ptr<SoundOut>(const Content&)> make_sound;
};

class CoreServices {
public:
    CoreServices(Vfs vfs, CoreSetup setup);
    CoreServices(const CoreServices&) = delete;
    CoreServices& operator=(const CoreServices&) = delete;
    ~CoreServices();

    Vfs& vfs() { return vfs_; }
    Content& content() { return content_; }
    const Content& content() const { return content_; }
    Game& game() { return game_; }
    const Game& game() const { return game_; }

private:
    ContentSetup content_setup(ContentSetup setup, const std::filesystem::path& data_dir);
    GameSetup game_setup(GameSetup setup, const std::filesystem::path& data_dir) const;

    Vfs vfs_;
    Content content_;
    std::unique_ptr<SoundOut> sound_;
    Game game_;
};

}  // namespace tarvenza
