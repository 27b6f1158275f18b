/*
 * Carries a browser sign-in from the game's link to a session, in three requests tied together by
 * tickets in the store. First start checks the link and files its values under the digest of a
 * fresh form token; confirm takes that ticket, finds or makes the account and files the player id
 * under the digest of the game's nonce; session takes this second ticket and opens the session.
 * The handlers keep nothing themselves, so a step works only while the ticket of the step before
 * it is still there. Browser steps answer with pages, the poll with JSON.
 */
#include "server/google_routes.h"

#include <string>

#include "server/input_rules.h"
#include "server/replies.h"
#include "server/secrets.h"
#include "server/session_reply.h"
#include "server/web_page.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

// A purpose is given both when a ticket is put and when it is taken, so the two calls must use the
// same constant.
constexpr std::string_view FORM_PURPOSE = "google-form";
constexpr std::string_view BOUND_PURPOSE = "google-session";
// Added to ctx.now(), so it is in that clock's unit. The form gets three times the binding's 600,
// as a person has to fill it in.
constexpr std::int64_t FORM_LIFETIME = 1800;
// The game polls when it regains focus; a binding it never collects goes stale.
constexpr std::int64_t BOUND_LIFETIME = 600;
constexpr std::size_t FORM_TOKEN_BYTES = 32;
// Four bytes make eight hexadecimal digits, the shortest id valid_player_id accepts.
constexpr std::size_t PLAYER_ID_BYTES = 4;
// "Driver " takes 7 characters and three bytes add 6 digits: 13 in all, within the 16 a name may
// have.
constexpr std::size_t NAME_SUFFIX_BYTES = 3;
constexpr int FRESH_ACCOUNT_TRIES = 8;
constexpr std::string_view TITLE = "Sign in with Google";

// The text is escaped, so callers pass plain words; markup in it would show literally.
void reply_notice(Response& res, int status, std::string_view text) {
    reply_page(res, status, TITLE, "<p>" + html_escaped(text) + "</p>");
}

// What the start page carries over to the confirmation, held with the form's token.
struct Pending {
    // Becomes the key of the second ticket, by which the game's poll finds the account.
    std::string nonce;
    // May be empty. Otherwise it is the player id a new account takes over.
    std::string device;
    std::string country;
};

// Opens the sign-in page for the link the game made. The account is chosen later, so nothing but a
// ticket is written here.
void start(const ServiceContext& ctx, const Request& req, Response& res) {
    if (!ctx.config().shop.google) return reply_notice(res, 403, "Google sign-in is off.");
    const Pending pending{req.get_param_value("nonce"), req.get_param_value("device"),
                          req.get_param_value("country")};
    // The values are checked before they are stored, since confirm reads them back from the ticket
    // without checking them again. An empty device is allowed; nonce and country are required.
    if (req.get_param_value("app") != "tarvenza" || !valid_nonce(pending.nonce) ||
        (!pending.device.empty() && !valid_player_id(pending.device)) ||
        !valid_country(pending.country))
        return reply_notice(res, 400, "This sign-in link is not one the game made.");
    // The token itself goes into the page, while the store receives its digest.
    const std::string form = random_hex(FORM_TOKEN_BYTES);
    const Json payload = {
        {"nonce", pending.nonce}, {"device", pending.device}, {"country", pending.country}};
    // Stored before the page is sent: a form whose token the store lacks could not be confirmed.
    if (!ctx.store().put_ticket({token_digest(form), std::string(FORM_PURPOSE), payload.dump(),
                                 ctx.now() + FORM_LIFETIME},
                                ctx.now()))
        return reply_notice(res, 500, "The service could not start the sign-in.");
    reply_page(res, 200, TITLE,
               "<p>Choose the Google account to play Tarvenza with.</p>" +
                   post_form("/api/v1/auth/google/confirm", form,
                             "<label for=\"email\">E-mail</label>"
                             "<input type=\"email\" id=\"email\" name=\"email\" required "
                             "maxlength=\"64\" autocomplete=\"email\">",
                             "Continue"));
}

