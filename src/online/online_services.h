#pragma once
// The game's client of its web service, made once by the application beside Game: the
// request road, the account session, the scores and boards, and the shop. It starts the
// calls of a fresh launch and answers the game's return to the front.
#include <cstdint>
#include <functional>
#include <string_view>

#include "online/account_session.h"
#include "online/scores.h"
#include "online/service_api.h"
#include "online/shop_sync.h"

namespace tarvenza {

class Content;
class Game;
class HttpClient;

struct OnlineSetup {
    // Opens an address in the system browser; false when it could not.
    std::function<bool(std::string_view url)> open_url;
    // The service's ads switch, for the ad scheduler.
    std::function<void(bool allowed)> set_ads_remote;
    // A random 32-bit value from a secure source; unset: the system's random device.
    std::function<std::uint32_t()> secure_random;
};

class OnlineServices {
public:
    // All three must outlive the services.
    OnlineServices(HttpClient& http, Game& game, const Content& content, OnlineSetup setup);
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    // Once start-up has finished, in this order: the release check, the pack manifest (which
    // the content's remote half fetches: `check_manifest`), the shop switches and the owned
    // items. Nothing in the command-line test modes.
    void start(const std::function<void()>& check_manifest = {});
    // The game came back to the front: the items bought meanwhile, and a pending Google
    // sign-in's session.
    void on_focus_regained();

    ServiceApi& api() { return api_; }
    AccountSession& account() { return account_; }
    Scores& scores() { return scores_; }
    ShopSync& shop() { return shop_; }

private:
    Game& game_;
    ServiceApi api_;
    AccountSession account_;
    ShopSync shop_;
    Scores scores_;
};

}  // namespace tarvenza
