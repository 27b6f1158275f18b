#pragma once
// Everything the service keeps, behind one interface. A backend holds no state of its own
// that another service process would need: several processes may share one database, so
// every read-modify-write happens inside the backend, in one statement or one transaction.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvenza::server {

using Json = nlohmann::json;

struct MapBest {
    std::string map;
    double dist = 0.0;
};

struct Account {
    std::string player_id;
    std::string name;
    std::string email;
    std::string country;
    std::string password_hash;  // "" when the account has no password
    Json livery = Json::object();
};

struct NewAccount {
    Account account;
    std::vector<std::string> items;
    std::vector<MapBest> bests;
    std::int64_t now = 0;
};

enum class Outcome { Done, EmailTaken, NameTaken, IdTaken, Failed };

// One row of a board: the published fields of a player's standing.
struct BoardRow {
    int rank = 0;
    std::string player_id;
    std::string name;
    std::string country;
    int stars = 0;
    double dist = 0.0;
    // The run was driven again from its pedals and came out as claimed (on the overall
    // board: every best run of the player was).
    bool verified = false;
};

// Where a player stands: 0 for a rank means not ranked.
struct Standing {
    int world_rank = 0;
    int country_rank = 0;
    int friends_rank = 0;
    int stars = 0;
    double dist = 0.0;
};

struct Board {
    std::vector<BoardRow> country;
    std::vector<BoardRow> world;
    Standing me;
};

// A player's friends and the player, on one board.
struct FriendsBoard {
    std::vector<BoardRow> friends;
    Standing me;
};

// How another player stands to one: Sent and Received are requests not yet answered.
enum class Relation { None, Friend, Sent, Received };

struct FriendRow {
    std::string player_id;
    std::string name;
    std::string country;
    double best = 0.0;  // the longest best run over all maps
    Relation relation = Relation::None;
};

enum class FriendOutcome { Sent, Friend, Declined, Limit, NotFound, Failed };

struct DailyResult {
    std::string date;
    std::string player_id;
    std::string name;
    double dist = 0.0;
    double time = 0.0;  // 0 when the run did not finish
    std::string car;
    std::int64_t now = 0;
};

struct StarThresholds {
    std::string map;
    double first = 500.0;
    double second = 1500.0;
    double third = 3000.0;
};

struct Ticket {
    std::string digest;
    std::string purpose;
    std::string payload;
    std::int64_t expires = 0;
};

class Store {
public:
    virtual ~Store() = default;

    // Accounts. Logins match an e-mail or a name, case aside.
    virtual Outcome create_account(const NewAccount& fresh) = 0;
    virtual std::optional<Account> account_by_id(std::string_view player_id) = 0;
    virtual std::optional<Account> account_by_login(std::string_view login) = 0;
    virtual Outcome rename(std::string_view player_id, std::string_view name) = 0;
    virtual bool set_country(std::string_view player_id, std::string_view country) = 0;
    virtual bool set_livery(std::string_view player_id, const Json& livery) = 0;
    // Sets the password and ends every session of the account.
    virtual bool set_password(std::string_view player_id, std::string_view password_hash) = 0;
    // Removes the account and everything it owns, its daily results included.
    virtual bool delete_account(std::string_view player_id) = 0;

    // Sessions and reset links are kept as digests of their tokens, never the tokens.
    virtual bool add_session(std::string_view token_digest, std::string_view player_id,
                             std::int64_t now) = 0;
    virtual std::optional<std::string> session_player(std::string_view token_digest) = 0;
    virtual bool add_reset(std::string_view token_digest, std::string_view player_id,
                           std::int64_t expires) = 0;
    // The account a reset link belongs to, used up by this call; nothing when unknown or late.
    virtual std::optional<std::string> take_reset(std::string_view token_digest,
                                                  std::int64_t now) = 0;

