/*
 * Sends the account requests (sign-up, sign-in, password reset, update, deletion, Google sign-in)
 * and folds their answers into the settings and career held by Game. Sign-up, sign-in and the
 * Google poll all end in apply_session, which checks the token before it writes, merges, saves
 * both stores and then emits account_changed. Callers hear of a result only after the profile has
 * been changed, with a message picked from the status and the reply. Google sign-in runs in two
 * steps joined by nonce_: google_start sets it once the browser has opened, and a poll on the
 * return to the game trades it for a session.
 */
#include "online/account_session.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <utility>

#include "core/game.h"
#include "core/translations.h"
#include "online/service_fields.h"

namespace tarvenza {

namespace {

constexpr int OK = 200;

// The words a sign-up refused with 400 may carry, and the text for each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> SIGNUP_ERROR_KEYS = {{
    {"name", "ERR_NICK"},
    {"nick", "ERR_NICK"},
    {"bad_name", "ERR_NICK"},
    {"email", "ERR_EMAIL"},
    {"bad_email", "ERR_EMAIL"},
    {"email_invalid", "ERR_EMAIL"},
    {"password", "ERR_PASSWORD"},
    {"weak_password", "ERR_PASSWORD"},
    {"password_short", "ERR_PASSWORD"},
    {"terms", "ERR_ACCEPT"},
    {"accept_terms", "ERR_ACCEPT"},
}};

// "ERR_GENERIC" with what went wrong after it, a status or the service's word; a word only
// when it is short plain text, since it comes from outside and lands on the screen.
ServiceMessage generic(std::string_view what) {
    ServiceMessage m = ServiceMessage::error(tr_key("ERR_GENERIC"));
    if (!what.empty() && ServiceFields::is_key(what)) m.detail = " (" + std::string(what) + ")";
    return m;
}

// Uses the same token test as apply_session, so a success message is shown only for a reply that
// apply_session accepts. A missing token reads as a null Json, which the test has to turn down
// like any malformed one.
bool has_session(int status, const Json& reply) {
    return status == OK && ServiceFields::token(jget<Json>(reply, "token", Json())).has_value();
}

}  // namespace

AccountSession::AccountSession(ServiceApi& api, Game& game, const Content& content,
                               AccountSetup setup)
    : api_(api), game_(game), content_(content), setup_(std::move(setup)) {}

std::string AccountSession::setting(std::string_view key) const { return game_.setting(key, ""); }

// ---- Operations -------------------------------------------------------------------------

void AccountSession::account_signup(std::string_view name, std::string_view email,
                                    std::string_view password, std::string_view country,
                                    Done done) {
    // The device's own id, items and best distances go along with the form, so the service starts
    // the account from what the player already has as a guest.
    const Json body = {{"name", name},
                       {"email", email},
                       {"password", password},
                       {"country", country},
                       {"device", setting("player_id")},
                       {"accept_terms", true},
                       {"locale", game_.locale()},
                       {"items", game_.setting<Json>("owned_items", Json::array())},
                       {"bests", local_bests()}};
    api_.post("/account/signup", body, session_reply(std::move(done), &signup_message));
}

void AccountSession::account_signin(std::string_view login, std::string_view password, Done done) {
    // The typed text goes out under both keys because it may be an e-mail or a nickname, and
    // nothing here tells the two apart.
    const Json body = {{"login", login}, {"name", login}, {"password", password}};
    api_.post("/account/login", body, session_reply(std::move(done), &signin_message));
}

ServiceApi::Done AccountSession::session_reply(Done done, MessageOf message) {
    // The callback captures this and runs when the reply arrives, so it is tied to lifetime_. The
    // message function is a plain pointer, which lets sign-up and sign-in share this path and
    // differ only in their texts.
    return ServiceApi::bound(
        lifetime_.ref(), [this, done = std::move(done), message](int status, const Json& reply) {
            // Applied before done runs, so the caller already sees the merged profile. A 200
            // without a usable token changes nothing here, and the message function then reports
            // it as an error.
            if (status == OK) apply_session(reply);
            if (done) done({status, reply, message(status, reply)});
        });
}

void AccountSession::account_forgot(std::string_view email, Done done) {
    const Json body = {{"email", email}, {"locale", game_.locale()}};
    api_.post(
        "/account/forgot", body,
        ServiceApi::bound(lifetime_.ref(), [done = std::move(done)](int status, const Json& reply) {
            if (done) done({status, reply, forgot_message(status)});
        }));
}

void AccountSession::account_update(const Json& changes, ServiceApi::Done done) {
    // Anything but an object is replaced by an empty one, since the token can only be set by key
    // on an object. The token is written last and so overrides one that the caller put into
    // changes.
    Json body = changes.is_object() ? changes : Json::object();
    body["token"] = setting("token");
    api_.post("/account/update", body,
              ServiceApi::bound(lifetime_.ref(),
                                [this, done = std::move(done)](int status, const Json& reply) {
                                    if (status == OK) apply_update(reply);
                                    if (done) done(status, reply);
                                }));
}

