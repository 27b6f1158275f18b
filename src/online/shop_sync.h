#pragma once
// Keeps the device in step with the service's shop: the remote switches (paid checkout,
// Google sign-in, ads), the owned items in both directions, the liveries of a registered
// player, the web checkout of paid items, and the check for a newer release.
//
// Items only ever add up: the service's list adds what was bought elsewhere, and every coin
// purchase sends the whole list up, so an item missing on either side is never lost.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "online/service_api.h"
#include "online/service_message.h"
#include "platform/base/lifetime.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class AccountSession;
class Game;

struct ShopSetup {
    // Opens an address in the system browser; false when it could not.
    std::function<bool(std::string_view url)> open_url;
    // The service's ads switch, for the ad scheduler.
    std::function<void(bool allowed)> set_ads_remote;
};

class ShopSync {
public:
    using Ok = std::function<void(bool ok)>;
    using WordDone = std::function<void(std::string_view word)>;

    static constexpr std::chrono::milliseconds RELEASE_TIMEOUT{6'000};
    // The answers of buy_paid.
    static constexpr std::string_view PAY_DISABLED = "disabled";
    static constexpr std::string_view PAY_NEED_ACCOUNT = "need_account";
    static constexpr std::string_view PAY_OPENED = "opened";
    static constexpr std::string_view PAY_ERROR = "error";

    // All three must outlive the shop. Sends the owned items and liveries up whenever Game
    // asks for it.
    ShopSync(ServiceApi& api, Game& game, AccountSession& account, ShopSetup setup);

    // `done` gets whether the configuration arrived. Until one does, checkout and Google
    // sign-in are off and ads keep their default (allowed).
    void fetch_shop_config(Ok done = {});
    bool payments_enabled() const { return payments_enabled_; }
    bool google_enabled() const { return google_enabled_; }

    // Adds the items the service holds; `done` gets whether it answered. Without a token
    // nothing is asked and `done` gets false at once.
    void refresh_entitlements(Ok done = {});
    // The whole owned list, when a token exists; the reply is not read.
    void upload_items();
    // Every livery of the profile, for a registered player.
    void upload_liveries();

    // Asks the service for a checkout page and opens it: `done` gets one of the PAY_ words.
    void buy_paid(std::string_view sku, WordDone done);
    static ServiceMessage purchase_message(std::string_view word);

    // Emits Game's `update_available` when the service names a newer release.
    void check_update();
    // The newer release's ReleaseInfo; {} until one is found.
    const Json& update_info() const { return update_info_; }
    // What the update banner opens: on a phone the package (`apk_url`), else the release's
    // page (`url`), else the maker's download page; only https addresses are taken.
    std::string update_address(bool phone) const;

    // The player came back from the browser, where a purchase may have finished.
    void on_focus_regained() { refresh_entitlements(); }

private:
    ServiceApi& api_;
    Game& game_;
    AccountSession& account_;
    ShopSetup setup_;
    bool payments_enabled_ = false;
    bool google_enabled_ = false;
    Json update_info_ = Json::object();
    Connection item_uploads_;
    Connection livery_uploads_;
    Lifetime lifetime_;
};

}  // namespace tarvenza
