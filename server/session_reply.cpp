/*
 * Makes a random token, stores its digest as a new session and sends the token itself to the game
 * together with the account's state.
 */
#include "server/session_reply.h"

#include <string>

#include "server/replies.h"
#include "server/secrets.h"

namespace tarvenza::server {

namespace {

constexpr std::size_t TOKEN_BYTES = 32;

Json session_reply(const ServiceContext& ctx, const Account& account, const std::string& token) {
    Json bests = Json::object();
    for (const MapBest& best : ctx.store().bests(account.player_id)) bests[best.map] = best.dist;
    // The session is already stored at this point, so an item list that cannot be read goes out
    // empty instead of failing the sign-in.
    return {{"token", token},
            {"player_id", account.player_id},
            {"name", account.name},
            {"country", account.country},
            {"email", account.email},
            {"has_password", !account.password_hash.empty()},
            {"items", ctx.store().items(account.player_id).value_or(std::vector<std::string>{})},
            {"livery", account.livery},
            {"bests", bests}};
}

}  // namespace

void reply_new_session(const ServiceContext& ctx, const Account& account, httplib::Response& res) {
    const std::string token = random_hex(TOKEN_BYTES);
    // Stored before anything is answered: a token the store does not know would be refused at its
    // first use.
    if (!ctx.store().add_session(token_digest(token), account.player_id, ctx.now()))
        return reply_error(res, 500, "server");
    reply_json(res, 200, session_reply(ctx, account, token));
}

}  // namespace tarvenza::server
