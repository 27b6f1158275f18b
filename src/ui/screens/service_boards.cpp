/*
 * Passes each request straight on to the Scores object and moves the callback along with it;
 * nothing is cached, checked or answered here.
 */
#include "ui/screens/service_boards.h"

#include "online/scores.h"

namespace tarvenza {

void ServiceBoards::fetch_overall(Reply done) { scores_.fetch_overall(std::move(done)); }

void ServiceBoards::fetch_leaderboard(std::string_view map_id, Reply done) {
    scores_.fetch_leaderboard(map_id, std::move(done));
}

void ServiceBoards::fetch_daily(std::string_view date, Reply done) {
    scores_.fetch_daily(date, std::move(done));
}

void ServiceBoards::friends_api(std::string_view action, const Json& body, StatusReply done) {
    scores_.friends_api(action, body, std::move(done));
}

}  // namespace tarvenza
