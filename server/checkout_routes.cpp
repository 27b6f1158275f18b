/*
 * Sells an item through two kinds of ticket kept in the store. checkout stores an order under a
 * token's digest and returns the page's address; pay_page reads that order without using it up and
 * stores a form ticket pointing to it; pay takes the form ticket, then the order, and adds the
 * items to the account. The raw tokens travel in the address and the form, while tickets are
 * looked up by digest and purpose.
 */
#include "server/checkout_routes.h"

#include <string>

#include "server/input_rules.h"
#include "server/replies.h"
#include "server/secrets.h"
#include "server/web_page.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

// The purposes keep the two kinds of ticket apart, so an order token posted as a form finds
// nothing.
constexpr std::string_view ORDER_PURPOSE = "order";
constexpr std::string_view FORM_PURPOSE = "pay-form";
constexpr std::int64_t ORDER_LIFETIME = 3600;
// A form can outlast its order: one shown 50 minutes into the order's hour runs to minute 80, but
// paying after minute 60 finds no order and answers 410.
constexpr std::int64_t FORM_LIFETIME = 1800;
constexpr std::size_t ORDER_TOKEN_BYTES = 32;
constexpr std::size_t FORM_TOKEN_BYTES = 32;
constexpr std::string_view PAY_PATH = "/api/v1/shop/pay";
constexpr std::string_view TITLE = "Tarvenza checkout";

void reply_notice(Response& res, int status, std::string_view text) {
    reply_page(res, status, TITLE, "<p>" + html_escaped(text) + "</p>");
}

// Who buys what: an order's payload.
struct Order {
    std::string player;
    std::string sku;
};

// Gives nothing both for a missing ticket and for a payload that is not a JSON object, so callers
// have one case to handle. Parsing is told not to throw.
std::optional<Order> read_order(const std::optional<std::string>& payload) {
    if (!payload) return std::nullopt;
    const Json json = Json::parse(*payload, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return Order{json.value("player", ""), json.value("sku", "")};
}

// The order's page is reached through a token of its own; the game opens it at the address
// players reach the service at.
void checkout(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const ServiceConfig config = ctx.config();
    // Asked before the session is looked up, so a service without payments answers 403 to
    // everyone.
    if (!config.shop.payments) return reply_error(res, 403, "disabled");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const auto sku = body->find("sku");
    // The order of the tests matters: find's result may be read only when it is not the end, and
    // get needs a string.
    if (sku == body->end() || !sku->is_string() || !valid_id_text(sku->get<std::string>()))
        return reply_error(res, 400, "sku");
    const std::string order = random_hex(ORDER_TOKEN_BYTES);
    const Json payload = {{"player", *player}, {"sku", *sku}};
    if (!ctx.store().put_ticket({token_digest(order), std::string(ORDER_PURPOSE), payload.dump(),
                                 ctx.now() + ORDER_LIFETIME},
                                ctx.now()))
        return reply_error(res, 500, "server");
    reply_json(res, 200, {{"url", config.public_url + std::string(PAY_PATH) + "?order=" + order}});
}

// Each showing of the page gets its own one-time form token, held with the order it pays:
// only this page can post the purchase, and only once.
void pay_page(const ServiceContext& ctx, const Request& req, Response& res) {
    const std::string order_token = req.get_param_value("order");
    // ticket leaves the order in place, unlike take_ticket, so the page can be reloaded until the
    // order is paid or expires.
    const auto order =
        read_order(ctx.store().ticket(token_digest(order_token), ORDER_PURPOSE, ctx.now()));
    if (!order) return reply_notice(res, 404, "This checkout has expired. Buy again in the game.");
    const auto account = ctx.store().account_by_id(order->player);
    if (!account)
        return reply_notice(res, 404, "This checkout has expired. Buy again in the game.");
    const std::string form = random_hex(FORM_TOKEN_BYTES);
    // The form ticket's payload is the order token itself, which is how pay gets back to the
    // order.
    if (!ctx.store().put_ticket(
            {token_digest(form), std::string(FORM_PURPOSE), order_token, ctx.now() + FORM_LIFETIME},
            ctx.now()))
        return reply_notice(res, 500, "The service could not show this checkout.");
    reply_page(res, 200, TITLE,
               "<p>Buy <strong id=\"sku\">" + html_escaped(order->sku) + "</strong> for " +
                   html_escaped(account->name) + "?</p>" + post_form(PAY_PATH, form, "", "Pay"));
}

// With the page open in two tabs, each has a valid form. The first post takes the order; the
// second still takes its own form ticket but finds no order and gets 410, so the items are added
// once.
void pay(const ServiceContext& ctx, const Request& req, Response& res) {
    Store& store = ctx.store();
    const auto order_token =
        store.take_ticket(token_digest(req.get_param_value("form")), FORM_PURPOSE, ctx.now());
    if (!order_token)
        return reply_notice(res, 403, "This page has expired. Open the checkout again.");
    const auto order =
        read_order(store.take_ticket(token_digest(*order_token), ORDER_PURPOSE, ctx.now()));
    if (!order) return reply_notice(res, 410, "This order is already paid or has expired.");
    // An order holds only the sku; the items it stands for are looked up in the config at the time
    // of payment.
    if (!store.add_items(order->player, ctx.config().items_of(order->sku)))
        return reply_notice(res, 500, "The service could not complete the purchase.");
    reply_page(res, 200, TITLE,
               "<p id=\"done\">Bought " + html_escaped(order->sku) +
                   ". It is waiting for you in Tarvenza.</p>");
}

}  // namespace

// The page and its form's post share one path, told apart by the method.
void add_checkout_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Post("/api/v1/shop/checkout", ctx.handler(checkout));
    http.Get(std::string(PAY_PATH), ctx.handler(pay_page));
    http.Post(std::string(PAY_PATH), ctx.handler(pay));
}

}  // namespace tarvenza::server
