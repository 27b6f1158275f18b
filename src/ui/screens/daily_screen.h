#pragma once
// The daily challenge: today's map with the player's best on it and its PLAY button, and the
// day's board.
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/json_util.h"
#include "ui/kit/box_container.h"

namespace tarvenza {

class BoardList;
class Game;
class Main;
struct UIContext;

class DailyScreen : public BoxContainer {
public:
    static constexpr std::string_view BACKGROUND = "assets/paint/menu_bg.jpg";
    static constexpr double MARGIN = 24.0;
    static constexpr double LEFT_WIDTH = 420.0;
    static constexpr double RIGHT_WIDTH = 500.0;

    // Names of the parts that tests look for.
    static constexpr std::string_view BOARD = "Board";
    static constexpr std::string_view BEST_LINE = "BestLine";

    explicit DailyScreen(Main& main);

    // "Your best: 1:02.35   •   1 800 m": the day's best time when the map was finished, else
    // the farthest distance, else a dash; then the map's length.
    static std::string best_line(const UIContext& ui, const Json& best, double finish);
    // The day's board from its reply: the first ten rows, the player's own in gold; the
    // offline text for an empty reply (the request failed).
    static void fill_board(const UIContext& ui, BoardList& list, const Json& reply,
                           std::string_view own_tag);

private:
    std::unique_ptr<Control> left_panel(const Json& map);
    std::unique_ptr<Control> right_panel();
    void ask_board(BoardList& list);

    Main& main_;
    std::string date_;
};

}  // namespace tarvenza
