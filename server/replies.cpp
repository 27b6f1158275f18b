/*
 * Builds the JSON replies and reads JSON objects out of request bodies; errors take the same path
 * as ordinary replies, so both get the same content type.
 */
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

// An id shorter than 8 characters comes back whole, since substr clamps the count.
std::string published_id(std::string_view player_id) { return std::string(player_id.substr(0, 8)); }

nlohmann::json board_rows(const std::vector<BoardRow>& rows, bool with_stars) {
    nlohmann::json out = nlohmann::json::array();
    for (const BoardRow& row : rows) {
        nlohmann::json r = {{"rank", row.rank}, {"player", published_id(row.player_id)},
                            {"name", row.name}, {"country", row.country},
                            {"dist", row.dist}, {"verified", row.verified}};
        if (with_stars) r["stars"] = row.stars;
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<nlohmann::json> object_body(const httplib::Request& req) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object, so the
    // check below refuses it too.
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object()) return std::nullopt;
    return body;
}

}  // namespace tarvenza::server
