#pragma once
// One run of the game as far as packs go: the file tree of an application folder, Content
// over it and a data folder, a Game whose profile stays in memory (the data folder is the
// packs'), and the remote registry on a given HTTP client. Made again, it is the next process
// over the same folders.
#include <filesystem>
#include <memory>
#include <optional>

#include "content/content.h"
#include "core/game.h"
#include "packs/remote_content.h"
#include "platform/base/timers.h"
#include "platform/io/vfs.h"

namespace tarvenza::test {

class RegistryProcess {
public:
    RegistryProcess(const std::filesystem::path& app_dir, const std::filesystem::path& data_dir,
                    HttpClient& http, Timers& timers, const RemoteSetup& setup)
        : vfs_(Vfs::open(app_dir)) {
        ContentSetup content_setup;
        content_setup.data_dir = data_dir;
        content_ = std::make_unique<Content>(*vfs_, content_setup);
        content_->start();
        GameSetup game_setup;
        game_setup.test_mode = true;
        game_ = std::make_unique<Game>(*content_, game_setup);
        game_->start();
        remote_ = std::make_unique<RemoteContent>(*content_, *game_, http, timers, setup);
    }
    RegistryProcess(const RegistryProcess&) = delete;
    RegistryProcess& operator=(const RegistryProcess&) = delete;

    RemoteContent& remote() { return *remote_; }
    Content& content() { return *content_; }
    const Content& content() const { return *content_; }
    Game& game() { return *game_; }

private:
    // Declared in the order they are made: each is freed before what it stands on.
    std::optional<Vfs> vfs_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<RemoteContent> remote_;
};

}  // namespace tarvenza::test
