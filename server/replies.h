#pragma once
// Replies are JSON objects; errors carry one word in "error".
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store.h"

namespace tarvenza::server {

void reply_json(httplib::Response& res, int status, const nlohmann::json& body);
void reply_error(httplib::Response& res, int status, std::string_view word);

// What boards publish of a player's id: its first 8 characters.
std::string published_id(std::string_view player_id);
// Board rows as the game reads them; the overall boards' rows carry stars.
nlohmann::json board_rows(const std::vector<BoardRow>& rows, bool with_stars);

// The request body when it is a JSON object; nothing for anything else.
std::optional<nlohmann::json> object_body(const httplib::Request& req);

}  // namespace tarvenza::server
