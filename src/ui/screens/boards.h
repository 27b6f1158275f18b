#pragma once
// Where the leaderboards come from. The online game answers these; offline nobody does, and
// the ranking and daily screens show their offline state at once. Every reply arrives later,
// on the main thread, and may find its screen gone: the screens hold their lists weakly.
#include <functional>
#include <string_view>

#include "platform/io/json_util.h"

namespace tarvenza {

class Boards {
public:
    // The reply's body; empty when the request failed.
    using Reply = std::function<void(const Json& reply)>;
    // The HTTP status (0 when no answer came) and the body.
    using StatusReply = std::function<void(int status, const Json& reply)>;

    virtual ~Boards() = default;
    // The overall board and one track's board, each with "country", "world" and "me".
    virtual void fetch_overall(Reply done) = 0;
    virtual void fetch_leaderboard(std::string_view map_id, Reply done) = 0;
    // The day's board ("top"), for a date YYYY-MM-DD.
    virtual void fetch_daily(std::string_view date, Reply done) = 0;
    // A friends request ("leaderboard" with `map`, and the friends screen's own).
    virtual void friends_api(std::string_view action, const Json& body, StatusReply done) = 0;
};

}  // namespace tarvenza