// The fields the service settled on; each one it leaves out (or sends malformed) stays.
void AccountSession::apply_update(const Json& reply) {
    // A missing field comes back as null, which the checks below treat like a malformed value:
    // they yield nothing and the stored setting stays.
    const auto field = [&](std::string_view key) { return jget<Json>(reply, key, Json()); };
    OrderedJson& s = game_.settings();
    if (const auto name = ServiceFields::name(field("name"))) s["player_name"] = *name;
    if (const auto country = ServiceFields::country(field("country"))) s["country"] = *country;
    if (const Json has_password = field("has_password"); has_password.is_boolean())
        s["has_password"] = has_password.get<bool>();
    game_.save_settings();
}

void AccountSession::account_delete(Done done) {
    api_.post("/account/delete", {{"token", setting("token")}},
              ServiceApi::bound(lifetime_.ref(),
                                [this, done = std::move(done)](int status, const Json& reply) {
                                    // The sign-out comes first, so done sees a profile without an
                                    // account. With any other status the token is kept and the
                                    // deletion can be tried again.
                                    if (status == OK) account_logout();
                                    if (done) done({status, reply, delete_message(status)});
                                }));
}

// Touches only the four account settings. The player's id, name, country, items and career are
// left alone, so play goes on as a guest with the same progress. Listeners are told after the
// save.
void AccountSession::account_logout() {
    OrderedJson& s = game_.settings();
    s["token"] = "";
    s["account"] = false;
    s["has_password"] = false;
    s["email"] = "";
    game_.save_settings();
    game_.account_changed.emit();
}

// ---- Google sign-in ---------------------------------------------------------------------

void AccountSession::google_start(WordDone done) {
    const auto answer = [&](std::string_view word) {
        if (done) done(word);
    };
    // An unset google_enabled counts as switched off, and the test for it has to come before the
    // call.
    if (!setup_.google_enabled || !setup_.google_enabled()) return answer(GOOGLE_DISABLED);
    const std::string nonce = make_nonce();
    const std::string url = api_.api_root() + "/auth/google/start?app=tarvenza&nonce=" + nonce +
                            "&device=" + ServiceApi::url_encode(setting("player_id")) +
                            "&country=" + ServiceApi::url_encode(setting("country"));
    // The page takes the player's password: never offered over anything but the service's
    // own checked address.
    if (!ServiceApi::allowed_url(url) || !setup_.open_url || !setup_.open_url(url))
        return answer(GOOGLE_ERROR);
    // Stored only once the browser has really opened, so a failed start leaves no new sign-in
    // pending and does not disturb an earlier one.
    nonce_ = nonce;
    answer(GOOGLE_OPENED);
}

void AccountSession::google_poll() {
    // Called at each return to the front, so without a pending sign-in it must cost no request. A
    // reply without a session leaves nonce_ set, and the next return asks again.
    if (nonce_.empty()) return;
    api_.get(
        "/auth/google/session?nonce=" + nonce_,
        ServiceApi::bound(lifetime_.ref(), [this, nonce = nonce_](int status, const Json& reply) {
            // Overlapping polls: only the first session counts.
            if (nonce != nonce_ || !has_session(status, reply)) return;
            // Cleared before the session is applied, because apply_session emits account_changed
            // and listeners should then find google_pending() false.
            nonce_.clear();
            apply_session(reply);
        }));
}

void AccountSession::on_focus_regained() { google_poll(); }

// Joins two 32-bit draws into 16 hex digits, which can stand in an address without escaping.
std::string AccountSession::make_nonce() const {
    const auto random = [this] {
        if (setup_.secure_random) return setup_.secure_random();
        std::random_device device;
        return static_cast<std::uint32_t>(device());
    };
    // Room for 16 digits and the closing zero. The padding keeps the length fixed: draws of 0x1
    // and 0xab give "00000001000000ab".
    char text[20];
    // Drawn into named values because the order in which function arguments are evaluated is not
    // fixed.
    const std::uint32_t high = random();
    const std::uint32_t low = random();
    std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(high),
                  static_cast<unsigned>(low));
    return text;
}

// ---- The session merge ------------------------------------------------------------------

bool AccountSession::apply_session(const Json& reply) {
    // Must stay ahead of the first write: returning false promises that the profile is unchanged.
    const auto token = ServiceFields::token(jget<Json>(reply, "token", Json()));
    if (!token) return false;
    const auto field = [&](std::string_view key) { return jget<Json>(reply, key, Json()); };
    OrderedJson& s = game_.settings();
    s["token"] = *token;
    if (const auto id = ServiceFields::player_id(field("player_id"))) s["player_id"] = *id;
    if (const auto name = ServiceFields::name(field("name"))) s["player_name"] = *name;
    if (const auto country = ServiceFields::country(field("country"))) s["country"] = *country;
    if (const auto email = ServiceFields::email(field("email"))) s["email"] = *email;
    // A session that does not mention has_password counts as having one.
    s["has_password"] = jget<bool>(reply, "has_password", true);
    s["account"] = true;
    add_items(field("items"));
    add_liveries(field("livery"));
    add_bests(field("bests"));
    // Two saves are needed: add_bests writes to the career, the other steps to the settings. The
    // signal comes last so that listeners read the finished merge.
    game_.save_settings();
    game_.save_career();
    game_.account_changed.emit();
    return true;
}

