/*
 * Shows one leaderboard, chosen by the kind, track and scope kept in Main, and lets the player
 * switch between them. A button stores its choice in Main and asks for a rebuild, so the selection
 * outlives the screen. While being built, the screen lays out an empty list and player line, then
 * asks for the scores. The reply comes through a callback that checks the list is still alive
 * before it fills in the rows and the player's own placing.
 */
#include "ui/screens/ranking_screen.h"

#include <algorithm>
#include <vector>

#include "content/content.h"
#include "core/game.h"
#include "ui/kit/label.h"
#include "ui/kit/margin.h"
#include "ui/kit/ui.h"
#include "ui/kit/ui_text.h"
#include "ui/overlays/creator_draft.h"
#include "ui/screens/board_list.h"
#include "ui/screens/boards.h"
#include "ui/screens/main.h"
#include "ui/screens/scroll_row.h"

namespace tarvenza {

namespace {

// The kind and scope are held in Main as these texts. COUNTRY and WORLD are also the keys of the
// row arrays in a leaderboard reply, so changing either would break the reading of replies too.
constexpr std::string_view OVERALL = "overall";
constexpr std::string_view PER_MAP = "map";
constexpr std::string_view COUNTRY = "country";
constexpr std::string_view WORLD = "world";
constexpr std::string_view FRIENDS = "friends";

// Measured so that the ten lines of a full board show without scrolling on the smallest
// window, the track tabs' row included.
constexpr double ROW_GAP = 6.0;
constexpr Vec2 KIND_SIZE{260.0, 46.0};
constexpr Vec2 SCOPE_SIZE{230.0, 46.0};
// Small enough for the longest translation to keep clear of the centred scopes.
constexpr double MANAGE_FONT = 20.0;
constexpr double TAB_HEIGHT = 42.0;
constexpr Color SCOPE_OFF{0.32f, 0.21f, 0.13f, 1.0f};
constexpr double FLAG_HEIGHT = 26.0;
constexpr double LIST_WIDTH = RankingScreen::BOARD_WIDTH - 44.0;

std::string metres(const UIContext& ui, double m) { return UI::fmt(ui, UIText::whole(m)) + " m"; }

std::unique_ptr<BoxContainer> centred_row(double spacing) {
    auto row = std::make_unique<BoxContainer>(Axis::Row, spacing);
    row->set_align(Align::Center);
    row->set_cross_align(Align::Center);
    row->set_mouse_filter(MouseFilter::Ignore);
    return row;
}

}  // namespace

RankingScreen::RankingScreen(Main& main) : BoxContainer(Axis::Column), main_(main) {
    set_fills_parent(true);
    const UIContext& ui = main_.ui();
    main_.set_background(BACKGROUND, 0.5);
    main_.add_top_bar(*this, "RANKING_TITLE");

    const std::vector<std::string> tracks = ui.content.tracks();
    // The remembered track may be unset or absent from the present list; the first track then
    // takes its place, or an empty id when there are no tracks. This must come before the tabs and
    // the request, which both use it.
    if (std::find(tracks.begin(), tracks.end(), main_.rank_map) == tracks.end())
        main_.rank_map = tracks.empty() ? std::string() : tracks.front();
    // Both members are set before any part is built: the scope row and the header read the
    // country, and filling the list compares each row with the player's tag.
    country_ = ui.game.setting("country", std::string(DEFAULT_COUNTRY));
    own_tag_ = BoardList::own_tag(ui.game.setting("player_id", ""));

    auto& padded = add(std::make_unique<Margin>(Margins::uniform(MARGIN)));
    padded.set_expands(true);
    padded.set_mouse_filter(MouseFilter::Ignore);
    auto& body = padded.add(std::make_unique<BoxContainer>(Axis::Column, ROW_GAP));
    body.set_mouse_filter(MouseFilter::Ignore);
    body.add(kind_row());
    if (!overall()) body.add(map_tabs());
    body.add(scope_row());
    body.add(board());
    if (auto invitation = main_.guest_button()) {
        auto& corner = body.add(std::make_unique<BoxContainer>(Axis::Row));
        corner.set_align(Align::End);
        corner.set_mouse_filter(MouseFilter::Ignore);
        corner.add(std::move(invitation));
    }
}

// Whatever is not the per-track kind counts as overall, so an unset kind shows the overall board.
bool RankingScreen::overall() const { return main_.rank_kind != PER_MAP; }

std::unique_ptr<Control> RankingScreen::kind_row() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto row = centred_row(16.0);
    for (const auto& [key, kind] :
         {std::pair{tr_key("RANK_OVERALL"), OVERALL}, std::pair{tr_key("RANK_PER_MAP"), PER_MAP}}) {
        if (main_.rank_kind == kind) {
            // The chosen kind gets an empty handler, so pressing it again does not rebuild the
            // screen or repeat the request.
            row->add(UI::gold_button(ui, key, {}, {.size = KIND_SIZE, .font_size = 28.0}));
            continue;
        }
        row->add(UI::wood_button(ui, key,
                                 [main, kind] {
                                     // Stored before the rebuild, because the new screen reads the
                                     // choice in its constructor.
                                     main->rank_kind = std::string(kind);
                                     main->rebuild();
                                 },
                                 {.size = KIND_SIZE, .font_size = 28.0}));
    }
    return row;
}

