#pragma once
// The remote registry over a fresh game: an application folder with a small core pack, a
// per-user data directory, Content and Game on them, the scripted HTTP client and real-time
// timers the test advances by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packs/remote_content.h"
#include "platform/base/timers.h"
#include "support/fake_http_client.h"
#include "support/pack_offers.h"
#include "support/registry_process.h"
#include "support/temp_dir.h"

namespace tarvenza::test {

class RemoteWorld : public ::testing::Test {
protected:
    RemoteWorld();

    // Makes (or makes again, as a new process would) Content, Game and the remote registry.
    RemoteContent& restart();
    RemoteContent& remote() { return process_->remote(); }
    Content& content() { return process_->content(); }
    Game& game() { return process_->game(); }
    std::filesystem::path packs_dir() const { return data / "packs"; }
    // Offers the file at the entry's address on the fake server.
    void serve(const Json& entry, const std::string& bytes, FakeHttpClient::PackFile how = {});
    void wait(double seconds) { timers.update({seconds, seconds}); }
    // Every file below the data directory, relative to it, sorted.
    std::vector<std::string> data_files() const;
    bool installed(const std::string& pack_id) const {
        return process_->content().installed_pack(pack_id) != nullptr;
    }

    TempDir app;
    TempDir data;
    FakeHttpClient http;
    Timers timers;
    std::vector<std::pair<std::string, bool>> done;  // pack_done, in order
    int remote_changes = 0;

private:
    std::optional<RegistryProcess> process_;
    Connection done_link_;
    Connection changed_link_;
};

}  // namespace tarvenza::test
