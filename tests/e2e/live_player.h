#pragma once
// One player's device against the live service: a data folder of its own, a Game that plays
// as the game does (saving its files, speaking to the service), a real HTTP client that
// trusts the service's own authority, and the online services wired to them as the
// application wires them. The system browser is a list of the addresses it was asked to open.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/game.h"
#include "online/online_services.h"
#include "platform/net/curl_http_client.h"
#include "support/temp_dir.h"

namespace tarvenza::test {

struct LivePlayerSetup {
    std::string service_url;
    std::filesystem::path authority;  // the certificate authority the client trusts
    std::string system_locale;        // such as "fr_FR": the first launch's country
    std::function<std::int64_t()> clock;
};

class LivePlayer {
public:
    // The content must outlive the player.
    LivePlayer(const Content& content, LivePlayerSetup setup);
    LivePlayer(const LivePlayer&) = delete;
    LivePlayer& operator=(const LivePlayer&) = delete;

    Game& game() { return game_; }
    CurlHttpClient& http() { return http_; }
    OnlineServices& online() { return online_; }
    AccountSession& account() { return online_.account(); }
    Scores& scores() { return online_.scores(); }
    ShopSync& shop() { return online_.shop(); }

    std::string setting(std::string_view key) const { return game_.setting(key, ""); }
    // The addresses the game opened in the browser, oldest first.
    const std::vector<std::string>& opened() const { return opened_; }
    // The ads switches the shop configuration handed the ad scheduler, oldest first.
    const std::vector<bool>& ads_switches() const { return ads_switches_; }
    const std::filesystem::path& data_dir() const { return data_.path(); }

private:
    static GameSetup game_setup(const TempDir& data, const LivePlayerSetup& setup);

    TempDir data_;
    CurlHttpClient http_;
    Game game_;
    OnlineServices online_;
    std::vector<std::string> opened_;
    std::vector<bool> ads_switches_;
};

}  // namespace tarvenza::test