std::unique_ptr<Control> RankingScreen::map_tabs() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto row = centred_row(8.0);
    for (const std::string& id : ui.content.tracks()) {
        const Color col = id == main_.rank_map ? UI::RED : UI::NAVY_L;
        auto tab = UI::button(ui, "",
                              [main, id] {
                                  // The id is captured as a copy, since the loop's reference does
                                  // not last until the tab is pressed.
                                  main->rank_map = id;
                                  main->rebuild();
                              },
                              {.col = col, .size = {150.0, TAB_HEIGHT}, .font_size = 22.0});
        // A pack's name for its track is shown as it is, never read as a key.
        tab->set_text(ui.content.map_name(id));
        row->add(std::move(tab));
    }
    // The tabs sit in a scrolling strip with no minimum width, so many tracks do not force the
    // screen wider. Its height is stated as the tab's 42 plus 8, 50 in all.
    auto strip = std::make_unique<ScrollRow>();
    strip->set_name(std::string(MAP_TABS));
    strip->set_min_size({0.0, TAB_HEIGHT + 8.0});
    strip->add(std::move(row));
    return strip;
}

std::unique_ptr<Control> RankingScreen::scope_row() {
    const UIContext& ui = main_.ui();
    Main* main = &main_;
    auto row = centred_row(0.0);
    const std::string flag = CreatorDraft::flag_icon(country_);
    const struct {
        std::string_view key, scope;
        std::string icon;
    } scopes[] = {{tr_key("RANK_NATIONAL"), COUNTRY, flag},
                  {tr_key("RANK_WORLD"), WORLD, "trophy"},
                  {tr_key("RANK_FRIENDS"), FRIENDS, "ic_person"}};
    for (const auto& s : scopes) {
        const Color col = main_.rank_scope == s.scope ? UI::RED : SCOPE_OFF;
        // Copies the scope's text view out of the local table, which is gone when the button is
        // pressed. The view itself points at a constant, so it stays valid.
        row->add(UI::button(ui, s.key,
                            [main, scope = s.scope] {
                                main->rank_scope = std::string(scope);
                                main->rebuild();
                            },
                            {.col = col, .size = SCOPE_SIZE, .font_size = 24.0, .icon = s.icon}));
    }
    // The button for managing friends is for registered players on the friends' scope; in other
    // cases the bare row is enough.
    if (main_.rank_scope != FRIENDS || !ui.game.is_registered()) return row;

    // The friends' own screen, at the right end level with the scopes, which stay centred.
    auto band = std::make_unique<Control>();
    // The band holds two rows that both fill it, one centred and one aligned to the end. In a
    // single row the extra button would take part in the centring and shift the scopes to the
    // left.
    band->set_mouse_filter(MouseFilter::Ignore);
    band->set_min_size({0.0, SCOPE_SIZE.y});
    row->set_fills_parent(true);
    band->add(std::move(row));
    auto end = centred_row(0.0);
    end->set_align(Align::End);
    end->set_fills_parent(true);
    auto manage = UI::button(ui, "FRIENDS_MANAGE", [main] { main->show_screen(Main::FRIENDS); },
                             {.col = UI::GREEN,
                              .size = {0.0, SCOPE_SIZE.y},
                              .font_size = MANAGE_FONT,
                              .icon = "ic_person"});
    manage->set_name(std::string(MANAGE_FRIENDS));
    end->add(std::move(manage));
    band->add(std::move(end));
    return band;
}

