#pragma once
// The remote half of the content registry: the manifest of packs the service offers, which of
// them the player may download or unlock with coins, and the downloads themselves, resumed
// across interruptions, verified by SHA-256, then installed, mounted and scanned by Content.
//
// The application owns one beside Content and Game. Everything runs on the main thread: the
// manifest and the pack files come through the HttpClient, polled each frame, and retries wait
// on the real-time timers.
//
// Files, all in Content::packs_dir(): "manifest_cache.json" (the last manifest fetched, byte
// for byte), "<id>-<version>.pck" (installed), "<id>-<version>.pck.part" (the bytes of an
// unfinished download, from the start of the file).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "content/ordered_table.h"
#include "packs/manifest_entry.h"
#include "platform/base/lifetime.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"
#include "platform/net/http_client.h"

namespace tarvenza {

class Content;
class Game;
class Timers;

struct RemoteSetup {
    // The service's "/content/manifest.json", or the address the command line names instead.
    std::string manifest_url;
    bool accept_gzip = true;  // off in the web build, whose browser does it
    int version_code = 0;     // this application's; Game::VERSION_CODE in the game
    // The most a pack of unknown size may bring in: more than any pack the registry would
    // mount (tests lower it).
    std::int64_t unsized_max = std::int64_t{256} << 20;
};

class RemoteContent {
public:
    static constexpr std::chrono::seconds MANIFEST_TIMEOUT{8};
    static constexpr std::chrono::seconds DOWNLOAD_TIMEOUT{180};
    // Automatic packs that fail are tried again this often per process, 5, 10, 15 s later.
    static constexpr int MAX_RETRIES = 3;
    static constexpr double RETRY_STEP_SECONDS = 5.0;
    // A download stops once it holds this much more than the manifest's size (or, without a
    // size, more than RemoteSetup::unsized_max).
    static constexpr std::int64_t SIZE_MARGIN = std::int64_t{64} << 10;

    RemoteContent(Content& content, Game& game, HttpClient& http, Timers& timers,
                  RemoteSetup setup);
    RemoteContent(const RemoteContent&) = delete;
    RemoteContent& operator=(const RemoteContent&) = delete;
    ~RemoteContent();

    // Fetches the manifest and applies it; on any failure applies the cached copy instead.
    void check_remote();
    // Where check_remote() asks; "" when the run fetches no manifest.
    const std::string& manifest_url() const { return setup_.manifest_url; }
    // Rebuilds the accepted entries; unless cached, starts the downloads that are due
    // (updates of installed packs, free automatic packs) and drops installed packs the
    // manifest no longer lists. Emits remote_changed.
    void apply_manifest(const Json& manifest, bool cached);

    // The accepted entries of the last manifest applied, by pack id in manifest order.
    const OrderedTable<Json>& remote() const { return remote_; }
    // Not locked, or installed, or the player owns "pack:<id>".
    bool is_unlocked(std::string_view pack_id) const;
    // Buys "pack:<id>" for the entry's coin price through Game; false without a coin price
    // or without the coins.
    bool unlock_with_coins(std::string_view pack_id);
    // Accepted entries of that type that are not installed, by "order".
    std::vector<Json> available(std::string_view type) const;
    // Ids of the "car" and "map" packs (of that type only, when given) whose current version
    // the player has not been shown, in manifest order.
    std::vector<std::string> unseen(std::string_view type = {}) const;
    // Records unseen(type) in the profile's "packs_seen".
    void mark_seen(std::string_view type);
    bool is_new(std::string_view pack_id) const;

    bool is_downloading(std::string_view pack_id) const;
    // 0 to 1 of the pack file on disk; 0 when nothing downloads or the size is unknown.
    double download_progress(std::string_view pack_id) const;
    // Starts or resumes the download of an accepted, unlocked pack and installs the result.
    void download(const std::string& pack_id);

    Signal<> remote_changed;
    // After every download attempt: the pack id and whether it is now installed.
    Signal<std::string, bool> pack_done;

private:
    struct Paths {
        std::filesystem::path dest;  // the installed pack file
        std::filesystem::path part;  // the unfinished download
    };
    struct Active {
        RequestId request = 0;
        Json entry;  // as it was when the download started
        Paths paths;
        std::int64_t base = 0;   // bytes already on disk when it started
        std::int64_t bytes = 0;  // bytes on disk now
    };

    std::filesystem::path cache_path() const;
    Paths paths_of(const std::string& pack_id, const Json& entry) const;
    void on_manifest(int status, const std::string& body);
    void apply_cache();
    void on_progress(std::string pack_id, std::int64_t bytes);
    void finish_download(const std::string& pack_id, int status);
    void retry_later(const std::string& pack_id, const Json& entry);
    bool install_file(const std::string& pack_id, const Paths& paths, const Json& entry);
    std::string seen_key(const std::string& pack_id, const Json& entry) const;
    int installed_version(std::string_view pack_id) const;
    // A pack file holding more than this is not the file the manifest announced.
    std::int64_t byte_cap(const Json& entry) const;

    Content& content_;
    Game& game_;
    HttpClient& http_;
    Timers& timers_;
    RemoteSetup setup_;

    OrderedTable<Json> remote_;
    RequestId manifest_request_ = 0;
    std::map<std::string, Active, std::less<>> downloading_;
    std::map<std::string, int, std::less<>> retries_;
    Lifetime lifetime_;
};

}  // namespace tarvenza
