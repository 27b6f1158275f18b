/*
 * Handles the account requests: sign-up, sign-in, password reset, profile update and deletion. A
 * handler counts the request against a rate limit or looks up the session, then checks the body,
 * and only after that touches the store; the first refusal ends it with a status and a short error
 * word. Password reset runs in two steps that share only a token: forgot stores its digest and
 * mails the token, and apply_reset takes the digest back out before setting a password. Both the
 * JSON route and the web page for a reset go through apply_reset.
 */
#include "server/account_routes.h"

#include <string>

#include "platform/io/atomic_file.h"
#include "platform/io/json_util.h"
#include "server/input_rules.h"
#include "server/replies.h"
#include "server/secrets.h"
#include "server/session_reply.h"
#include "server/web_page.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

// Random bytes in a reset token. Written as hexadecimal that makes 64 characters, which is also
// the longest token reset_page accepts.
constexpr std::size_t TOKEN_BYTES = 32;
constexpr std::size_t PLAYER_ID_BYTES = 4;  // 8 hexadecimal digits, as the game makes them
constexpr int FRESH_ID_TRIES = 8;
// Seconds a reset token lasts. The mail written by queue_reset_mail says "within an hour", so the
// two have to change together.
constexpr std::int64_t RESET_LIFETIME = 3600;

// A field that must be text when present: the text, "" when absent, nothing when it is
// another type.
std::optional<std::string> text_field(const Json& body, std::string_view key) {
    const auto it = body.find(key);
    // An absent field and one of another type must stay apart: callers treat "" as not given and
    // nullopt as an error.
    if (it == body.end()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// The sign-up request read and checked: the error word of the first bad field, else "".
struct Signup {
    // The account as create_account takes it. The password stays outside it until signup has
    // hashed it.
    NewAccount fresh;
    std::string password;
    // The player id the game sent, or "" when it sent none; signup then makes one.
    std::string device;
    std::string error;
};

// Reads all fields first and then walks the checks in a fixed order, so a body with several bad
// fields reports the earliest one: a bad email and a bad country together give "email". The
// password, device, items and bests are copied only when every check has passed.
Signup read_signup(const Json& body) {
    Signup s;
    Account& a = s.fresh.account;
    const auto name = text_field(body, "name");
    const auto email = text_field(body, "email");
    const auto password = text_field(body, "password");
    const auto country = text_field(body, "country");
    const auto locale = text_field(body, "locale");
    const auto device = text_field(body, "device");
    const auto items = item_list(jget(body, "items", Json::array()));
    const auto bests = best_list(jget(body, "bests", Json::object()));
    // Name and email are trimmed before they are checked, so the checked text is the text that
    // gets stored. The password is taken as typed, spaces included.
    if (name) a.name = trimmed(*name);
    if (email) a.email = trimmed(*email);
    if (!name || !valid_name(a.name)) {
        s.error = "name";
    } else if (!email || !valid_email(a.email)) {
        s.error = "email";
    } else if (!password || !valid_password(*password)) {
        // The terms count as refused when the field is absent, because the default is false.
        s.error = "password";
    } else if (jget(body, "accept_terms", false) != true) {
        s.error = "terms";
    } else if (!country || !valid_country(*country)) {
        // Locale and device may be left out, as their empty text passes. Country has no such
        // exception, so an absent one is put to valid_country as "".
        s.error = "country";
    } else if (!locale || (!locale->empty() && !valid_locale(*locale))) {
        s.error = "locale";
    } else if (!device || (!device->empty() && !valid_player_id(*device))) {
        s.error = "device";
    } else if (!items) {
        s.error = "items";
    } else if (!bests) {
        s.error = "bests";
    } else {
        a.country = *country;
        s.password = *password;
        s.device = *device;
        s.fresh.items = *items;
        s.fresh.bests = *bests;
    }
    return s;
}

// Creates the account and signs the player in with the same reply. The hash is made before the
// store is touched, so a failed hash leaves no account behind.
void signup(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "signup", ctx.options().limits.signup)) return;
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    Signup s = read_signup(*body);
    if (!s.error.empty()) return reply_error(res, 400, s.error);
    const auto hash = ctx.hasher().hash(s.password);
    if (!hash) return reply_error(res, 500, "server");
    // A reference into s.fresh, so the hash and each new player id set through it are what
    // create_account receives.
    Account& account = s.fresh.account;
    account.password_hash = *hash;
    s.fresh.now = ctx.now();
    // The game's own id is kept when no account has it yet, so its daily results stay its own.
    account.player_id = s.device.empty() ? random_hex(PLAYER_ID_BYTES) : s.device;
    Outcome outcome = ctx.store().create_account(s.fresh);
    // Only a taken id is worth another try, since a taken email or name would be refused again.
    // With FRESH_ID_TRIES at 8 the store is asked at most 9 times: once with the first id and 8
    // times with random ones.
    for (int i = 0; outcome == Outcome::IdTaken && i < FRESH_ID_TRIES; ++i) {
        account.player_id = random_hex(PLAYER_ID_BYTES);
        outcome = ctx.store().create_account(s.fresh);
    }
    switch (outcome) {
        case Outcome::Done:
            return reply_new_session(ctx, account, res);
        case Outcome::EmailTaken:
            return reply_error(res, 409, "email");
        case Outcome::NameTaken:
            return reply_error(res, 409, "name");
        // Reached with IdTaken only when the last random id was taken too. The player can't mend
        // that, so it is answered as a server error.
        case Outcome::IdTaken:
        case Outcome::Failed:
            return reply_error(res, 500, "server");
    }
}

