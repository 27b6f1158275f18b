/*
 * Drives one simulated player over its own link, one request at a time. sign_up() must succeed
 * first, because the token and player id it stores go into the later requests. Each step() then
 * posts a score and reads the same map's board, with wider boards mixed in at fixed intervals.
 * Acknowledged scores are kept in player_, which read_board() uses to spot stale answers and which
 * the audit later takes as its ledger entry.
 */
#include "load_client.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace tarvenza::load {

namespace {

using Json = nlohmann::json;

constexpr const char* COUNTRIES[] = {"PT", "FR", "ES", "BR"};
constexpr int VERSION_CODE = 9;
constexpr std::uint64_t OVERALL_EVERY = 5;
constexpr std::uint64_t FRIENDS_EVERY = 10;
constexpr auto BACK_OFF = std::chrono::milliseconds(20);
// Endless runs end somewhere between a short crash and a long drive, to a tenth of a metre.
constexpr double DIST_MIN = 50.0;
constexpr double DIST_MAX = 6000.0;

}  // namespace

// The maps are held as a span, so the caller's list must outlive the client. Adding the index to
// the seed gives clients of one run different random sequences.
LoadClient::LoadClient(const std::string& url, const std::filesystem::path& ca, int index,
                       const std::string& tag, std::span<const std::string> maps)
    : link_(url, ca), maps_(maps), random_(std::hash<std::string>{}(tag) + index) {
    player_.name = "L" + tag + "-" + std::to_string(index);
    player_.country = COUNTRIES[index % std::size(COUNTRIES)];
}

bool LoadClient::sign_up() {
    const Json body = {{"name", player_.name},
                       {"email", player_.name + "@load.example"},
                       {"password", "load-" + player_.name},
                       {"country", player_.country},
                       {"accept_terms", true},
                       {"locale", "pt"}};
    const Reply reply = link_.post(RequestKind::Signup, "/api/v1/account/signup", body);
    if (reply.status != 200) return false;
    token_ = text_at(reply.body, "token");
    player_.player_id = text_at(reply.body, "player_id");
    // A 200 answer lacking the token or the id still counts as a failed sign-up.
    return !token_.empty() && !player_.player_id.empty();
}

bool LoadClient::ask_friend(const std::string& other) {
    return link_
               .post(RequestKind::Friends, "/api/v1/friends/request",
                     {{"token", token_}, {"pid", other}})
               .status == 200;
}

bool LoadClient::accept_friend(const std::string& other) {
    return link_
               .post(RequestKind::Friends, "/api/v1/friends/respond",
                     {{"token", token_}, {"pid", other}, {"accept", true}})
               .status == 200;
}

// maps_ must not be empty, or size() - 1 wraps round to a huge index.
void LoadClient::step() {
    const std::string& map =
        maps_[std::uniform_int_distribution<std::size_t>(0, maps_.size() - 1)(random_)];
    // Posting comes before reading so that the board is held against the score just acknowledged.
    post_score(map);
    read_board(map);
    ++rounds_;
    const std::string query = "?country=" + player_.country + "&player=" + player_.player_id;
    if (rounds_ % OVERALL_EVERY == 0)
        back_off_on(link_.get(RequestKind::Overall, "/api/v1/leaderboard-overall" + query).status);
    if (rounds_ % FRIENDS_EVERY == 0) {
        // Rounds 10 and 30 ask about the map just posted on; rounds 20 and 40 take the other
        // branch.
        const std::string friends_map = rounds_ % (2 * FRIENDS_EVERY) == 0 ? "" : map;
        back_off_on(link_
                        .post(RequestKind::FriendsBoard, "/api/v1/friends/leaderboard",
                              {{"token", token_}, {"map", friends_map}})
                        .status);
    }
}

void LoadClient::post_score(const std::string& map) {
    // Rounding goes through tenths: 1234.56 becomes 12345.6, then 12346, then 1234.6.
    const double dist =
        std::round(std::uniform_real_distribution<double>(DIST_MIN, DIST_MAX)(random_) * 10.0) /
        10.0;
    // The time follows the distance, so 600 m takes 50 s; the other run figures are the same in
    // each post.
    const Json body = {{"token", token_},   {"map", map},        {"dist", dist},
                       {"time", dist / 12}, {"coins", 40},       {"flips", 2},
                       {"air", 6.5},        {"max_air", 1.8},    {"top_speed", 88.0},
                       {"reason", "fuel"},  {"v", VERSION_CODE}, {"car", "rally"}};
    const Reply reply = link_.post(RequestKind::Score, "/api/v1/score", body);
    // Without a 200 the score stays out of the ledger, so neither read_board() nor the audit
    // expects to find it.
    if (reply.status == 200) player_.acknowledge(map, dist);
    back_off_on(reply.status);
}

void LoadClient::read_board(const std::string& map) {
    const Reply reply =
        link_.get(RequestKind::Board, "/api/v1/leaderboard/" + map + "?country=" + player_.country +
                                          "&player=" + player_.player_id);
    back_off_on(reply.status);
    if (reply.status != 200) return;
    const auto acked = player_.acked.find(map);
    // Until a score on this map has been acknowledged there is nothing the board could fall short
    // of.
    if (acked == player_.acked.end()) return;
    if (number_at(object_at(reply.body, "me"), "dist") < acked->second) ++stale_reads_;
}

void LoadClient::back_off_on(int status) {
    // Error answers such as 500 do not wait; the client goes straight on to its next request.
    if (status == 0) std::this_thread::sleep_for(BACK_OFF);
}

}  // namespace tarvenza::load
