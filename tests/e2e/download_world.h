#pragma once
// The game's remote registry over the real HTTP client: an application folder with a small
// core pack, a per-user data directory, Content and Game on them, a CurlHttpClient and the
// real-time timers, each step polled until its reply has come.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "packs/remote_content.h"
#include "platform/base/timers.h"
#include "platform/net/curl_http_client.h"
#include "support/registry_process.h"
#include "support/temp_dir.h"

namespace tarvenza::test {

class DownloadWorld {
public:
    static constexpr int APP_VERSION = 9;

    // The manifest at manifest_url; ca_file ("" for none) is the service's own authority;
    // unsized_max as RemoteSetup's, the game's when 0.
    DownloadWorld(std::string manifest_url, const std::string& ca_file,
                  std::int64_t unsized_max = 0);
    DownloadWorld(const DownloadWorld&) = delete;
    DownloadWorld& operator=(const DownloadWorld&) = delete;

    // Makes Content, Game and the remote registry again over the same folders, as a new
    // process would.
    RemoteContent& restart();
    RemoteContent& remote() { return process_->remote(); }
    Content& content() { return process_->content(); }

    // Fetches and applies the manifest, then waits for the downloads it started.
    void fetch_manifest();
    // Asks for the pack as the player's button does; its pack_done outcome, or nothing when
    // the attempt reported none (the registry would not start it).
    std::optional<bool> download(const std::string& pack_id);
    // Lets seconds of real time pass for the retry timers, then waits for what they started.
    void wait(double seconds);
    // Polls until no request runs.
    void settle();

    std::filesystem::path packs_dir() const { return data_.path() / "packs"; }
    // Every file below the data directory, relative to it, sorted; packs/ ones apart.
    std::vector<std::string> files_outside_packs() const;
    std::vector<std::string> files_in_packs() const;
    // Installed with that digest, its file on disk with those bytes and its map scanned.
    bool installed_verified(const std::string& pack_id, const std::string& bytes) const;

    std::vector<std::pair<std::string, bool>> done;  // pack_done, in order

private:
    TempDir app_;
    TempDir data_;
    RemoteSetup setup_;
    CurlHttpClient http_;
    Timers timers_;
    std::optional<RegistryProcess> process_;
    Connection done_link_;
};

}  // namespace tarvenza::test
