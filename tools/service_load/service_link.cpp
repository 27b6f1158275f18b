#include "service_link.h"

#include <chrono>

namespace tarvenza::load {

namespace {

// The game's own time-out for a service call.
constexpr int TIMEOUT_SECONDS = 10;
constexpr int CONNECT_SECONDS = 5;

}  // namespace

double number_at(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::string text_at(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const nlohmann::json& object_at(const nlohmann::json& object, const char* key) {
    static const nlohmann::json empty = nlohmann::json::object();
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : empty;
}

ServiceLink::ServiceLink(const std::string& url, const std::filesystem::path& ca) : client_(url) {
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    client_.set_connection_timeout(CONNECT_SECONDS);
    client_.set_read_timeout(TIMEOUT_SECONDS);
    client_.set_write_timeout(TIMEOUT_SECONDS);
    if (!ca.empty()) {
        client_.set_ca_cert_path(ca.c_str());
        client_.enable_server_certificate_verification(true);
    }
}

Reply ServiceLink::get(RequestKind kind, const std::string& target) {
    return timed(kind, [&] { return client_.Get(target.c_str()); });
}

Reply ServiceLink::post(RequestKind kind, const std::string& target, const nlohmann::json& body) {
    const std::string text = body.dump();
    return timed(kind, [&] { return client_.Post(target.c_str(), text, "application/json"); });
}

Reply ServiceLink::timed(RequestKind kind, const std::function<httplib::Result()>& send) {
    const auto start = std::chrono::steady_clock::now();
    httplib::Result result = send();
    // A kept connection the service has closed meanwhile (idle too long, or served its share
    // of requests) fails at once; as the game's HTTP client does, the request is sent again
    // on a new one. Only scores answered 200 count, so a post sent twice is harmless.
    if (!result &&
        (result.error() == httplib::Error::Write || result.error() == httplib::Error::Read))
        result = send();
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    Reply reply;
    if (result) {
        reply.status = result->status;
        nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
        if (body.is_object()) reply.body = std::move(body);
    }
    stats_.record(kind, reply.status, took.count());
    return reply;
}

}  // namespace tarvenza::load
