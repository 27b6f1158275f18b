/*
 * Sets up the world of the remote pack tests on two temporary folders and lets a test replace the
 * running process, while the disk, the fake server and the recorded signals carry over.
 */
#include "remote_world.h"

#include <algorithm>

namespace tarvenza::test {

namespace fs = std::filesystem;

RemoteWorld::RemoteWorld() {
    app.write("content/core/pack.json", R"({"schema": 2, "maps": []})");
    restart();
}

RemoteContent& RemoteWorld::restart() {
    process_.reset();
    process_.emplace(app.path(), data.path(), http, timers,
                     RemoteSetup{std::string(MANIFEST_URL), true, APP_VERSION});
    // Each new process has its own signals, so both are connected again; done and remote_changes
    // keep counting across restarts.
    done_link_ = remote().pack_done.connect(
        [this](const std::string& id, bool ok) { done.emplace_back(id, ok); });
    changed_link_ = remote().remote_changed.connect([this] { ++remote_changes; });
    return remote();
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
    // Directories are walked in no set order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace tarvenza::test