std::unique_ptr<Control> RankingScreen::board() {
    const UIContext& ui = main_.ui();
    auto column = std::make_unique<BoxContainer>(Axis::Column, ROW_GAP);
    column->set_expands(true);
    column->set_mouse_filter(MouseFilter::Ignore);

    auto& holder = column->add(centred_row(0.0));
    // Overrides the row's usual centring across, so the panel is stretched to the full height left
    // for the board and the list has room to scroll.
    holder.set_cross_align(Align::Fill);
    holder.set_expands(true);
    auto panel = UI::panel();
    panel->set_min_size({BOARD_WIDTH, 0.0});
    auto& inside = panel->add(std::make_unique<BoxContainer>(Axis::Column, ROW_GAP));
    inside.add(header());
    auto& list = BoardList::add_scrolling(inside, ui, LIST_WIDTH);
    list.set_name(std::string(BOARD));
    holder.add(std::move(panel));

    auto line = std::make_unique<Label>(ui.font, "", UI::font_bold(26.0, 3.0), UI::GOLD);
    line->set_name(std::string(PLAYER_LINE));
    line->set_align(TextAlign::Center);
    line->set_mouse_filter(MouseFilter::Ignore);
    auto& player_line = column->add(std::move(line));
    // Asked last, when the column already owns the list and the label that the callbacks refer to.
    // Without a service the list is filled before this call even returns.
    ask(list, player_line);
    return column;
}

std::unique_ptr<Control> RankingScreen::header() {
    const UIContext& ui = main_.ui();
    auto row = std::make_unique<BoxContainer>(Axis::Row, 12.0);
    row->set_cross_align(Align::Center);
    std::string title;
    // A scope that is neither the country's nor the friends' is titled as the world's, matching
    // how ask picks its rows.
    if (main_.rank_scope == COUNTRY) {
        row->add(main_.flag_icon(country_));
        title = ui.tr("RANK_NATIONAL") + " — " + country_;
    } else if (main_.rank_scope == FRIENDS) {
        row->add(UI::icon(ui, "ic_person", 36.0));
        title = ui.tr("RANK_FRIENDS");
    } else {
        row->add(UI::icon(ui, "trophy", 36.0));
        title = ui.tr("RANK_WORLD");
    }
    title += "  •  ";
    title += overall() ? ui.tr("RANK_OVERALL_SUB") : ui.content.map_name(main_.rank_map);
    row->add(std::make_unique<Label>(ui.font, std::move(title), UI::font_bold(28.0), UI::GOLD));
    return row;
}

void RankingScreen::ask(BoardList& list, Label& player_line) {
    if (main_.rank_scope == FRIENDS) {
        ask_friends(list, player_line);
        return;
    }
    Boards* boards = main_.links().boards;
    // With no boards service the list shows the offline message at once and the player line stays
    // empty.
    if (!boards) {
        fill_rank(list, Json::array(), true);
        return;
    }
    // A reply for a list that is gone (the player left, or chose another board) is dropped.
    const bool national = main_.rank_scope == COUNTRY;
    auto done = [this, &list, &player_line, alive = list.lifetime(), national](const Json& reply) {
        // Must come before anything else is touched: the list's lifetime also vouches for this
        // screen and the player line, which belong to the same tree of controls.
        if (!alive.alive()) return;
        // An empty or non-object reply counts as offline. A proper reply whose rows are empty is
        // not a failure and leads to the message for an empty board.
        const bool failed = !reply.is_object() || reply.empty();
        fill_rank(list, jarray(reply, national ? COUNTRY : WORLD), failed);
        const Json me = jobject(reply, "me");
        // The world rank decides whether the player is placed at all, on the national board too.
        // With a world rank of 40 and a country rank of 3, the national board shows #3; with a
        // world rank of 0 the line stays empty.
        if (!me.empty() && jget<long long>(me, "world_rank", 0) > 0)
            player_line.set_text(
                placing(me, jget<long long>(me, national ? "country_rank" : "world_rank", 0)));
    };
    if (overall())
        boards->fetch_overall(std::move(done));
    else
        boards->fetch_leaderboard(main_.rank_map, std::move(done));
}