bool AccountSession::add_items(const Json& items) {
    if (!items.is_array()) return false;
    bool added = false;
    for (const Json& item : items) {
        const auto key = ServiceFields::key(item);
        if (!key || game_.owns_item(*key)) continue;
        // Looked up only once there is a key to add, so a list with nothing new leaves the setting
        // as it was. A missing or malformed value becomes an array first, as push_back needs one.
        OrderedJson& owned = game_.settings()["owned_items"];
        if (!owned.is_array()) owned = OrderedJson::array();
        owned.push_back(*key);
        added = true;
    }
    return added;
}

// A livery already on the device wins: the service only fills in cars without one.
void AccountSession::add_liveries(const Json& liveries) {
    if (!liveries.is_object()) return;
    OrderedJson& mine = game_.settings()["livery"];
    if (!mine.is_object()) mine = OrderedJson::object();
    for (const auto& [car, livery] : liveries.items()) {
        // The key is checked before the livery, so an odd car name from outside never becomes a
        // key in the settings.
        if (!ServiceFields::is_key(car) || mine.contains(car)) continue;
        if (const auto kept = ServiceFields::livery(livery, content_)) mine[car] = *kept;
    }
}

// The larger best wins; stars and times stay the device's own.
void AccountSession::add_bests(const Json& bests) {
    if (!bests.is_object()) return;
    Json& career = game_.career();
    for (const auto& [map_id, value] : bests.items()) {
        const auto best = ServiceFields::best(value);
        // Both checks come before career[map_id], because indexing would create an entry for a map
        // that is then rejected.
        if (!best || !ServiceFields::is_key(map_id)) continue;
        Json& entry = career[map_id];
        if (!entry.is_object()) entry = Json::object();
        // With 1200 on the device and 900 from the service, 1200 stays. A map new to the device
        // starts from 0 and takes the 900.
        entry["best_dist"] = std::max(jget<double>(entry, "best_dist", 0.0), *best);
    }
}

Json AccountSession::local_bests() const {
    Json bests = Json::object();
    // A map with a career entry but no best distance is sent as 0.
    for (const auto& [map_id, entry] : game_.career().items())
        bests[map_id] = jget<double>(entry, "best_dist", 0.0);
    return bests;
}

// ---- Messages ---------------------------------------------------------------------------

ServiceMessage AccountSession::signup_message(int status, const Json& reply) {
    const std::string error = jget(reply, "error", "");
    switch (status) {
        case OK:
            // A 200 without a session created nothing the game can use.
            return has_session(status, reply) ? ServiceMessage::success(tr_key("ACC_CREATED"))
                                              : generic(std::to_string(status));
        case 409:
            // Only the word "email" blames the address; any other conflict is put down to the
            // name.
            return error == "email"
                       ? ServiceMessage::error(tr_key("ERR_EMAIL_TAKEN"), FormField::email)
                       : ServiceMessage::error(tr_key("ERR_TAKEN"), FormField::name);
        case 400: {
            // Matches the whole word: "weak_password" finds ERR_PASSWORD, while a word not in the
            // table goes to generic, which may show it after the text.
            const auto it = std::find_if(SIGNUP_ERROR_KEYS.begin(), SIGNUP_ERROR_KEYS.end(),
                                         [&](const auto& row) { return row.first == error; });
            return it != SIGNUP_ERROR_KEYS.end() ? ServiceMessage::error(it->second)
                                                 : generic(error);
        }
        case 429:
            return ServiceMessage::error(tr_key("ERR_TOO_MANY"));
        case 0:
            return ServiceMessage::error(tr_key("ERR_NETWORK"));
        default:
            return generic(std::to_string(status));
    }
}

ServiceMessage AccountSession::signin_message(int status, const Json& reply) {
    // The session test comes first, so a 200 without a token falls through to the login error at
    // the password field.
    if (has_session(status, reply)) return ServiceMessage::success(tr_key("ACC_WELCOME_BACK"));
    if (status == 429) return ServiceMessage::error(tr_key("ERR_TOO_MANY"));
    if (status == 0) return ServiceMessage::error(tr_key("ERR_NETWORK"));
    return ServiceMessage::error(tr_key("ERR_LOGIN"), FormField::password);
}

ServiceMessage AccountSession::forgot_message(int status) {
    if (status == OK) return ServiceMessage::success(tr_key("ACC_LINK_SENT"));
    if (status == 503) return ServiceMessage::error(tr_key("ERR_MAIL_OFF"));
    // Covers no answer as well as every status other than 200 and 503.
    return ServiceMessage::error(tr_key("ERR_NETWORK"));
}

ServiceMessage AccountSession::delete_message(int status) {
    return status == OK ? ServiceMessage::success(tr_key("ACC_DELETED"))
                        : ServiceMessage::error(tr_key("ERR_NETWORK"));
}

}  // namespace tarvenza
