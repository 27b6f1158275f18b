#pragma once
// The leaderboards: the top ten of the overall or one track's board, by country, world or
// friends, with the player's own placing under them.
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/json_util.h"
#include "ui/kit/box_container.h"

namespace tarvenza {

class BoardList;
class Label;
class Main;

class RankingScreen : public BoxContainer {
public:
    static constexpr std::string_view BACKGROUND = "assets/paint/menu_bg.jpg";
    static constexpr std::string_view DEFAULT_COUNTRY = "PT";
    static constexpr double MARGIN = 12.0;
    static constexpr double BOARD_WIDTH = 820.0;

    // Names of the parts that tests look for.
    static constexpr std::string_view BOARD = "Board";
    static constexpr std::string_view PLAYER_LINE = "PlayerLine";
    static constexpr std::string_view MAP_TABS = "MapTabs";
    static constexpr std::string_view MANAGE_FRIENDS = "ManageFriends";

    explicit RankingScreen(Main& main);

private:
    // Fills a leaderboard list with the first ten rows, the player's own in gold; the offline
    // text when the request failed and the empty board's text when there are no rows. The
    // overall board shows each player's stars.
    void fill_rank(BoardList& list, const Json& rows, bool offline) const;
    bool overall() const;
    std::unique_ptr<Control> kind_row();
    std::unique_ptr<Control> map_tabs();
    std::unique_ptr<Control> scope_row();
    std::unique_ptr<Control> board();
    std::unique_ptr<Control> header();
    void ask(BoardList& list, Label& player_line);
    void ask_friends(BoardList& list, Label& player_line);
    // "You: 12 ★  •  3 400 m  •  #5".
    std::string placing(const Json& me, long long rank) const;

    Main& main_;
    std::string country_;
    std::string own_tag_;
};

}  // namespace tarvenza
