/*
 * Builds the parts of the online client around one shared ServiceApi and passes two events on to
 * them. At launch it starts the shop's requests and the manifest check, except in test mode; on
 * the return to the front it notifies the shop, then the account.
 */
#include "online/online_services.h"

#include "core/game.h"

namespace tarvenza {

// Members are built in declaration order, account_ before shop_, so open_url is copied for the
// first and moved only into the second.
OnlineServices::OnlineServices(HttpClient& http, Game& game, const Content& content,
                               OnlineSetup setup)
    : game_(game),
      api_(http, game),
      account_(api_, game, content,
               {.open_url = setup.open_url,
                .secure_random = std::move(setup.secure_random),
                // The shop is made after the session but asked only later, on a press.
                .google_enabled = [this] { return shop_.google_enabled(); }}),
      shop_(api_, game, account_,
            {.open_url = std::move(setup.open_url),
             .set_ads_remote = std::move(setup.set_ads_remote)}),
      scores_(api_, game, content) {}

void OnlineServices::start(const std::function<void()>& check_manifest) {
    if (game_.test_mode()) return;
    shop_.check_update();
    if (check_manifest) check_manifest();
    shop_.fetch_shop_config();
    shop_.refresh_entitlements();
}

void OnlineServices::on_focus_regained() {
    shop_.on_focus_regained();
    account_.on_focus_regained();
}

}  // namespace tarvenza
