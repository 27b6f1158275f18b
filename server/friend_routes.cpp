/*
 * Answers the friends API, where each handler turns a JSON body into a call on the store and the
 * store's outcome into a JSON reply. The handlers share one order: the rate limit where there is
 * one, the body, the session's player, the remaining fields, then the store. Helpers that are
 * handed the response answer failures themselves, so a handler that gets nothing back from them
 * returns without replying again. No state is kept here between requests; codes, links and boards
 * live in the store.
 */
#include "server/friend_routes.h"

#include <string>

#include "platform/io/json_util.h"
#include "server/input_rules.h"
#include "server/replies.h"
#include "server/secrets.h"

namespace tarvenza::server {

namespace {

using httplib::Request;
using httplib::Response;

// Friends and unanswered requests sent, together.
constexpr int FRIENDS_MAX = 100;
constexpr int SEARCH_ROWS = 20;
// Both search bounds count code points of the trimmed text, not bytes.
constexpr std::size_t SEARCH_MIN = 2;
constexpr std::size_t SEARCH_MAX = 20;
// Codes are read aloud and typed: no 0/O or 1/I to mistake.
constexpr std::string_view CODE_ALPHABET = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// The alphabet has 32 signs, so eight places give 32^8 = 2^40 possible codes, about 1.1 trillion.
constexpr std::size_t CODE_LENGTH = 8;
// Bounds the redraws in code_of when a drawn code is already taken.
constexpr int FRESH_CODE_TRIES = 8;

// The words are part of the API. There is no default label, so a compiler can warn when a new
// relation lacks its case; a value outside the enumeration still falls through to "none".
std::string_view state_word(Relation relation) {
    switch (relation) {
        case Relation::Friend:
            return "friend";
        case Relation::Sent:
            return "sent";
        case Relation::Received:
            return "received";
        case Relation::None:
            break;
    }
    return "none";
}

// Turns store rows into reply rows, in the store's order. An empty vector gives an empty array
// rather than null, and "pid" is the value that respond and remove_link take back.
Json friend_rows_json(const std::vector<FriendRow>& rows, bool with_state) {
    Json out = Json::array();
    for (const FriendRow& row : rows) {
        Json r = {{"pid", row.player_id},
                  {"name", row.name},
                  {"country", row.country},
                  {"best", row.best}};
        // Search results mix relations, so each row needs its own state; list groups its rows by
        // relation and leaves it out.
        if (with_state) r["state"] = state_word(row.relation);
        out.push_back(std::move(r));
    }
    return out;
}

// The player's code, claimed on first use.
std::optional<std::string> code_of(const ServiceContext& ctx, const std::string& player) {
    // An existing code is returned as it is, so a player's code stays the same from one call to
    // the next.
    if (auto code = ctx.store().friend_code(player)) return code;
    for (int i = 0; i < FRESH_CODE_TRIES; ++i) {
        const std::string code = random_code(CODE_ALPHABET, CODE_LENGTH);
        const Outcome claimed = ctx.store().add_friend_code(player, code);
        if (claimed == Outcome::Done) return code;
        // A clash is the one failure that another draw can cure. Any other outcome ends the loop,
        // and list then answers 500.
        if (claimed != Outcome::IdTaken) break;
    }
    return std::nullopt;
}

// Reads the three relations one after another and sends them together. It can also write, since a
// player without a code gets one here.
void list(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const auto code = code_of(ctx, *player);
    Store& store = ctx.store();
    const auto incoming = store.friend_rows(*player, Relation::Received);
    const auto friends = store.friend_rows(*player, Relation::Friend);
    const auto outgoing = store.friend_rows(*player, Relation::Sent);
    // These test whether the reads succeeded, not whether they found rows: an empty list is still
    // a value and passes. One failure drops the whole reply, so the game never takes a partial
    // list for a complete one.
    if (!code || !incoming || !friends || !outgoing) return reply_error(res, 500, "server");
    reply_json(res, 200,
               {{"code", *code},
                {"link", ctx.config().public_url + "/friend/" + *code},
                {"incoming", friend_rows_json(*incoming, false)},
                {"friends", friend_rows_json(*friends, false)},
                {"outgoing", friend_rows_json(*outgoing, false)}});
}

// The player a request names by "code" or by "pid"; answers 400 or 404 and gives nothing
// otherwise.
std::optional<std::string> named_player(const ServiceContext& ctx, const Json& body,
                                        Response& res) {
    // A code that is not blank wins over a "pid" sent beside it. Trimming and raising ASCII
    // letters match the alphabet's upper case, so " abcd2345 " is looked up as "ABCD2345".
    std::string code = trimmed(jget(body, "code", ""));
    for (char& c : code)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const std::string pid = jget(body, "pid", "");
    std::optional<std::string> other;
    if (!code.empty()) {
        // Text longer than 16 bytes is not looked up at all and ends as 404, like an unknown code;
        // a malformed "pid" gets 400 instead.
        if (code.size() <= CODE_LENGTH * 2) other = ctx.store().player_by_code(code);
    } else if (valid_player_id(pid)) {
        // A well-formed id is not enough: it must belong to an account, or the answer is 404.
        if (ctx.store().account_by_id(pid)) other = pid;
    } else {
        reply_error(res, 400, "pid");
        return std::nullopt;
    }
    if (!other) reply_error(res, 404, "not_found");
    return other;
}

// Asks for a friendship with the player named by code or id. The allowance is checked before the
// body is read, so malformed requests meet the limit too.
void request(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "friend_request", ctx.options().limits.friend_requests)) return;
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const auto other = named_player(ctx, *body, res);
    if (!other) return;
    // Compared after the lookup, because a player may also name themselves by their own code.
    if (*other == *player) return reply_error(res, 400, "self");
    // The store applies the limit itself, so the count and the change stay in one call. A request
    // can end as "friend" at once, so the game has to read the returned state rather than assume
    // "sent".
    switch (ctx.store().request_friend(*player, *other, FRIENDS_MAX, ctx.now())) {
        case FriendOutcome::Friend:
            return reply_json(res, 200, {{"state", "friend"}});
        case FriendOutcome::Sent:
            return reply_json(res, 200, {{"state", "sent"}});
        case FriendOutcome::Limit:
            return reply_error(res, 409, "limit");
        default:
            return reply_error(res, 500, "server");
    }
}

