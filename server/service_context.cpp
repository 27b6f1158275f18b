/*
 * Runs the checks that routes share and sends the refusal itself, so a route that gets true from
 * over_limit or nothing from session_player only has to return. Both ask the store, which sees a
 * token only as its digest.
 */
#include "server/service_context.h"

#include <chrono>
#include <cstdio>

#include "server/replies.h"
#include "server/secrets.h"

namespace tarvenza::server {

namespace {

// Two digits for each byte of the tokens made in session_reply.cpp; the two sizes have to change
// together.
constexpr std::size_t TOKEN_HEX = 64;  // 32 random bytes

}  // namespace

std::int64_t ServiceContext::now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ServiceContext::log(std::string_view line) const {
    if (options_.log) {
        options_.log(line);
    } else {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

bool ServiceContext::over_limit(const httplib::Request& req, httplib::Response& res,
                                std::string_view bucket, const Allowance& allowance) const {
    // The count includes this request: with 30 hits allowed the 30th still passes, and the 31st
    // gets the 429.
    const auto count = store_.count_hit(bucket, req.remote_addr, allowance.window_seconds, now());
    // A store that cannot count does not lock everybody out; the request fails on its own.
    if (!count || *count <= allowance.hits) return false;
    reply_error(res, 429, "too_many");
    return true;
}

std::optional<std::string> ServiceContext::session_player(std::string_view token,
                                                          httplib::Response& res) const {
    std::optional<std::string> player;
    // A token of any other length cannot be a session's, so it is refused without a digest or a
    // query.
    if (token.size() == TOKEN_HEX) player = store_.session_player(token_digest(token));
    if (!player) reply_error(res, 401, "token");
    return player;
}

std::optional<std::string> ServiceContext::body_session_player(const nlohmann::json& body,
                                                               httplib::Response& res) const {
    const auto it = body.find("token");
    const bool text = it != body.end() && it->is_string();
    // A missing or non-text token becomes an empty one and ends in the same 401.
    return session_player(text ? std::string_view(it->get_ref<const std::string&>()) : "", res);
}

}  // namespace tarvenza::server
