#pragma once
// The list of a leaderboard panel (the ranking's and the day's): "…" while the reply is on
// its way, then either a message or up to ten lines of cells in columns. Names and other
// texts of a reply are shown as they came, never read as keys; a name too long for its
// column ends in "…".
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/base/color.h"
#include "ui/kit/box_container.h"
#include "ui/kit/ui_context.h"

namespace tarvenza {

class BoardList : public BoxContainer {
public:
    static constexpr std::size_t MAX_LINES = 10;
    static constexpr double TEXT_SIZE = 23.0;
    static constexpr double LINE_HEIGHT = 30.0;
    static constexpr double RANK_WIDTH = 56.0;
    static constexpr double FLAG_WIDTH = 48.0;
    static constexpr double STARS_WIDTH = 80.0;
    static constexpr double RESULT_WIDTH = 140.0;
    static constexpr double MARK_WIDTH = 26.0;
    static constexpr double MARK_SIZE = 22.0;
    static constexpr std::string_view MARK_ICON = "check";
    static constexpr std::string_view WAITING = "…";

    // Messages wrap at this width.
    BoardList(const UIContext& ui, double width);
    // A list in a box that scrolls it when the window is too short for ten lines, added to
    // the column `parent` to take the room left in it.
    static BoardList& add_scrolling(BoxContainer& parent, const UIContext& ui, double width);

    // Empties the list and shows "…".
    void wait();
    // Empties the list and shows the translated text, wrapped.
    void message(std::string_view key);
    // Adds the translated text, wrapped, under what the list shows.
    void add_message(std::string_view key);

    // One line of the board, in the colour of its player (gold for the player's own).
    class Line {
    public:
        // "%d." of the rank.
        Line& rank(long long rank);
        // The name in the room the other cells leave, cut short with "…" when it is too long;
        // "?" when empty.
        Line& name(std::string_view name);
        // Any control in a column of that width (a flag).
        Line& cell(std::unique_ptr<Control> control, double width);
        // A text in a column of that width, at its right end.
        Line& value(std::string text, double width, Color col);
        Line& value(std::string text, double width) { return value(std::move(text), width, col_); }
        // The service's check mark for a result it has driven again and found true; the
        // column stays empty otherwise, so the cells of every line stay in line.
        Line& mark(bool verified);

    private:
        friend class BoardList;
        Line(const UIContext& ui, BoxContainer& row, Color col) : ui_(ui), row_(row), col_(col) {}
        const UIContext& ui_;
        BoxContainer& row_;
        Color col_;
    };
    // A new line at the end of the list; it pops in with the others (see pop_in).
    Line add_line(bool own);
    // All lines pop in together.
    void pop_in();

    // The player's own rows: the player id's first eight characters.
    static std::string own_tag(std::string_view player_id);

private:
    const UIContext& ui_;
    double width_;
};

}  // namespace tarvenza
