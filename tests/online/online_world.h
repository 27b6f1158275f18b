#pragma once
// The service client over a fake HTTP client: a started Game over a data folder of its own,
// with the small core pack of the core tests (two endless tracks, douro and campo, the finite
// hill; the stripes flame and plain), and the online services made as the game makes them.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/content.h"
#include "core/game.h"
#include "online/online_services.h"
#include "platform/io/vfs.h"
#include "support/fake_http_client.h"
#include "support/temp_dir.h"

namespace tarvenza::test {

inline const std::filesystem::path ONLINE_PACK =
    std::filesystem::path(TARVENZA_SOURCE_DIR) / "tests/core/fixtures/app";

class OnlineWorld : public ::testing::Test {
protected:
    OnlineWorld() {
        vfs_ = Vfs::open(ONLINE_PACK);
        content_ = std::make_unique<Content>(*vfs_, ContentSetup{});
        content_->start();
        make_game(false);
    }

    // A fresh Game, in the command-line test modes or as the game plays, with its services.
    void make_game(bool test_mode) {
        online_.reset();
        GameSetup setup;
        setup.data_dir = data.path();
        setup.test_mode = test_mode;
        setup.system_locale = "pt_PT";
        setup.clock = [] { return std::int64_t{1772927999}; };
        setup.random = [] { return std::uint32_t{0x12345678}; };
        game_ = std::make_unique<Game>(*content_, std::move(setup));
        game_->start();
        make_online();
    }

    void make_online() {
        online_ = std::make_unique<OnlineServices>(
            http, *game_, *content_,
            OnlineSetup{.open_url =
                            [this](std::string_view url) {
                                opened.emplace_back(url);
                                return browser_opens;
                            },
                        .set_ads_remote = [this](bool on) { ads_remote.push_back(on); },
                        .secure_random = [this] { return nonce_parts[next_part_++ % 2]; }});
    }
    void destroy_online() { online_.reset(); }

    Game& game() { return *game_; }
    const Content& content() const { return *content_; }
    OnlineServices& online() { return *online_; }
    AccountSession& account() { return online_->account(); }
    Scores& scores() { return online_->scores(); }
    ShopSync& shop() { return online_->shop(); }

    std::string setting(const char* key) { return game().setting(key, ""); }
    // A session with a password, as a sign-in leaves it.
    void sign_in(const char* token = "tok-secret-1") {
        game().settings()["token"] = token;
        game().settings()["has_password"] = true;
        game().settings()["email"] = "ana@example.org";
    }
    void use_service(const char* url) { game().settings()["service_url"] = url; }

    TempDir data;
    FakeHttpClient http;
    std::vector<std::string> opened;
    bool browser_opens = true;
    std::vector<bool> ads_remote;
    std::uint32_t nonce_parts[2] = {0x0badcafe, 0x00c0ffee};

private:
    std::size_t next_part_ = 0;
    std::optional<Vfs> vfs_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<OnlineServices> online_;
};

}  // namespace tarvenza::test