void login(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "login", ctx.options().limits.login)) return;
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    // The account may be given as "login" or, when that is empty or blank, as "name".
    std::string typed = trimmed(jget(*body, "login", ""));
    if (typed.empty()) typed = trimmed(jget(*body, "name", ""));
    const std::string password = jget(*body, "password", "");
    // Length limits come before the lookup and the hashing, so an oversized text costs neither.
    // Sizes here are bytes, and four times PASSWORD_MAX leaves room for characters that take four
    // bytes in UTF-8.
    if (typed.empty() || password.empty() || typed.size() > EMAIL_MAX ||
        password.size() > PASSWORD_MAX * 4)
        return reply_error(res, 400, "login");
    const auto account = ctx.store().account_by_login(typed);
    if (!account) {
        // An unknown login also passes through the hasher and gets the same 401 "login" as a wrong
        // password, so the reply does not tell which of the two was wrong.
        ctx.hasher().verify_nothing(password);
        return reply_error(res, 401, "login");
    }
    if (!ctx.hasher().verify(account->password_hash, password))
        return reply_error(res, 401, "login");
    reply_new_session(ctx, *account, res);
}

// Mail is handed to the operator's outbox folder, one owner-only file per message, for
// whatever sends it on; the log never holds the link.
bool queue_reset_mail(const ServiceContext& ctx, const Account& account, const std::string& link) {
    // The time puts the files in order of sending, and the random part keeps two mails of the same
    // second from sharing a name.
    const std::string file = std::to_string(ctx.now()) + "-" + random_hex(4) + ".txt";
    const std::string mail =
        "To: " + account.email + "\nSubject: Tarvenza password reset\n\nHello " + account.name +
        ",\n\nOpen this link within an hour to choose a new password:\n" + link + "\n";
    // The outbox lies inside the data folder. On failure nothing is logged and forgot answers with
    // a server error.
    if (!write_file_atomic(ctx.options().data_dir / "outbox" / file, mail, OWNER_ONLY))
        return false;
    ctx.log("SERVER reset mail queued as outbox/" + file);
    return true;
}

