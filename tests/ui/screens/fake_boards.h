#pragma once
// Leaderboards that answer when the test says so: every request is kept with its callback,
// so a test can reply late, out of order or never.
#include <string>
#include <vector>

#include "ui/screens/boards.h"

namespace tarvenza::test {

class FakeBoards final : public Boards {
public:
    struct Request {
        std::string what;  // "overall", "map:<id>", "daily:<date>" or "friends:<action>"
        Json body;
        Reply reply;
        StatusReply status_reply;
    };

    void fetch_overall(Reply done) override { requests.push_back({"overall", {}, done, {}}); }
    void fetch_leaderboard(std::string_view map_id, Reply done) override {
        requests.push_back({"map:" + std::string(map_id), {}, done, {}});
    }
    void fetch_daily(std::string_view date, Reply done) override {
        requests.push_back({"daily:" + std::string(date), {}, done, {}});
    }
    void friends_api(std::string_view action, const Json& body, StatusReply done) override {
        requests.push_back({"friends:" + std::string(action), body, {}, done});
    }

    // Board rows ranked from 1, named "Driver 1", "Driver 2", ..., of players "p0000001", ...
    static Json rows(int n) {
        Json list = Json::array();
        for (int i = 1; i <= n; ++i) {
            char player[16];
            std::snprintf(player, sizeof player, "p%07d", i);
            list.push_back({{"rank", i},
                            {"player", player},
                            {"name", "Driver " + std::to_string(i)},
                            {"country", "FR"},
                            {"stars", 30 - i},
                            {"dist", 10000.0 - i * 100},
                            {"time", 0.0}});
        }
        return list;
    }

    std::vector<Request> requests;
};

}  // namespace tarvenza::test
