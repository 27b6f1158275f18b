/*
 * Posts run results and reads boards, friends and the daily challenge through ServiceApi, reducing
 * each answer to a small value for the screens. Score posts and friends calls need a registered
 * player and carry the token; without one they answer the caller at once and send nothing. Board
 * and daily reads hand on the reply only on a 200 and an empty object otherwise. Daily results are
 * not requested by a caller in this class: the constructor connects to Game's daily_to_post
 * signal, and each announcement becomes a post.
 */
#include "online/scores.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/content.h"
#include "core/game.h"
#include "core/translations.h"

namespace tarvenza {

namespace {

constexpr int OK = 200;

// Rounds to the nearest multiple of step: 123.46 with a step of 0.1 becomes 1235 steps, about
// 123.5.
double rounded(double value, double step) { return std::round(value / step) * step; }

// Both places, each 1 or more: a reply that ranks nothing shows the offline line, not "#0".
Json ranks_of(int status, const Json& reply) {
    if (status != OK) return Json::object();
    // A missing rank reads as 0 and fails the check below, so one absent place drops both.
    const std::int64_t country = jget<std::int64_t>(reply, "country_rank", 0);
    const std::int64_t world = jget<std::int64_t>(reply, "world_rank", 0);
    if (country < 1 || world < 1) return Json::object();
    return {{"country_rank", country}, {"world_rank", world}};
}

// The service refuses the whole post for a tape it cannot take, so such a tape stays home: an
// empty one, one too long to drive again, or levels no car can have.
bool service_takes(const RunTape& tape) {
    const InputTape& pedals = tape.pedals;
    // Each category in Defs::CATS must lie between 1 and MAX_LEVEL; a single level outside that
    // range rejects the tape.
    const bool sound_levels = std::ranges::all_of(Defs::CATS, [&](std::string_view category) {
        const int level = tape.levels.of(category);
        return level >= 1 && level <= Defs::MAX_LEVEL;
    });
    // Steps and coded runs are limited separately, since a long steady press is many steps but few
    // runs. The step limit works out at 30 * 60 * 120 = 216000, and a tape of exactly that length
    // still passes.
    return pedals.steps() > 0 && pedals.steps() <= Scores::TAPE_STEPS_MAX &&
           pedals.runs() <= Scores::TAPE_RUNS_MAX && sound_levels;
}

}  // namespace

Scores::Scores(ServiceApi& api, Game& game, const Content& content)
    : api_(api), game_(game), content_(content) {
    // The connection is kept in a member because the slot captures this and must not outlive the
    // object.
    daily_posts_ = game_.daily_to_post.connect(
        [this](const std::string& date, double dist, double time, bool finished) {
            post_daily(date, dist, time, finished);
        });
}

void Scores::submit_score(std::string_view map_id, const RunStats& run,
                          const std::optional<RunTape>& tape, Reply done) {
    const MapEntry* map = content_.maps().find(map_id);
    // The map pointer is tested before endless is read, so an unknown map id counts as unranked.
    const bool ranked = game_.is_registered() && !game_.test_mode() &&
                        game_.mode() == RaceMode::career && map && map->endless;
    if (!ranked) {
        // Runs before submit_score returns, unlike the answer to a post, so callers must be ready
        // for done at either time.
        if (done) done(Json::object());
        return;
    }
    Json body = {{"dist", run.dist},
                 {"time", run.time},
                 {"coins", run.coins},
                 {"flips", run.flips},
                 {"air", run.air},
                 {"max_air", run.max_air},
                 {"top_speed", run.top_speed},
                 {"reason", run_end_name(run.reason)},
                 {"token", game_.setting("token", "")},
                 {"map", map_id},
                 {"v", Game::VERSION_CODE},
                 {"car", game_.car()}};
    // Tape and levels go together or not at all: the pedals can only be driven again with the
    // levels the car had.
    if (tape && service_takes(*tape)) {
        body["tape"] = tape->pedals.to_json();
        body["levels"] = tape->levels.to_json();
    }
    api_.post(
        "/score", body,
        ServiceApi::bound(lifetime_.ref(), [done = std::move(done)](int status, const Json& reply) {
            if (done) done(ranks_of(status, reply));
        }));
}

// Both values are escaped because they are placed straight into the address.
std::string Scores::board_query() const {
    return "?country=" + ServiceApi::url_encode(game_.setting("country", "")) +
           "&player=" + ServiceApi::url_encode(game_.setting("player_id", ""));
}

void Scores::fetch_board(std::string path, Reply done) {
    api_.get(path, ServiceApi::bound(lifetime_.ref(),
                                     [done = std::move(done)](int status, const Json& reply) {
                                         if (done) done(status == OK ? reply : Json::object());
                                     }));
}

void Scores::fetch_overall(Reply done) {
    fetch_board("/leaderboard-overall" + board_query(), std::move(done));
}

void Scores::fetch_leaderboard(std::string_view map_id, Reply done) {
    fetch_board("/leaderboard/" + ServiceApi::url_encode(map_id) + board_query(), std::move(done));
}

void Scores::friends_api(std::string_view action, const Json& body, StatusReply done) {
    if (!game_.is_registered()) {
        if (done) done(GUEST_STATUS, {{"error", "account"}});
        return;
    }
    // Works on a copy, as the caller's body is const, and gives the token an object to go into.
    // The token is set last and replaces any that the body already held.
    Json sent = body.is_object() ? body : Json::object();
    sent["token"] = game_.setting("token", "");
    api_.post("/friends/" + ServiceApi::url_encode(action), sent,
              ServiceApi::bound(lifetime_.ref(), std::move(done)));
}

void Scores::fetch_daily(std::string_view date, Reply done) {
    // Goes through send rather than get so that it can set its own timeout; the path then has to
    // include API_PATH here.
    api_.send(
        {.method = HttpMethod::get,
         .path = std::string(ServiceApi::API_PATH) + "/daily/" + ServiceApi::url_encode(date),
         .body = Json(),
         .timeout = DAILY_TIMEOUT},
        ServiceApi::bound(lifetime_.ref(), [done = std::move(done)](int status, const Json& reply) {
            if (done) done(status == OK ? reply : Json::object());
        }));
}

void Scores::post_daily(const std::string& date, double dist, double time, bool finished) {
    // Identifies the player by id and name without a token, so guests can post too.
    const Json body = {{"player", game_.setting("player_id", "")},
                       {"name", game_.setting("player_name", "")},
                       {"dist", rounded(dist, 0.1)},
                       {"time", finished ? rounded(time, 0.01) : 0.0},
                       {"car", game_.car()},
                       {"v", Game::VERSION_CODE}};
    api_.send({.method = HttpMethod::post,
               .path = std::string(ServiceApi::API_PATH) + "/daily/" + ServiceApi::url_encode(date),
               .body = body,
               .timeout = DAILY_TIMEOUT},
              {});
}

ServiceMessage Scores::friend_request_message(int status, const Json& reply) {
    switch (status) {
        case OK:
            // A 200 covers two outcomes: the state "friend" means the two are friends already, any
            // other state that the request was sent.
            return jget(reply, "state", "") == "friend"
                       ? ServiceMessage::success(tr_key("FRIENDS_IS_FRIEND"))
                       : ServiceMessage::success(tr_key("FRIENDS_SENT"));
        case 404:
            return ServiceMessage::error(tr_key("FRIENDS_NOT_FOUND"));
        case 429:
            return ServiceMessage::error(tr_key("ERR_TOO_MANY"));
        case 0:
            return ServiceMessage::error(tr_key("DAILY_OFFLINE"));
        default: {
            // The error word is read only for statuses without a case of their own; an unknown
            // word ends in the general failure text.
            const std::string error = jget(reply, "error", "");
            if (error == "self") return ServiceMessage::error(tr_key("FRIENDS_SELF"));
            if (error == "limit") return ServiceMessage::error(tr_key("FRIENDS_LIMIT"));
            return ServiceMessage::error(tr_key("PACK_FAIL"));
        }
    }
}

ServiceMessage Scores::friend_search_message(int status, const Json& reply) {
    // Tested before the general failure, which would otherwise show the offline text for a 429.
    if (status == 429) return ServiceMessage::error(tr_key("ERR_TOO_MANY"));
    if (status != OK) return ServiceMessage::error(tr_key("DAILY_OFFLINE"));
    // Finding nobody is a successful search, so it is reported as a success with a text of its
    // own.
    if (jarray(reply, "results").empty())
        return ServiceMessage::success(tr_key("FRIENDS_NONE_FOUND"));
    return ServiceMessage::success("");
}

}  // namespace tarvenza
