#pragma once
// The leaderboards as the game's web service answers them.
#include <string_view>

#include "ui/screens/boards.h"

namespace tarvenza {

class Scores;

class ServiceBoards final : public Boards {
public:
    // The scores must outlive the boards.
    explicit ServiceBoards(Scores& scores) : scores_(scores) {}

    void fetch_overall(Reply done) override;
    void fetch_leaderboard(std::string_view map_id, Reply done) override;
    void fetch_daily(std::string_view date, Reply done) override;
    void friends_api(std::string_view action, const Json& body, StatusReply done) override;

private:
    Scores& scores_;
};

}  // namespace tarvenza
