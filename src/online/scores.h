#pragma once
// The competitive side on the service: the score post of a registered player's endless
// career run (with the run's pedal tape, which the service drives again to check it), the
// per-track and overall boards, the friends calls, and the daily challenge's results, which
// every player posts and reads (by player id, without a token).
//
// Every reply is handed on as a value: the board or {} when the call failed, so a screen
// shows its offline state and nothing is cached.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/run_stats.h"
#include "online/service_api.h"
#include "online/service_message.h"
#include "platform/base/lifetime.h"
#include "platform/base/signal.h"
#include "platform/io/json_util.h"
#include "race/run_tape.h"

namespace tarvenza {

class Content;
class Game;

class Scores {
public:
    using Reply = std::function<void(const Json& reply)>;
    using StatusReply = std::function<void(int status, const Json& reply)>;

    static constexpr std::chrono::milliseconds DAILY_TIMEOUT{8'000};
    // What a guest's friends call answers without asking the service.
    static constexpr int GUEST_STATUS = 403;
    // The longest tape the service takes with a score (it drives every step of it again), in
    // coded runs and in steps: half an hour of driving.
    static constexpr std::size_t TAPE_RUNS_MAX = 8192;
    static constexpr std::uint64_t TAPE_STEPS_MAX = 30 * 60 * 120;

    // All three must outlive the scores. Posts the daily results Game announces.
    Scores(ServiceApi& api, Game& game, const Content& content);

    // The run's places, {country_rank, world_rank}, or {} when there are none to show: a
    // guest, a run that is not an endless career run, the command-line test modes, a failed
    // post, or a reply without both places. The run's tape goes with the score for the
    // service to check it, unless the service would refuse it: then the score goes alone.
    void submit_score(std::string_view map_id, const RunStats& run,
                      const std::optional<RunTape>& tape, Reply done);
    // {"country", "world", "me"}, or {} when the call failed.
    void fetch_overall(Reply done);
    void fetch_leaderboard(std::string_view map_id, Reply done);
    // {"top"}, or {} when the call failed.
    void fetch_daily(std::string_view date, Reply done);
    // POST "/friends/<action>" with the token added; a guest gets 403 {"error": "account"}
    // at once and nothing is sent.
    void friends_api(std::string_view action, const Json& body, StatusReply done);
    // A daily result that beat the day's local best; the reply is not read and a failure is
    // not retried.
    void post_daily(const std::string& date, double dist, double time, bool finished);

    // What the friends screen shows after a friend request.
    static ServiceMessage friend_request_message(int status, const Json& reply);
    // What it shows in place of a search's results: nothing (ok, no key) when there are
    // results to list.
    static ServiceMessage friend_search_message(int status, const Json& reply);

private:
    // The board query: the player's country and id.
    std::string board_query() const;
    void fetch_board(std::string path, Reply done);

    ServiceApi& api_;
    Game& game_;
    const Content& content_;
    Connection daily_posts_;
    Lifetime lifetime_;
};

}  // namespace tarvenza