// Starts a reset. Without mail the request ends in 503 before the account is looked up, so that
// answer is the same for every address.
void forgot(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "forgot", ctx.options().limits.forgot)) return;
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const std::string email = trimmed(jget(*body, "email", ""));
    if (!valid_email(email)) return reply_error(res, 400, "email");
    const ServiceConfig config = ctx.config();
    if (!config.mail) return reply_error(res, 503, "mail");
    // The same answer whether or not the address has an account: nobody learns which do.
    const auto account = ctx.store().account_by_login(email);
    // An account without an email has nowhere to send the link, and is answered like an unknown
    // address.
    if (account && !account->email.empty()) {
        const std::string token = random_hex(TOKEN_BYTES);
        // The store gets only the token's digest, while the token itself goes into the link. The
        // digest is stored before the mail is queued, so a link that reaches the player already
        // has its entry.
        if (!ctx.store().add_reset(token_digest(token), account->player_id,
                                   ctx.now() + RESET_LIFETIME) ||
            !queue_reset_mail(ctx, *account, config.public_url + "/reset?token=" + token))
            return reply_error(res, 500, "server");
    }
    reply_json(res, 200, Json::object());
}

// How a reset ended. The reset handler turns it into error words for the game, and reset_from_page
// into pages for the browser.
enum class ResetOutcome { Done, BadPassword, BadToken, Failed };

// A reset token is spent only by a password that passes, so a typo can be mended.
ResetOutcome apply_reset(const ServiceContext& ctx, const std::string& token,
                         const std::string& password) {
    if (!valid_password(password)) return ResetOutcome::BadPassword;
    // Taking the token and finding its player are one store call, and the current time goes along
    // so that an expired token yields no player.
    const auto player = ctx.store().take_reset(token_digest(token), ctx.now());
    if (!player) return ResetOutcome::BadToken;
    const auto hash = ctx.hasher().hash(password);
    if (!hash || !ctx.store().set_password(*player, *hash)) return ResetOutcome::Failed;
    return ResetOutcome::Done;
}

void reset(const ServiceContext& ctx, const Request& req, Response& res) {
    // Counted under the same name and allowance as forgot, as is the page's post.
    if (ctx.over_limit(req, res, "forgot", ctx.options().limits.forgot)) return;
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    switch (apply_reset(ctx, jget(*body, "token", ""), jget(*body, "password", ""))) {
        case ResetOutcome::Done:
            return reply_json(res, 200, Json::object());
        case ResetOutcome::BadPassword:
            return reply_error(res, 400, "password");
        case ResetOutcome::BadToken:
            return reply_error(res, 400, "token");
        case ResetOutcome::Failed:
            return reply_error(res, 500, "server");
    }
}

// The mailed link's page: a new password, posted back with the link's token.
constexpr std::string_view RESET_PAGE = "/reset";
constexpr std::string_view RESET_TITLE = "Tarvenza password";

// Builds the form for both the first showing and a retry. The token travels inside the form, so
// the post needs nothing from the address, and a note appears above the field only when there is
// one.
void reply_reset_form(Response& res, int status, const std::string& token, std::string_view note) {
    const std::string field =
        "<p><label>New password (at least " + std::to_string(PASSWORD_MIN) +
        " characters) <input type=\"password\" id=\"password\" name=\"password\" minlength=\"" +
        std::to_string(PASSWORD_MIN) + "\" maxlength=\"" + std::to_string(PASSWORD_MAX) +
        "\" required autocomplete=\"new-password\"></label></p>";
    const std::string shown_note =
        note.empty() ? "" : "<p id=\"note\">" + html_escaped(note) + "</p>";
    reply_page(res, status, RESET_TITLE,
               shown_note + post_form(RESET_PAGE, token, field, "Set password"));
}

// A page with one line of text and no form, for the ends of a reset where there is nothing left to
// fill in. The id is put into the markup unescaped, so pass only fixed words; the text is escaped.
void reply_reset_notice(Response& res, int status, std::string_view id, std::string_view text) {
    reply_page(res, status, RESET_TITLE,
               "<p id=\"" + std::string(id) + "\">" + html_escaped(text) + "</p>");
}