void RankingScreen::ask_friends(BoardList& list, Label& player_line) {
    // A guest has no friends to rank: nothing is asked.
    if (!main_.ui().game.is_registered()) {
        list.message("FRIENDS_GUEST");
        if (auto invitation = main_.guest_button()) {
            auto row = centred_row(0.0);
            row->add(std::move(invitation));
            list.add(std::move(row));
        }
        return;
    }
    Boards* boards = main_.links().boards;
    if (!boards) {
        fill_rank(list, Json::array(), true);
        return;
    }
    // An empty track id asks for the friends' overall board.
    const Json body{{"map", overall() ? std::string() : main_.rank_map}};
    boards->friends_api(
        "leaderboard", body,
        [this, &list, &player_line, alive = list.lifetime()](int status, const Json& reply) {
            if (!alive.alive()) return;
            // Success is judged by the status here, not by the reply's content as in ask.
            const bool ok = status == 200;
            const Json rows = ok ? jarray(reply, "friends") : Json::array();
            fill_rank(list, rows, !ok);
            // A single row leaves nobody to compare with, so a hint follows it. It has to come
            // after fill_rank, which clears the list before writing rows.
            if (ok && rows.size() <= 1) list.add_message("FRIENDS_EMPTY_HINT");
            const Json me = jobject(reply, "me");
            if (!me.empty())
                player_line.set_text(placing(me, jget<long long>(me, "friends_rank", 0)));
        });
}

std::string RankingScreen::placing(const Json& me, long long rank) const {
    const UIContext& ui = main_.ui();
    std::string value = metres(ui, jget(me, "dist", 0.0));
    // On the overall board the stars go before the distance: 12 stars, 340 metres and rank 7 read
    // "12 ★  •  340 m  •  #7" after the word for the player. The rank is passed as text even for
    // %d.
    if (overall()) value = std::to_string(jget<long long>(me, "stars", 0)) + " ★  •  " + value;
    return UIText::filled("%s: %s  •  #%d", {ui.tr("YOU"), value, std::to_string(rank)});
}

// Ends in one of three states: the offline message, the message for an empty board, or the rows.
// The offline flag is tested first, so a failed request is not reported as a board without scores.
void RankingScreen::fill_rank(BoardList& list, const Json& rows, bool offline) const {
    const UIContext& ui = main_.ui();
    if (offline) {
        list.message("DAILY_OFFLINE");
        return;
    }
    if (!rows.is_array() || rows.empty()) {
        list.message("RANK_EMPTY");
        return;
    }
    list.clear_children();
    // Rows past the list's limit are dropped. A row that carries no rank gets its position, so the
    // third one reads 3.
    for (std::size_t i = 0; i < rows.size() && i < BoardList::MAX_LINES; ++i) {
        const Json& row = rows[i];
        // The tag must not be empty: a row without a player field reads as an empty text, and
        // would otherwise be marked as the player's own.
        const bool own = !own_tag_.empty() && jget(row, "player", "") == own_tag_;
        auto line = list.add_line(own);
        line.rank(jget<long long>(row, "rank", static_cast<long long>(i) + 1))
            .name(jget(row, "name", ""));
        line.cell(main_.flag_icon(jget(row, "country", ""), FLAG_HEIGHT), BoardList::FLAG_WIDTH);
        // Stars are a column of the overall board only. The calls on the line run in column order:
        // rank, name, flag, stars, result.
        if (overall())
            line.value(std::to_string(jget<long long>(row, "stars", 0)) + " ★",
                       BoardList::STARS_WIDTH, UI::GOLD);
        line.value(metres(ui, jget(row, "dist", 0.0)), BoardList::RESULT_WIDTH)
            .mark(jget(row, "verified", false));
    }
    // Started once, after the last line is in, so that it covers all of them.
    list.pop_in();
}

}  // namespace tarvenza