// Answers a request that the player named by "pid" sent to the session's player. Accepting can
// fail on the friends limit, just as asking can.
void respond(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const std::string pid = jget(*body, "pid", "");
    const auto accept = body->find("accept");
    if (!valid_player_id(pid)) return reply_error(res, 400, "pid");
    // A missing value, 1 or "true" is refused instead of being read as a refusal, which would
    // decline a request by mistake.
    if (accept == body->end() || !accept->is_boolean()) return reply_error(res, 400, "accept");
    switch (ctx.store().respond_friend(*player, pid, accept->get<bool>(), FRIENDS_MAX)) {
        case FriendOutcome::Friend:
            return reply_json(res, 200, {{"state", "friend"}});
        case FriendOutcome::Declined:
            // Declining leaves no link, hence the same word that state_word gives for no relation.
            return reply_json(res, 200, {{"state", "none"}});
        case FriendOutcome::NotFound:
            return reply_error(res, 404, "not_found");
        case FriendOutcome::Limit:
            return reply_error(res, 409, "limit");
        default:
            return reply_error(res, 500, "server");
    }
}

// The id is checked for its form and not looked up. There is no 404 here: a false from the store
// is reported as 500, and success is an empty object.
void remove_link(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const std::string pid = jget(*body, "pid", "");
    if (!valid_player_id(pid)) return reply_error(res, 400, "pid");
    if (!ctx.store().remove_friend(*player, pid)) return reply_error(res, 500, "server");
    reply_json(res, 200, Json::object());
}

void search(const ServiceContext& ctx, const Request& req, Response& res) {
    if (ctx.over_limit(req, res, "search", ctx.options().limits.searches)) return;
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const std::string text = trimmed(jget(*body, "q", ""));
    const auto length = printable_length(text);
    // Checked after trimming: " ab " counts 2 and passes, while a lone "é" counts 1 and is refused
    // although it takes two bytes. Malformed UTF-8 and control characters give no length and are
    // refused as well.
    if (!length || *length < SEARCH_MIN || *length > SEARCH_MAX) return reply_error(res, 400, "q");
    const auto results = ctx.store().search_players(*player, text, SEARCH_ROWS);
    if (!results) return reply_error(res, 500, "server");
    reply_json(res, 200, {{"results", friend_rows_json(*results, true)}});
}

// Ranks the player among friends. An empty "map" is a valid choice and changes how board_rows
// builds the rows, so the key must be present as a string; leaving it out is an error.
void leaderboard(const ServiceContext& ctx, const Request& req, Response& res) {
    const auto body = object_body(req);
    if (!body) return reply_error(res, 400, "body");
    const auto player = ctx.body_session_player(*body, res);
    if (!player) return;
    const auto map = body->find("map");
    if (map == body->end() || !map->is_string()) return reply_error(res, 400, "map");
    const std::string id = map->get<std::string>();
    if (!id.empty() && !valid_id_text(id)) return reply_error(res, 400, "map");
    // Asks for 101 rows, one more than the friends limit, so a full list of 100 friends leaves a
    // row to spare.
    const auto board = ctx.store().friends_board(*player, id, FRIENDS_MAX + 1);
    if (!board) return reply_error(res, 500, "server");
    reply_json(res, 200,
               {{"friends", board_rows(board->friends, id.empty())},
                {"me",
                 {{"friends_rank", board->me.friends_rank},
                  {"stars", board->me.stars},
                  {"dist", board->me.dist}}}});
}

}  // namespace

// Even the reading routes are POST, because the session travels in the JSON body.
void add_friend_routes(httplib::Server& http, const ServiceContext& ctx) {
    http.Post("/api/v1/friends/list", ctx.handler(list));
    http.Post("/api/v1/friends/request", ctx.handler(request));
    http.Post("/api/v1/friends/respond", ctx.handler(respond));
    http.Post("/api/v1/friends/remove", ctx.handler(remove_link));
    http.Post("/api/v1/friends/search", ctx.handler(search));
    http.Post("/api/v1/friends/leaderboard", ctx.handler(leaderboard));
}

}  // namespace tarvenza::server