// Shows the form without asking the store about the token, so opening the link neither spends it
// nor proves it good. Only a missing or overlong token is refused here; a used or expired one is
// found out when the form is posted.
void reset_page(const ServiceContext&, const Request& req, Response& res) {
    const std::string token = req.get_param_value("token");
    if (token.empty() || token.size() > TOKEN_BYTES * 2)
        return reply_reset_notice(res, 404, "expired",
                                  "This link is not valid. Ask the game for a new one.");
    reply_reset_form(res, 200, token, "");
}

void reset_from_page(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "forgot", ctx.options().limits.forgot)) return;
    // The token comes back under the field name "form", not "token" as in the link.
    const std::string token = req.get_param_value("form");
    switch (apply_reset(ctx, token, req.get_param_value("password"))) {
        case ResetOutcome::Done:
            return reply_reset_notice(res, 200, "done",
                                      "Your password is changed. Sign in with it in Tarvenza.");
        case ResetOutcome::BadPassword:
            // The token is still unspent here, since apply_reset checks the password first, so the
            // same form can be shown again with it.
            return reply_reset_form(res, 400, token,
                                    "That password is too short or too long. Try another.");
        case ResetOutcome::BadToken:
            return reply_reset_notice(
                res, 410, "expired",
                "This link is used up or has expired. Ask the game for a new one.");
        case ResetOutcome::Failed:
            return reply_reset_notice(
                res, 500, "failed", "The service could not change the password. Try again later.");
    }
}

// Changes only the fields that are given and answers with the profile as stored.
void update(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    // Every field is checked before any is stored, so a bad one changes nothing.
    const auto name = text_field(*body, "name");
    const auto country = text_field(*body, "country");
    const std::string new_name = name ? trimmed(*name) : "";
    const bool livery_given = body->contains("livery");
    // A null name means the field was not text. An absent one reads as "" and skips valid_name,
    // while a given one has to pass it even when blank.
    if (!name || (body->contains("name") && !valid_name(new_name)))
        return reply_error(res, 400, "name");
    if (!country || (body->contains("country") && !valid_country(*country)))
        return reply_error(res, 400, "country");
    // The check for presence has to come first: the body is const, and indexing a const Json with
    // a missing key is undefined.
    if (livery_given && !valid_livery((*body)["livery"])) return reply_error(res, 400, "livery");

    Store& store = ctx.store();
    // The name goes first because it is the one field another account can hold, so a 409 comes
    // before the country or livery is stored.
    if (!new_name.empty()) {
        const Outcome renamed = store.rename(*player, new_name);
        if (renamed == Outcome::NameTaken) return reply_error(res, 409, "name");
        if (renamed != Outcome::Done) return reply_error(res, 500, "server");
    }
    if ((!country->empty() && !store.set_country(*player, *country)) ||
        (livery_given && !store.set_livery(*player, (*body)["livery"])))
        return reply_error(res, 500, "server");
    // Read again after the writes so the reply shows what the store holds. The account may have
    // been deleted since the session was looked up, which is answered like a bad session.
    const auto account = store.account_by_id(*player);
    if (!account) return reply_error(res, 401, "token");
    reply_json(res, 200,
               {{"name", account->name},
                {"country", account->country},
                {"has_password", !account->password_hash.empty()}});
}

// Deletes the account the session belongs to; no player id is read from the body, so a session can
// delete only its own account.
void close_account(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    if (!ctx.store().delete_account(*player)) return reply_error(res, 500, "server");
    reply_json(res, 200, Json::object());
}

}  // namespace

// The link built in forgot spells out "/reset" by itself, so moving RESET_PAGE means changing it
// there too.
void add_account_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Post("/api/v1/account/signup", ctx.handler(signup));
    http.Post("/api/v1/account/login", ctx.handler(login));
    http.Post("/api/v1/account/forgot", ctx.handler(forgot));
    http.Post("/api/v1/account/reset", ctx.handler(reset));
    http.Get(std::string(RESET_PAGE), ctx.handler(reset_page));
    http.Post(std::string(RESET_PAGE), ctx.handler(reset_from_page));
    http.Post("/api/v1/account/update", ctx.handler(update));
    http.Post("/api/v1/account/delete", ctx.handler(close_account));
}

}  // namespace tarvenza::server
