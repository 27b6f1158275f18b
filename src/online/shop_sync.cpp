#include "online/shop_sync.h"

#include <cstdint>

#include "core/game.h"
#include "core/translations.h"
#include "online/account_session.h"

namespace tarvenza {

namespace {

constexpr int OK = 200;
constexpr std::string_view RELEASE_PATH = "/releases/version.json";
constexpr std::string_view DOWNLOAD_PATH = "/download";

}  // namespace

ShopSync::ShopSync(ServiceApi& api, Game& game, AccountSession& account, ShopSetup setup)
    : api_(api), game_(game), account_(account), setup_(std::move(setup)) {
    item_uploads_ = game_.items_to_upload.connect([this] { upload_items(); });
    livery_uploads_ = game_.liveries_to_upload.connect([this] { upload_liveries(); });
}

void ShopSync::fetch_shop_config(Ok done) {
    api_.get("/shop/config", ServiceApi::bound(lifetime_.ref(), [this, done = std::move(done)](
                                                                    int status, const Json& reply) {
                 if (status == OK) {
                     payments_enabled_ = jget<bool>(reply, "payments", false);
                     google_enabled_ = jget<bool>(reply, "google", false);
                     if (setup_.set_ads_remote)
                         setup_.set_ads_remote(jget<bool>(reply, "ads", true));
                 }
                 if (done) done(status == OK);
             }));
}

void ShopSync::refresh_entitlements(Ok done) {
    const std::string token = game_.setting("token", "");
    if (token.empty()) {
        if (done) done(false);
        return;
    }
    // The service reads this one token from the address; the log never shows a query.
    api_.get("/account/items?token=" + ServiceApi::url_encode(token),
             ServiceApi::bound(lifetime_.ref(),
                               [this, done = std::move(done)](int status, const Json& reply) {
                                   if (status == OK && account_.add_items(jarray(reply, "items"))) {
                                       game_.save_settings();
                                       game_.items_arrived.emit();
                                   }
                                   if (done) done(status == OK);
                               }));
}

void ShopSync::upload_items() {
    const std::string token = game_.setting("token", "");
    if (token.empty()) return;
    const Json items = game_.setting<Json>("owned_items", Json::array());
    api_.post("/account/items", {{"token", token}, {"items", items}}, {});
}

void ShopSync::upload_liveries() {
    if (!game_.is_registered()) return;
    account_.account_update({{"livery", game_.setting<Json>("livery", Json::object())}});
}

void ShopSync::buy_paid(std::string_view sku, WordDone done) {
    const auto answer = [&](std::string_view word) {
        if (done) done(word);
    };
    if (!payments_enabled_) return answer(PAY_DISABLED);
    if (!game_.is_registered()) return answer(PAY_NEED_ACCOUNT);
    const Json body = {{"token", game_.setting("token", "")}, {"sku", sku}};
    api_.post("/shop/checkout", body,
              ServiceApi::bound(lifetime_.ref(),
                                [this, done = std::move(done)](int status, const Json& reply) {
                                    const std::string url = jget(reply, "url", "");
                                    const bool opened = status == OK && ServiceApi::is_https(url) &&
                                                        setup_.open_url && setup_.open_url(url);
                                    if (done) done(opened ? PAY_OPENED : PAY_ERROR);
                                }));
}

ServiceMessage ShopSync::purchase_message(std::string_view word) {
    if (word == PAY_OPENED) return ServiceMessage::success(tr_key("PAY_OPENED"));
    if (word == PAY_DISABLED) return ServiceMessage::error(tr_key("PAY_SOON"));
    if (word == PAY_NEED_ACCOUNT) return ServiceMessage::error(tr_key("PAY_NEED_ACCOUNT"));
    return ServiceMessage::error(tr_key("ERR_NETWORK"));
}

void ShopSync::check_update() {
    api_.send(
        {.method = HttpMethod::get,
         .path = std::string(RELEASE_PATH),
         .body = Json(),
         .timeout = RELEASE_TIMEOUT},
        ServiceApi::bound(lifetime_.ref(), [this](int status, const Json& reply) {
            if (status != OK || jget<std::int64_t>(reply, "version_code", 0) <= Game::VERSION_CODE)
                return;
            update_info_ = reply;
            game_.update_available.emit();
        }));
}

std::string ShopSync::update_address(bool phone) const {
    if (phone) {
        if (const std::string apk = jget(update_info_, "apk_url", ""); ServiceApi::is_https(apk))
            return apk;
    }
    if (const std::string page = jget(update_info_, "url", ""); ServiceApi::is_https(page))
        return page;
    return game_.site_url() + std::string(DOWNLOAD_PATH);
}

}  // namespace tarvenza
