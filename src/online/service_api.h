#pragma once
// The one road to the maker's web service. Every JSON call goes through call(): its own
// request, the single JSON content type, gzip accepted, and a reply that is the body when it
// parses as a JSON object (whatever the status), else an empty object; status 0 means no
// answer came. The few requests with a time-out of their own (the daily board, the release
// file) go through send() with the same rules.
//
// The service holds the player's session, so only HTTPS is spoken to it; plain HTTP is let
// through for the loopback address alone, where a developer runs the service beside the
// game. A refused address gets (0, {}) at once and no request is made, and so does every call
// in the command-line test modes.
//
// Each finished request writes "NET <method> <path> <status>": the path below the base
// address without its query, which may carry the session token.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/lifetime.h"
#include "platform/io/json_util.h"
#include "platform/net/http_client.h"

namespace tarvenza {

class Game;

class ServiceApi {
public:
    using Done = std::function<void(int status, const Json& reply)>;

    static constexpr std::chrono::milliseconds TIMEOUT{10'000};
    static constexpr std::string_view API_PATH = "/api/v1";

    // One request below the base address: `path` starts with "/" and may hold a query.
    struct Request {
        HttpMethod method = HttpMethod::get;
        std::string path;
        Json body;  // sent with a post; a get sends no body
        std::chrono::milliseconds timeout = TIMEOUT;
    };

    // Both must outlive the ServiceApi. The base address is Game's, asked for on every call,
    // so a change of the setting takes effect at once; without one every call answers 0.
    ServiceApi(HttpClient& http, const Game& game);

    // The base address without a trailing "/", and the API root below it.
    std::string base_url() const;
    std::string api_root() const { return base_url() + std::string(API_PATH); }

    // A call below the API root with the standard time-out.
    void call(HttpMethod method, std::string_view path, const Json& body, Done done);
    void get(std::string_view path, Done done) {
        call(HttpMethod::get, path, Json(), std::move(done));
    }
    void post(std::string_view path, const Json& body, Done done) {
        call(HttpMethod::post, path, body, std::move(done));
    }
    // A request below the base address.
    void send(Request request, Done done);

    // The callback, skipped once its owner is gone: a reply may come after the object that
    // asked for it was destroyed.
    static Done bound(LifetimeRef owner, Done done);

    // The text with every byte outside the unreserved set written as %XX: safe in a path
    // segment and in a query value alike.
    static std::string url_encode(std::string_view text);
    // An https address, or http to the loopback host (localhost, 127.x.x.x, [::1]).
    static bool allowed_url(std::string_view url);
    // An https address with a host: the only kind the game opens in a browser for a payment.
    static bool is_https(std::string_view url);

private:
    HttpClient& http_;
    const Game& game_;
};

}  // namespace tarvenza
