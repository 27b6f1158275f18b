#pragma once
// The player's account on the service: sign-up, sign-in, password reset, profile update,
// deletion and sign-out, and sign-in with Google through the system browser. A session is a
// token the service issues; applying one merges what the service holds (items, liveries,
// bests) into the profile without ever taking anything away from the device.
//
// Playing never needs an account: every operation is optional, reports its outcome as a
// value (the status, the reply and the message the account screen shows) and changes the
// profile only when the service answered with a session.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "online/service_api.h"
#include "online/service_message.h"
#include "platform/base/lifetime.h"
#include "platform/io/json_util.h"

namespace tarvenza {

class Content;
class Game;

struct AccountResult {
    int status = 0;  // 0: no answer
    Json reply = Json::object();
    ServiceMessage message;
};

struct AccountSetup {
    // Opens an address in the system browser; false when it could not.
    std::function<bool(std::string_view url)> open_url;
    // A random 32-bit value from a secure source; unset: the system's random device.
    std::function<std::uint32_t()> secure_random;
    // Whether the shop configuration offers Google sign-in; unset: it does not.
    std::function<bool()> google_enabled;
};

class AccountSession {
public:
    using Done = std::function<void(const AccountResult& result)>;
    using WordDone = std::function<void(std::string_view word)>;

    // Google sign-in's answers to google_start.
    static constexpr std::string_view GOOGLE_DISABLED = "disabled";
    static constexpr std::string_view GOOGLE_OPENED = "opened";
    static constexpr std::string_view GOOGLE_ERROR = "error";

    // All three must outlive the session.
    AccountSession(ServiceApi& api, Game& game, const Content& content, AccountSetup setup);

    void account_signup(std::string_view name, std::string_view email, std::string_view password,
                        std::string_view country, Done done);
    // `login` is the typed e-mail or nickname.
    void account_signin(std::string_view login, std::string_view password, Done done);
    void account_forgot(std::string_view email, Done done);
    // `changes`: any of `name`, `country`, `livery`; the token is added.
    void account_update(const Json& changes, ServiceApi::Done done = {});
    void account_delete(Done done);
    // Local only: the device keeps coins, cars, items, career and the service's id and name.
    void account_logout();

    // Opens the service's Google page in the browser; the session comes later, by the poll
    // when the player returns to the game.
    void google_start(WordDone done);
    void google_poll();
    bool google_pending() const { return !nonce_.empty(); }
    // The game came back to the front (from the browser, say).
    void on_focus_regained();

    // Merges a SessionReply into the profile, saves and emits `account_changed`; false,
    // changing nothing, when the reply holds no usable token.
    bool apply_session(const Json& reply);
    // Adds the valid item keys of `items` the profile does not own yet; true when any was
    // added. The caller saves.
    bool add_items(const Json& items);

    // What the account screen shows for each operation's reply.
    static ServiceMessage signup_message(int status, const Json& reply);
    static ServiceMessage signin_message(int status, const Json& reply);
    static ServiceMessage forgot_message(int status);
    static ServiceMessage delete_message(int status);

private:
    // Sign-up and sign-in: a reply with a session is applied before the caller hears of it.
    using MessageOf = ServiceMessage (*)(int status, const Json& reply);
    ServiceApi::Done session_reply(Done done, MessageOf message);
    void apply_update(const Json& reply);
    void add_liveries(const Json& liveries);
    void add_bests(const Json& bests);
    // Map id to local best distance, for the service to merge at sign-up.
    Json local_bests() const;
    std::string make_nonce() const;
    std::string setting(std::string_view key) const;

    ServiceApi& api_;
    Game& game_;
    const Content& content_;
    AccountSetup setup_;
    std::string nonce_;  // the pending Google sign-in; "" when none
    Lifetime lifetime_;
};

}  // namespace tarvenza
