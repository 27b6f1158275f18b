/*
 * Builds the daily screen from one date: the left panel shows the map generated for it, the
 * player's best and the play button, and the right panel holds the day's board. The board is
 * filled through fill_board() alone, at once when there is no board service and otherwise when the
 * reply arrives. Both result lines, the player's own and the board's, format a time or a distance
 * through the same helper.
 */
#include "ui/screens/daily_screen.h"

#include "content/content.h"
#include "core/game.h"
#include "ui/kit/label.h"
#include "ui/kit/margin.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/screens/board_list.h"
#include "ui/screens/boards.h"
#include "ui/screens/cover_picture.h"
#include "ui/screens/main.h"
#include "ui/screens/tracks_screen.h"
#include "world/map_gen.h"

namespace tarvenza {

namespace {

constexpr double GAP = 20.0;
// The text wraps at the panel's width less its margins, so a long line breaks inside the panel.
constexpr double INNER_WIDTH = DailyScreen::LEFT_WIDTH - UI::PANEL_MARGINS.total().x;
constexpr double BOARD_WIDTH = DailyScreen::RIGHT_WIDTH - UI::PANEL_MARGINS.total().x;
constexpr double STRIP_HEIGHT = 90.0;

std::unique_ptr<Label> plain_text(const UIContext& ui, std::string s, double size, Color col) {
    auto label = std::make_unique<Label>(ui.font, std::move(s), UI::font_bold(size), col);
    label->set_mouse_filter(MouseFilter::Ignore);
    return label;
}

// A time above zero means a finished run and wins over the distance; without one the distance is
// shown in whole metres.
std::string result(const UIContext& ui, double time, double dist) {
    if (time > 0.0) return Game::fmt_time(time);
    return UI::fmt(ui, UIText::whole(dist)) + " m";
}

}  // namespace

// The date is read once, before the panels are built, and kept. The map, the best result and the
// board request therefore belong to the same day even if midnight passes while the screen is open.
DailyScreen::DailyScreen(Main& main)
    : BoxContainer(Axis::Column), main_(main), date_(main.ui().game.today()) {
    set_fills_parent(true);
    main_.set_background(BACKGROUND, 0.5);
    main_.add_top_bar(*this, "DAILY_TITLE");

    auto& padded = add(std::make_unique<Margin>(Margins::uniform(MARGIN)));
    padded.set_expands(true);
    padded.set_mouse_filter(MouseFilter::Ignore);
    auto& row = padded.add(std::make_unique<BoxContainer>(Axis::Row, GAP));
    row.set_align(Align::Center);
    row.set_mouse_filter(MouseFilter::Ignore);
    row.add(left_panel(MapGen::daily(date_)));
    row.add(right_panel());
}

std::unique_ptr<Control> DailyScreen::left_panel(const Json& map) {
    const UIContext& ui = main_.ui();
    auto panel = UI::panel();
    panel->set_min_size({LEFT_WIDTH, 0.0});
    auto& column = panel->add(std::make_unique<BoxContainer>(Axis::Column, 12.0));

    auto& date = column.add(std::make_unique<BoxContainer>(Axis::Row, 12.0));
    date.set_cross_align(Align::Center);
    date.add(UI::icon(ui, "calendar", 44.0));
    date.add(plain_text(ui, date_, 40.0, UI::GOLD));

    auto strip = std::make_unique<CoverPicture>(ui.content.tex(TracksScreen::card_path(map)));
    // The strip asks for a height only; its width comes from the column.
    strip->set_min_size({0.0, STRIP_HEIGHT});
    strip->set_expands(true);
    column.add(std::move(strip));

    auto desc = plain_text(ui, ui.tr("DAILY_DESC"), 22.0, UI::WHITE);
    // The helper makes bold text, so the description is set back to the regular face here.
    desc->set_style(UI::font(22.0));
    desc->set_wrap_width(INNER_WIDTH);
    column.add(std::move(desc));

    // The bests are kept by date, so this picks out the entry for this screen's day.
    const Json best = jobject(ui.game.daily_best(), date_);
    auto line = plain_text(ui, best_line(ui, best, jget(map, "finish", 0.0)), 24.0, UI::WHITE);
    line->set_name(std::string(BEST_LINE));
    line->set_wrap_width(INNER_WIDTH);
    column.add(std::move(line));

    // The play action holds Main and its own copy of the map, so it does not depend on this screen
    // or on the caller's map.
    Main* main = &main_;
    auto play = UI::gold_button(ui, "BTN_PLAY", [main, map] { main->play(map, RaceMode::daily); },
                                {.size = {260.0, 72.0}, .font_size = 36.0});
    auto& holder = column.add(std::make_unique<BoxContainer>(Axis::Row));
    holder.set_align(Align::Center);
    holder.add(std::move(play));
    return panel;
}

std::unique_ptr<Control> DailyScreen::right_panel() {
    const UIContext& ui = main_.ui();
    auto panel = UI::panel();
    panel->set_min_size({RIGHT_WIDTH, 0.0});
    auto& column = panel->add(std::make_unique<BoxContainer>(Axis::Column, 12.0));

    auto& header = column.add(std::make_unique<BoxContainer>(Axis::Row, 12.0));
    header.set_cross_align(Align::Center);
    header.add(UI::icon(ui, "trophy", 40.0));
    header.add(UI::label(ui, "DAILY_BOARD", {.size = 30.0, .col = UI::GOLD}));

    auto& list = BoardList::add_scrolling(column, ui, BOARD_WIDTH);
    list.set_name(std::string(BOARD));
    ask_board(list);
    return panel;
}

void DailyScreen::ask_board(BoardList& list) {
    const UIContext& ui = main_.ui();
    const std::string own = BoardList::own_tag(ui.game.setting("player_id", ""));
    Boards* boards = main_.links().boards;
    if (!boards) {
        // An empty object takes the same path as a failed request, so the offline text appears
        // without waiting.
        fill_board(ui, list, Json::object(), own);
        return;
    }
    // The list may be gone when the reply comes (the player left): then it is dropped.
    boards->fetch_daily(date_,
                        [&ui, list = &list, alive = list.lifetime(), own](const Json& reply) {
                            // The lifetime is tested before the raw list pointer is touched. The
                            // player's tag is captured as a string of its own, since ask_board()
                            // has long returned by then.
                            if (alive.alive()) fill_board(ui, *list, reply, own);
                        });
}

std::string DailyScreen::best_line(const UIContext& ui, const Json& best, double finish) {
    const double time = jget(best, "time", 0.0);
    const double dist = jget(best, "dist", 0.0);
    // With no time, a distance of 640 and a finish of 1800, the line shows 640 m as the best and
    // then the map's length. With neither time nor distance it shows the dash.
    const std::string shown = time > 0.0 || dist > 0.0 ? result(ui, time, dist) : "—";
    return ui.tr("DAILY_BEST") + ": " + shown + "   •   " + UI::fmt(ui, UIText::whole(finish)) +
           " m";
}

void DailyScreen::fill_board(const UIContext& ui, BoardList& list, const Json& reply,
                             std::string_view own_tag) {
    // A missing reply and an empty board are told apart: an empty object reads as offline, while
    // an object whose "top" has no rows reads as a board nobody is on yet.
    if (!reply.is_object() || reply.empty()) {
        list.message("DAILY_OFFLINE");
        return;
    }
    const Json top = jarray(reply, "top");
    if (top.empty()) {
        list.message("DAILY_EMPTY");
        return;
    }
    // The old content goes only once there are rows to put in its place.
    list.clear_children();
    for (std::size_t i = 0; i < top.size() && i < BoardList::MAX_LINES; ++i) {
        const Json& row = top[i];
        // A row without a player reads as an empty string, which would equal an empty tag; the
        // first test keeps such rows from being marked as the player's own.
        const bool own = !own_tag.empty() && jget(row, "player", "") == own_tag;
        list.add_line(own)
            .rank(static_cast<long long>(i) + 1)
            .name(jget(row, "name", ""))
            .value(result(ui, jget(row, "time", 0.0), jget(row, "dist", 0.0)),
                   BoardList::RESULT_WIDTH);
    }
    list.pop_in();
}

}  // namespace tarvenza
