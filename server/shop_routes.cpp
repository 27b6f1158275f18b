/*
 * Answers with the shop's switches, and reads or extends the items of the player a session token
 * belongs to. The GET takes the token from the query and the POST from the body; both finish in
 * reply_items, which reads the list from the store.
 */
#include "server/shop_routes.h"

#include "server/input_rules.h"
#include "server/replies.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

void shop_config(const ServiceContext& ctx, const Request&, Response& res) {
    const ShopSwitches shop = ctx.config().shop;
    reply_json(res, 200, {{"payments", shop.payments}, {"google", shop.google}, {"ads", shop.ads}});
}

void reply_items(const ServiceContext& ctx, const std::string& player, Response& res) {
    const auto items = ctx.store().items(player);
    if (!items) return reply_error(res, 500, "server");
    reply_json(res, 200, {{"items", *items}});
}

void get_items(const ServiceContext& ctx, const Request& req, Response& res) {
    // A query without a token gives an empty one, which session_player refuses; on nothing the 401
    // has already been written to res.
    const auto player = ctx.session_player(req.get_param_value("token"), res);
    if (player) reply_items(ctx, *player, res);
}

// The game sends its whole owned list; items only ever add, so one bought on the web and not
// yet on the device survives the upload.
void post_items(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const auto items = item_list(body->value("items", nlohmann::json()));
    if (!items) return reply_error(res, 400, "items");
    if (!ctx.store().add_items(*player, *items)) return reply_error(res, 500, "server");
    // The reply is the stored list, not the posted one: a device that posts one item while the
    // store holds another gets both back.
    reply_items(ctx, *player, res);
}

}  // namespace

void add_shop_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Get("/api/v1/shop/config", ctx.handler(shop_config));
    http.Get("/api/v1/account/items", ctx.handler(get_items));
    http.Post("/api/v1/account/items", ctx.handler(post_items));
}

}  // namespace tarvenza::server
