/*
 * Takes posted scores and answers the per-map and overall boards. A score passes the body,
 * session, field and tape checks before it is stored; its tape then goes to the verifier while the
 * reply already carries the run's rank. The two board queries share the reading of country and
 * player and the shape of the reply, and differ in the store call and in whether stars are shown.
 */
#include "server/board_routes.h"

#include <string>

#include "platform/io/json_util.h"
#include "server/input_rules.h"
#include "server/replies.h"
#include "server/score_tape.h"
#include "server/tape_verifier.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

// Passed to the store as the row limit by both board queries.
constexpr int BOARD_ROWS = 50;
constexpr std::size_t REASON_MAX = 32;

// The numbers of a run besides its distance: each optional, but a number in range when given.
constexpr std::string_view RUN_NUMBERS[] = {"time",    "coins",     "flips", "air",
                                            "max_air", "top_speed", "v"};

// Overall boards rank across maps and carry stars; for a single map the "me" part leaves them out,
// and the same flag tells board_rows which kind it is writing.
Json board_reply(const Board& board, bool overall) {
    Json me = {{"world_rank", board.me.world_rank},
               {"country_rank", board.me.country_rank},
               {"dist", board.me.dist}};
    if (overall) me["stars"] = board.me.stars;
    return {{"country", board_rows(board.country, overall)},
            {"world", board_rows(board.world, overall)},
            {"me", me}};
}

// The error word of the first bad field of a score body, "" when it is sound.
std::string score_error(const Json& body) {
    // An absent map reads as "" and an absent dist as null, so both go through the same checks as
    // a given value.
    if (!valid_id_text(jget(body, "map", ""))) return "map";
    if (!bounded_number(jget(body, "dist", Json()), DIST_MAX)) return "dist";
    for (const std::string_view key : RUN_NUMBERS) {
        const auto it = body.find(key);
        // The key itself is the error word: a "flips" out of range answers "flips". TIME_MAX
        // bounds all of these numbers, not only the time.
        if (it != body.end() && !bounded_number(*it, TIME_MAX)) return std::string(key);
    }
    if (!absent_or_id_text(body, "car")) return "car";
    const auto reason = body.find("reason");
    // The type is tested first, because get would throw on a reason that is not text. The limit
    // counts bytes.
    if (reason != body.end() &&
        (!reason->is_string() || reason->get<std::string>().size() > REASON_MAX))
        return "reason";
    return "";
}

// Hands a posted tape to the checks; the post goes on whether it was taken or not.
void check_later(const ServiceContext& ctx, const std::string& player, const MapBest& run,
                 const Json& body, ScoreTape tape) {
    // Without a verifier, or with a tape that is not Sound, the score simply stands as posted.
    // Malformed and TooLarge tapes never get here, since score refuses them.
    if (!ctx.verifier() || tape.status != ScoreTape::Status::Sound) return;
    ctx.verifier()->submit({.player_id = player,
                            .map = run.map,
                            .car = jget(body, "car", std::string(Defs::FALLBACK_CAR)),
                            .levels = tape.levels,
                            .dist = run.dist,
                            .time = jget(body, "time", 0.0),
                            .tape = std::move(tape.tape)});
}

// Everything that can refuse the post is done before keep_best_score, so a refused score leaves no
// trace on the boards.
void score(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const std::string error = score_error(*body);
    if (!error.empty()) return reply_error(res, 400, error);
    ScoreTape tape = ScoreTape::read(*body);
    if (tape.status == ScoreTape::Status::Malformed) return reply_error(res, 400, "tape");
    if (tape.status == ScoreTape::Status::TooLarge) return reply_error(res, 413, "tape");
    const MapBest run{jget(*body, "map", ""), jget(*body, "dist", 0.0)};
    // The account is needed for its country, which placing ranks within. A session whose account
    // is gone is answered as a bad token.
    const auto account = ctx.store().account_by_id(*player);
    if (!account) return reply_error(res, 401, "token");
    if (!ctx.store().keep_best_score(*player, run, ctx.now()))
        return reply_error(res, 500, "server");
    // Submitted only after the score is stored. The tape is moved away here and must not be used
    // below.
    check_later(ctx, *player, run, *body, std::move(tape));
    // Ranks the distance of this very run, not one read back from the store.
    const auto placing = ctx.store().placing(run.map, account->country, *player, run.dist);
    if (!placing) return reply_error(res, 500, "server");
    reply_json(res, 200,
               {{"country_rank", placing->country_rank}, {"world_rank", placing->world_rank}});
}

// The country and player of a board query: "" for each that is absent; false when one is
// given but malformed.
bool board_query(const Request& req, std::string& country, std::string& player) {
    country = req.get_param_value("country");
    player = req.get_param_value("player");
    // Empty values pass so that a board can be asked for without a country or a player.
    return (country.empty() || valid_country(country)) &&
           (player.empty() || valid_player_id(player));
}

void leaderboard(const ServiceContext& ctx, const Request& req, Response& res) {
    const std::string map = req.matches[1];
    std::string country, player;
    // The route's pattern takes anything after the slash, further slashes included, so the map id
    // has to be checked here.
    if (!valid_id_text(map)) return reply_error(res, 400, "map");
    if (!board_query(req, country, player)) return reply_error(res, 400, "query");
    const auto board = ctx.store().board(map, country, player, BOARD_ROWS);
    if (!board) return reply_error(res, 500, "server");
    reply_json(res, 200, board_reply(*board, false));
}

void overall(const ServiceContext& ctx, const Request& req, Response& res) {
    std::string country, player;
    if (!board_query(req, country, player)) return reply_error(res, 400, "query");
    const auto board = ctx.store().overall_board(country, player, BOARD_ROWS);
    if (!board) return reply_error(res, 500, "server");
    reply_json(res, 200, board_reply(*board, true));
}

}  // namespace

// The overall board has a path of its own, "leaderboard-overall", which the per-map pattern can't
// match because it needs a slash after "leaderboard".
void add_board_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Post("/api/v1/score", ctx.handler(score));
    http.Get("/api/v1/leaderboard/(.+)", ctx.handler(leaderboard));
    http.Get("/api/v1/leaderboard-overall", ctx.handler(overall));
}

}  // namespace tarvenza::server
