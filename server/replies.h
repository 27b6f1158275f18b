#pragma once
// Replies are JSON objects; errors carry one word in "error".
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace tarvenza::server {

void reply_json(httplib::Response& res, int status, const nlohmann::json& body);
void reply_error(httplib::Response& res, int status, std::string_view word);

// The request body when it is a JSON object; nothing for anything else.
std::optional<nlohmann::json> object_body(const httplib::Request& req);

}  // namespace tarvenza::server