    // Tickets: short-lived one-time grants a browser page hands out (a form's token, a
    // checkout order, a bound sign-in nonce), kept by digest with a purpose and a payload.
    // Putting fails when the digest is already held, so a nonce binds to one account only.
    // Tickets past their time are dropped on the way.
    virtual bool put_ticket(const Ticket& ticket, std::int64_t now) = 0;
    // The payload of a live ticket of that purpose, left in place.
    virtual std::optional<std::string> ticket(std::string_view digest, std::string_view purpose,
                                              std::int64_t now) = 0;
    // The same, used up by this call: of two processes taking one ticket, one gets it.
    virtual std::optional<std::string> take_ticket(std::string_view digest,
                                                   std::string_view purpose, std::int64_t now) = 0;

    // Owned items only grow: adding merges into what is held.
    virtual std::optional<std::vector<std::string>> items(std::string_view player_id) = 0;
    virtual bool add_items(std::string_view player_id, std::span<const std::string> items) = 0;

    // Scores: each player's best distance per map. A new best starts unverified.
    virtual bool keep_best_score(std::string_view player_id, const MapBest& run,
                                 std::int64_t now) = 0;
    // Marks the player's best on run.map verified, only while it is still run's distance (a
    // better run posted since stays unchecked); false when nothing was marked.
    virtual bool mark_verified(std::string_view player_id, const MapBest& run) = 0;
    virtual std::vector<MapBest> bests(std::string_view player_id) = 0;
    // Where a distance would place on a map, among the other players.
    virtual std::optional<Standing> placing(std::string_view map, std::string_view country,
                                            std::string_view player_id, double dist) = 0;
    virtual std::optional<Board> board(std::string_view map, std::string_view country,
                                       std::string_view player_id, int limit) = 0;
    // Stars summed over every map, then distance.
    virtual std::optional<Board> overall_board(std::string_view country, std::string_view player_id,
                                               int limit) = 0;
    virtual bool set_star_thresholds(std::span<const StarThresholds> maps) = 0;

    // Friends. A friend code is claimed once per player (IdTaken when another player holds
    // it). limit bounds a player's friends and unanswered requests together.
    virtual std::optional<std::string> friend_code(std::string_view player_id) = 0;
    virtual Outcome add_friend_code(std::string_view player_id, std::string_view code) = 0;
    virtual std::optional<std::string> player_by_code(std::string_view code) = 0;
    virtual Relation relation(std::string_view player_id, std::string_view other) = 0;
    // A request to other; answering other's own request instead makes the two friends.
    virtual FriendOutcome request_friend(std::string_view player_id, std::string_view other,
                                         int limit, std::int64_t now) = 0;
    // Answers other's request (NotFound when there is none).
    virtual FriendOutcome respond_friend(std::string_view player_id, std::string_view other,
                                         bool accept, int limit) = 0;
    // Ends a friendship, or withdraws a request sent to other.
    virtual bool remove_friend(std::string_view player_id, std::string_view other) = 0;
    // The players of one relation to player_id (Friend, Sent or Received), by name.
    virtual std::optional<std::vector<FriendRow>> friend_rows(std::string_view player_id,
                                                              Relation which) = 0;
    // Other players whose name holds text, case aside, with their relation to player_id.
    virtual std::optional<std::vector<FriendRow>> search_players(std::string_view player_id,
                                                                 std::string_view text,
                                                                 int limit) = 0;
    // The board of a map ("" for the overall one) among the player and the player's friends.
    virtual std::optional<FriendsBoard> friends_board(std::string_view player_id,
                                                      std::string_view map, int limit) = 0;

    // Daily results: each player's best of the day (farther, then quicker, then earlier).
    virtual bool keep_best_daily(const DailyResult& run) = 0;
    virtual std::optional<std::vector<DailyResult>> daily_top(std::string_view date, int limit) = 0;

    // Counts one hit of an address in a window and gives the window's count so far.
    virtual std::optional<int> count_hit(std::string_view bucket, std::string_view address,
                                         std::int64_t window, std::int64_t now) = 0;
};

}  // namespace tarvenza::server
