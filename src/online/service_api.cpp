#include "online/service_api.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <optional>

#include "core/game.h"

namespace tarvenza {

namespace {

const char* method_name(HttpMethod method) { return method == HttpMethod::post ? "POST" : "GET"; }

// The path as the log may show it: without its query, which may hold the session token, and
// with anything unprintable shown as "?" so no reply or id can forge a line.
std::string loggable_path(std::string_view path) {
    std::string out;
    for (const char c : path.substr(0, path.find_first_of("?#"))) {
        const auto byte = static_cast<unsigned char>(c);
        out += (byte <= 0x20 || byte == 0x7f) ? '?' : c;
    }
    return out;
}

void log_request(HttpMethod method, std::string_view path, int status) {
    const std::string line = std::string("NET ") + method_name(method) + " " + loggable_path(path) +
                             " " + std::to_string(status) + "\n";
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

Json reply_object(std::string_view body) {
    Json reply = parse_json(body);
    return reply.is_object() ? reply : Json::object();
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct UrlParts {
    std::string scheme;  // lower case
    std::string authority;
};

// The scheme and authority of an absolute address; nothing for anything that is not one,
// or that holds a blank or a control character.
std::optional<UrlParts> split_url(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte <= 0x20 || byte == 0x7f;
        }))
        return std::nullopt;
    const std::size_t colon = url.find("://");
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const std::string_view rest = url.substr(colon + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) return std::nullopt;
    return UrlParts{lower(url.substr(0, colon)), std::string(authority)};
}

bool all_digits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// 127.d.d.d, each part a number up to 255.
bool loopback_v4(std::string_view host) {
    int parts = 0;
    bool first_is_127 = false;
    while (true) {
        const std::size_t dot = host.find('.');
        const std::string_view part = host.substr(0, dot);
        int value = 0;
        if (!all_digits(part) || part.size() > 3) return false;
        std::from_chars(part.data(), part.data() + part.size(), value);
        if (value > 255) return false;
        if (parts == 0) first_is_127 = part == "127";
        ++parts;
        if (dot == std::string_view::npos) break;
        host.remove_prefix(dot + 1);
    }
    return parts == 4 && first_is_127;
}

// A loopback host with an optional numeric port, and no user part that could make
// "http://localhost@elsewhere" reach another host.
bool loopback_authority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    std::string_view port;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (!port.empty() && !(port.starts_with(':') && all_digits(port.substr(1)))) return false;
    const std::string name = lower(host);
    return name == "localhost" || name == "[::1]" || loopback_v4(name);
}

}  // namespace

ServiceApi::ServiceApi(HttpClient& http, const Game& game) : http_(http), game_(game) {}

std::string ServiceApi::base_url() const { return game_.service_url(); }

void ServiceApi::call(HttpMethod method, std::string_view path, const Json& body, Done done) {
    send({.method = method,
          .path = std::string(API_PATH) + std::string(path),
          .body = body,
          .timeout = TIMEOUT},
         std::move(done));
}

void ServiceApi::send(Request request, Done done) {
    HttpRequest http;
    http.method = request.method;
    http.url = base_url() + request.path;
    // The command-line test modes speak to no service, whatever asks: no request, no line.
    if (game_.test_mode()) {
        if (done) done(0, Json::object());
        return;
    }
    if (!allowed_url(http.url)) {
        log_request(request.method, request.path, 0);
        if (done) done(0, Json::object());
        return;
    }
    http.body = request.method == HttpMethod::post ? request.body.dump() : std::string();
    http.headers = {"Content-Type: application/json"};
    http.accept_gzip = true;
    http.connect_timeout = request.timeout;
    http.timeout = request.timeout;
    // The reply touches nothing of this object: the service may be gone by the time it comes,
    // and the callback's owner checks its own lifetime.
    http_.send(std::move(http), [method = request.method, path = std::move(request.path),
                                 done = std::move(done)](int status, std::string body) {
        log_request(method, path, status);
        if (done) done(status, status == 0 ? Json::object() : reply_object(body));
    });
}

ServiceApi::Done ServiceApi::bound(LifetimeRef owner, Done done) {
    return [owner = std::move(owner), done = std::move(done)](int status, const Json& reply) {
        if (owner.alive() && done) done(status, reply);
    };
}

std::string ServiceApi::url_encode(std::string_view text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
                                c == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0x0f];
        }
    }
    return out;
}

bool ServiceApi::allowed_url(std::string_view url) {
    const auto parts = split_url(url);
    if (!parts) return false;
    if (parts->scheme == "https") return true;
    return parts->scheme == "http" && loopback_authority(parts->authority);
}

bool ServiceApi::is_https(std::string_view url) {
    const auto parts = split_url(url);
    return parts && parts->scheme == "https";
}

}  // namespace tarvenza
