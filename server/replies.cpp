#include "server/replies.h"

#include <string>

namespace tarvenza::server {

void reply_json(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

void reply_error(httplib::Response& res, int status, std::string_view word) {
    reply_json(res, status, {{"error", word}});
}

std::optional<nlohmann::json> object_body(const httplib::Request& req) {
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    return body;
}

}  // namespace tarvenza::server
