#include "remote_world.h"

#include <algorithm>

namespace tarvenza::test {

namespace fs = std::filesystem;

RemoteWorld::RemoteWorld() {
    app.write("content/core/pack.json", R"({"schema": 2, "maps": []})");
    restart();
}

RemoteContent& RemoteWorld::restart() {
    remote_.reset();
    game_.reset();
    content_.reset();
    vfs_.reset();
    vfs_ = Vfs::open(app.path());
    ContentSetup content_setup;
    content_setup.data_dir = data.path();
    content_ = std::make_unique<Content>(*vfs_, content_setup);
    content_->start();
    GameSetup game_setup;
    game_setup.test_mode = true;  // the profile stays in memory: the data folder is the packs'
    game_ = std::make_unique<Game>(*content_, game_setup);
    game_->start();
    remote_ = std::make_unique<RemoteContent>(
        *content_, *game_, http, timers, RemoteSetup{std::string(MANIFEST_URL), true, APP_VERSION});
    done_link_ = remote_->pack_done.connect(
        [this](const std::string& id, bool ok) { done.emplace_back(id, ok); });
    changed_link_ = remote_->remote_changed.connect([this] { ++remote_changes; });
    return *remote_;
}

void RemoteWorld::serve(const Json& entry, const std::string& bytes, FakeHttpClient::PackFile how) {
    how.bytes = bytes;
    http.files[jget(entry, "url", "")] = std::move(how);
}

std::vector<std::string> RemoteWorld::data_files() const {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(data.path()))
        if (item.is_regular_file())
            files.push_back(fs::relative(item.path(), data.path()).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tarvenza::test
