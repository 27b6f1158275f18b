/*
 * Keeps and lists the results of the daily run, one board per date. A post is limited, its date is
 * held against the service's own day, and its fields are checked before the store keeps the
 * result. Reading a board needs only a well-formed date, so past days stay readable although they
 * no longer take posts.
 */
#include "server/daily_routes.h"

#include <string>

#include "platform/io/json_util.h"
#include "server/input_rules.h"
#include "server/replies.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

constexpr int DAILY_ROWS = 50;
constexpr std::int64_t DAY = 86400;
// Players' calendars run up to a day ahead of or behind the service's.
constexpr std::int64_t DAYS_OFF = 1;

// The error word of the first bad field of a daily post, "" when it is sound.
std::string daily_error(const Json& body) {
    // The first bad field gives the error word, in the order of the checks below.
    if (!valid_player_id(jget(body, "player", ""))) return "player";
    const std::string name = trimmed(jget(body, "name", ""));
    const auto length = printable_length(name);
    // The length is taken after trimming, so a name of spaces alone counts as 0 and is refused. No
    // length at all means the name can't be accepted as text.
    if (!length || *length == 0 || *length > NAME_CHARS_MAX) return "name";
    if (!bounded_number(jget(body, "dist", Json()), DIST_MAX)) return "dist";
    // An absent time stands for 0 here, the same default post_daily stores.
    if (!bounded_number(jget(body, "time", Json(0)), TIME_MAX)) return "time";
    if (!absent_or_id_text(body, "car")) return "car";
    const auto version = body.find("v");
    if (version != body.end() && !bounded_number(*version, TIME_MAX)) return "v";
    return "";
}

void post_daily(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "daily", ctx.options().limits.daily_posts)) return;
    const std::string date = req.matches[1];
    const auto day = day_number(date);
    // Whole days of the service's clock: at second 1000000 the division gives day 11, so dates of
    // days 10, 11 and 12 are taken.
    const std::int64_t today = ctx.now() / DAY;
    if (!day || *day < today - DAYS_OFF || *day > today + DAYS_OFF)
        return reply_error(res, 400, "date");
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const std::string error = daily_error(*body);
    if (!error.empty()) return reply_error(res, 400, error);
    // daily_error trimmed only its own copy of the name, so it is trimmed again to store the text
    // that was checked.
    const DailyResult run{.date = date,
                          .player_id = jget(*body, "player", ""),
                          .name = trimmed(jget(*body, "name", "")),
                          .dist = jget(*body, "dist", 0.0),
                          .time = jget(*body, "time", 0.0),
                          .car = jget(*body, "car", ""),
                          .now = ctx.now()};
    if (!ctx.store().keep_best_daily(run)) return reply_error(res, 500, "server");
    reply_json(res, 200, Json::object());
}

void get_daily(const ServiceContext& ctx, const Request& req, Response& res) {
    const std::string date = req.matches[1];
    if (!day_number(date)) return reply_error(res, 400, "date");
    const auto top = ctx.store().daily_top(date, DAILY_ROWS);
    if (!top) return reply_error(res, 500, "server");
    Json rows = Json::array();
    for (const DailyResult& row : *top) {
        // The player id goes out through published_id, not as it is stored.
        rows.push_back({{"player", published_id(row.player_id)},
                        {"name", row.name},
                        {"dist", row.dist},
                        {"time", row.time}});
    }
    reply_json(res, 200, {{"top", rows}});
}

}  // namespace

// Both routes take one path segment as the date; its form is checked in the handlers.
void add_daily_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Post("/api/v1/daily/([^/]+)", ctx.handler(post_daily));
    http.Get("/api/v1/daily/([^/]+)", ctx.handler(get_daily));
}

}  // namespace tarvenza::server