// The account of a Google address: the one holding it, or a new one without a password.
std::optional<Account> google_account(const ServiceContext& ctx, const std::string& email,
                                      const Pending& pending) {
    Store& store = ctx.store();
    // An existing account is returned unchanged; the device and country from the link count only
    // for a new one.
    if (auto found = store.account_by_login(email)) return found;
    NewAccount fresh;
    fresh.account.player_id = pending.device.empty() ? random_hex(PLAYER_ID_BYTES) : pending.device;
    fresh.account.email = email;
    fresh.account.country = pending.country;
    fresh.now = ctx.now();
    // Each round draws a new name, but the id is replaced only after a clash, so a name clash does
    // not cost the player the device's id.
    for (int i = 0; i < FRESH_ACCOUNT_TRIES; ++i) {
        fresh.account.name = "Driver " + random_hex(NAME_SUFFIX_BYTES);
        switch (store.create_account(fresh)) {
            case Outcome::Done:
                return fresh.account;
            case Outcome::EmailTaken:  // made meanwhile by another request
                return store.account_by_login(email);
            case Outcome::IdTaken:
                // The device's id may already belong to another account; the new one then gets a
                // random id.
                fresh.account.player_id = random_hex(PLAYER_ID_BYTES);
                break;
            case Outcome::NameTaken:
                break;
            case Outcome::Failed:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<Pending> read_pending(const std::string& payload) {
    // With exceptions switched off, malformed JSON yields a discarded value, which is not an
    // object and so ends in nothing.
    const Json json = Json::parse(payload, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return Pending{json.value("nonce", ""), json.value("device", ""), json.value("country", "")};
}

// Binds the chosen account to the game's nonce. The address is checked before the ticket is taken,
// so a mistyped one leaves the form usable; sending the same page again after success finds no
// ticket and gets 403.
void confirm(const ServiceContext& ctx, const Request& req, Response& res) {
    // It may make an account, so it shares sign-up's allowance.
    if (ctx.over_limit(req, res, "signup", ctx.options().limits.signup)) return;
    const std::string email = trimmed(req.get_param_value("email"));
    if (!valid_email(email)) return reply_notice(res, 400, "That is not an e-mail address.");
    const auto payload =
        ctx.store().take_ticket(token_digest(req.get_param_value("form")), FORM_PURPOSE, ctx.now());
    if (!payload)
        return reply_notice(res, 403,
                            "This page has expired. Start the sign-in again in the game.");
    const auto pending = read_pending(*payload);
    if (!pending) return reply_notice(res, 500, "The service could not sign you in.");
    const auto account = google_account(ctx, email, *pending);
    if (!account) return reply_notice(res, 500, "The service could not sign you in.");
    // A refused ticket is reported as a nonce already in use. The account found or made above
    // remains, and a new sign-in with the same address finds it.
    if (!ctx.store().put_ticket({token_digest(pending->nonce), std::string(BOUND_PURPOSE),
                                 account->player_id, ctx.now() + BOUND_LIFETIME},
                                ctx.now()))
        return reply_notice(res, 409, "This sign-in was already used. Start again in the game.");
    reply_page(res, 200, TITLE,
               "<p id=\"done\">Signed in as " + html_escaped(account->name) +
                   ". You can go back to Tarvenza now.</p>");
}

// Answers once: the session goes to the first poll after the binding, and the nonce is spent.
void session(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto player = ctx.store().take_ticket(token_digest(req.get_param_value("nonce")),
                                                BOUND_PURPOSE, ctx.now());
    // An unknown, expired or not yet confirmed nonce all look the same to the game, which can
    // simply poll again.
    if (!player) return reply_error(res, 404, "pending");
    // The ticket holds just the player id, so the account is read as it stands now, not as it was
    // at confirmation.
    const auto account = ctx.store().account_by_id(*player);
    if (!account) return reply_error(res, 404, "pending");
    reply_new_session(ctx, *account, res);
}

}  // namespace

// The confirm path must match the one that start writes into its form.
void add_google_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Get("/api/v1/auth/google/start", ctx.handler(start));
    http.Post("/api/v1/auth/google/confirm", ctx.handler(confirm));
    http.Get("/api/v1/auth/google/session", ctx.handler(session));
}

}  // namespace tarvenza::server
