/*
 * Turns the remote registry's asynchronous downloads into blocking steps for a test.
 * fetch_manifest(), download() and wait() each trigger work and then call settle(), which polls
 * the HTTP client on the calling thread. Outcomes arrive through the pack_done connection during
 * that work and collect in done, which lives on across restart(). The file checks read the data
 * directory itself, so they show what reached the disk.
 */
#include "download_world.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "content/installed_pack.h"
#include "platform/io/atomic_file.h"
#include "platform/io/sha256.h"

namespace tarvenza::test {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Far more than any step of these tests takes on loopback: a hung step fails, it does not
// hang the program.
constexpr auto STEP_LIMIT = 30s;

// The slash in the prefix matters: "packs/a.zip" counts as inside, while a top-level file named
// "packs.json" does not.
std::vector<std::string> files_below(const fs::path& root, bool in_packs) {
    std::vector<std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (!item.is_regular_file()) continue;
        const std::string name = fs::relative(item.path(), root).generic_string();
        if (name.starts_with("packs/") == in_packs) files.push_back(name);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

DownloadWorld::DownloadWorld(std::string manifest_url, const std::string& ca_file,
                             std::int64_t unsized_max) {
    setup_.manifest_url = std::move(manifest_url);
    setup_.version_code = APP_VERSION;
    if (unsized_max > 0) setup_.unsized_max = unsized_max;
    // The core pack must be on disk before restart() builds the process over this folder.
    app_.write("content/core/pack.json", R"({"schema": 2, "maps": []})");
    http_.set_ca_file(ca_file);
    restart();
}

RemoteContent& DownloadWorld::restart() {
    // The old process is destroyed before the next one is built over the same folders.
    process_.reset();
    process_.emplace(app_.path(), data_.path(), http_, timers_, setup_);
    // The signal belongs to the new registry, so each restart has to connect again.
    done_link_ = remote().pack_done.connect(
        [this](const std::string& id, bool ok) { done.emplace_back(id, ok); });
    return remote();
}

void DownloadWorld::settle() {
    const auto deadline = std::chrono::steady_clock::now() + STEP_LIMIT;
    while (http_.active() > 0 && std::chrono::steady_clock::now() < deadline) {
        http_.poll();
        std::this_thread::sleep_for(1ms);
    }
}

void DownloadWorld::fetch_manifest() {
    remote().check_remote();
    settle();
}

std::optional<bool> DownloadWorld::download(const std::string& pack_id) {
    const std::size_t before = done.size();
    remote().download(pack_id);
    settle();
    // Comparing sizes keeps an outcome from an earlier download from passing as this one's.
    if (done.size() == before) return std::nullopt;
    return done.back().second;
}

void DownloadWorld::wait(double seconds) {
    // The timers get the whole span in one update; nothing sleeps for it.
    timers_.update({seconds, seconds});
    settle();
}

std::vector<std::string> DownloadWorld::files_outside_packs() const {
    return files_below(data_.path(), false);
}

std::vector<std::string> DownloadWorld::files_in_packs() const {
    return files_below(data_.path(), true);
}

bool DownloadWorld::installed_verified(const std::string& pack_id, const std::string& bytes) const {
    const Content& content = process_->content();
    const InstalledPack* pack = content.installed_pack(pack_id);
    if (pack == nullptr || pack->sha256 != Sha256::hex(bytes)) return false;
    // An unreadable file compares unequal to the bytes, so it fails the check too.
    const auto on_disk = read_file(packs_dir() / pack->file_name());
    return on_disk == bytes && content.maps().contains(pack_id + "_map");
}

}  // namespace tarvenza::test
