// The ranking screen: which board it asks for, how it fills the list and the player's line,
// and that only the latest request's reply shows.
#include "ui/screens/ranking_screen.h"

#include <gtest/gtest.h>

#include "fake_boards.h"
#include "front_end_world.h"
#include "ui/kit/picture.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/ui.h"
#include "ui/screens/board_list.h"
#include "ui/screens/name_cell.h"

namespace tarvenza {
namespace {

using test::FakeBoards;
using test::FrontEndWorld;

class RankingScreenTest : public FrontEndWorld {
protected:
    void SetUp() override {
        FrontEndWorld::SetUp();
        // This id matches the third row that FakeBoards::rows makes, which is how tests get a line
        // of the player's own at index 2.
        game().settings()["player_id"] = "p0000003-aaaa-bbbb";
        game().settings()["country"] = "FR";
    }
    // Nothing undoes this within a test, so guest cases must run before the first call. It takes
    // effect on the screen at the next rebuild.
    void register_player() {
        game().settings()["token"] = "t";
        game().settings()["has_password"] = true;
    }
    // The per-track board of the first track, as a player who has not chosen one sees it.
    void main_rank_per_map() {
        // The choice is made after opening and needs the rebuild to show. The empty track is
        // filled in with the first one, "douro" here.
        open("ranking");
        main().rank_kind = "map";
        main().rank_map = "";
        main().rebuild();
    }
    // Looked up at each call, since a rebuild may replace the list and leave an older pointer
    // dangling.
    BoardList* board() { return main().find_as<BoardList>(RankingScreen::BOARD); }
    std::string player_line() {
        const auto* line = main().find_as<Label>(RankingScreen::PLAYER_LINE);
        // "(none)" tells a missing label from one that is there but empty, which is what a player
        // without a score gets.
        return line ? line->text() : "(none)";
    }
    // The labels of one line of the board, in order.
    std::vector<Label*> cells(std::size_t line) {
        // Pictures are not collected, so with a flag shown the order is rank, name, stars,
        // distance. A country code without a flag becomes a label itself and moves the last two
        // along by one.
        std::vector<Label*> labels;
        collect(*board()->children().at(line), labels);
        return labels;
    }
    // A board reply with those national and world rows and that placing of the player.
    static Json reply(Json country, Json world, Json me) {
        return {
            {"country", std::move(country)}, {"world", std::move(world)}, {"me", std::move(me)}};
    }
    // The three placings differ, so the number on the player's line tells which one was read. A
    // world rank of 0 stands for no score, even though the country rank here remains 4.
    static Json me(long long world_rank) {
        return {{"world_rank", world_rank},
                {"country_rank", 4},
                {"friends_rank", 2},
                {"stars", 17},
                {"dist", 12345.6}};
    }
    // That kind's national board, answered with these rows.
    void full_board(const char* kind, const Json& rows) {
        main().rank_kind = kind;
        main().rebuild();
        // The rebuild sends a new request, and the last one in the list is its own. The test must
        // have set boards first, or there is no request to answer. The same rows go to both lists,
        // so the scope doesn't matter.
        fake.requests.back().reply(reply(rows, rows, me(40)));
        run(1.0);
    }
    // Takes no part until a test points boards at it; a test that doesn't is playing offline.
    FakeBoards fake;
};

TEST_F(RankingScreenTest, TheBoardShowsTheFirstTenRowsWithThePlayersOwnInGold) {
    // Set before the screen opens, because the request goes out while the screen is being built.
    boards = &fake;
    open("ranking");
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].what, "overall");
    EXPECT_TRUE(shows(std::string(BoardList::WAITING)));

    // The world list is left empty, so a screen that read the wrong scope would show no lines. Of
    // the 25 rows ten are kept, and "Driver 11" is the first that must be missing.
    fake.requests[0].reply(reply(FakeBoards::rows(25), Json::array(), me(40)));
    run(0.5);
    ASSERT_EQ(board()->children().size(), BoardList::MAX_LINES);
    const std::vector<Label*> first = cells(0);
    ASSERT_EQ(first.size(), 4u) << "rank, name, stars and distance beside the flag";
    EXPECT_EQ(first[0]->text(), "1.");
    EXPECT_EQ(first[1]->text(), "Driver 1");
    EXPECT_EQ(first[2]->text(), "29 ★");
    EXPECT_EQ(first[3]->text(), "9,900 m");
    EXPECT_EQ(first[1]->color(), UI::WHITE);
    EXPECT_EQ(first[3]->color(), UI::WHITE);
    // The third row carries the player's id from SetUp, so all its cells turn gold while the first
    // line stays white.
    for (const Label* cell : cells(2)) EXPECT_EQ(cell->color(), UI::GOLD) << cell->text();
    EXPECT_FALSE(shows("Driver 11"));
    // The reply places the player 40th in the world, 4th at home and 2nd among friends; the
    // national board takes the 4. The distance 12345.6 is cut to 12,345.
    EXPECT_EQ(player_line(), ui().tr("YOU") + ": 17 ★  •  12,345 m  •  #4")
        << "the national placing, from the reply's own";
}

// A result the service has driven again and found true carries the green check; the others
// keep its column empty, so the cells of every line stay in line.
TEST_F(RankingScreenTest, VerifiedResultsCarryTheCheckMark) {
    boards = &fake;
    open("ranking");
    Json rows = FakeBoards::rows(3);
    rows[0]["verified"] = true;
    rows[1]["verified"] = false;
    fake.requests[0].reply(reply(rows, Json::array(), me(0)));
    run(0.5);
    ASSERT_EQ(board()->children().size(), 3u);
    // The mark comes after the flag in a line, so it is the last picture found.
    const auto mark = [&](std::size_t line) {
        std::vector<Picture*> pictures;
        collect(*board()->children().at(line), pictures);
        return pictures.empty() ? nullptr : pictures.back();
    };
    for (std::size_t line = 0; line < 3; ++line) ASSERT_NE(mark(line), nullptr) << line;
    EXPECT_EQ(mark(0)->texture(), UI::tex(ui(), BoardList::MARK_ICON));
    // The comparison above would also hold if the icon failed to load and both sides were null.
    EXPECT_NE(mark(0)->texture(), nullptr);
    EXPECT_EQ(mark(0)->modulate(), UI::GREEN);
    // The picture exists but has no texture: it still takes up its width, which keeps the columns
    // level.
    EXPECT_EQ(mark(1)->texture(), nullptr);
    EXPECT_EQ(mark(2)->texture(), nullptr) << "a row without the flag is unverified";
    for (std::size_t line = 1; line < 3; ++line) {
        // The distance is the last label of a line, so it would shift first if an unmarked line
        // dropped its picture.
        EXPECT_EQ(cells(line).back()->global_bounds().x, cells(0).back()->global_bounds().x)
            << "the distances of line " << line << " and the first line share a column";
        EXPECT_EQ(mark(line)->global_bounds().x, mark(0)->global_bounds().x);
    }
}

// On the smallest window, with the track tabs taking their row, the ten lines all show.
TEST_F(RankingScreenTest, AFullBoardShowsItsTenLinesWithoutScrolling) {
    boards = &fake;
    open("ranking");
    for (const char* kind : {"overall", "map"}) {
        SCOPED_TRACE(kind);
        // Twelve rows are more than the board shows, so it is filled to its limit of ten.
        full_board(kind, FakeBoards::rows(12));
        ASSERT_EQ(board()->children().size(), BoardList::MAX_LINES);
        // Relies on the board lying two levels below its scroll box; if that nesting changes, the
        // cast gives null and the assertion stops the test.
        const auto* scroll = dynamic_cast<const ScrollBox*>(board()->parent()->parent());
        ASSERT_NE(scroll, nullptr);
        EXPECT_EQ(scroll->max_offset(), 0.0);
        const Rect last = board()->children().back()->global_bounds();
        EXPECT_LE(last.y + last.h, scroll->global_bounds().y + scroll->global_bounds().h);
    }
}

// A name too long for its column ends in "…" within it, however wide the column; one that
// fits is whole.
TEST_F(RankingScreenTest, ANameTooLongForItsColumnEndsInAnEllipsis) {
    boards = &fake;
    open("ranking");
    for (const char* kind : {"overall", "map"}) {
        SCOPED_TRACE(kind);
        Json rows = FakeBoards::rows(5);
        rows[4]["name"] = "Maximiliano Fernández de la Peña y Oliveira Santos da Costa";
        full_board(kind, rows);
        std::vector<NameCell*> names;
        collect(*board(), names);
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(names[0]->shown(), "Driver 1");
        const std::string& cut = names[4]->shown();
        EXPECT_TRUE(cut.starts_with("Maximiliano")) << cut;
        EXPECT_TRUE(cut.ends_with(NameCell::ELLIPSIS)) << cut;
        // Measured in the board's own bold font and size, since another font would give another
        // width. Half a pixel allows for rounding.
        EXPECT_LE(font().line_width(cut, UI::font_bold(BoardList::TEXT_SIZE)),
                  names[4]->size().x + 0.5);
    }
}

TEST_F(RankingScreenTest, APlayerWithoutAScoreOnTheBoardGetsNoPlayersLine) {
    boards = &fake;
    main_rank_per_map();
    for (const char* scope : {"country", "world"}) {
        SCOPED_TRACE(scope);
        main().rank_scope = scope;
        main().rebuild();
        ASSERT_FALSE(fake.requests.empty());
        EXPECT_EQ(fake.requests.back().what, "map:douro");
        // Both lists have rows, so an empty player's line can only come from the placing of 0, not
        // from an empty board.
        fake.requests.back().reply(reply(FakeBoards::rows(3), FakeBoards::rows(3), me(0)));
        run(0.1);
        EXPECT_EQ(player_line(), "");
        EXPECT_EQ(board()->children().size(), 3u);
    }
    main().rank_scope = "world";
    main().rebuild();
    fake.requests.back().reply(reply(FakeBoards::rows(3), FakeBoards::rows(3), me(8)));
    run(0.1);
    // On a track's board the line leaves out the stars that the overall board shows, though the
    // reply still holds 17.
    EXPECT_EQ(player_line(), ui().tr("YOU") + ": 12,345 m  •  #8") << "the world placing";
}

TEST_F(RankingScreenTest, OnlyTheLatestScopesReplyShows) {
    boards = &fake;
    open("ranking");
    ASSERT_EQ(fake.requests.size(), 1u);
    press(button("RANK_WORLD"));
    // The first request is still unanswered at this point. The fake keeps both, so the test can
    // answer them in the wrong order.
    ASSERT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(main().rank_scope, "world");

    Json world = FakeBoards::rows(2);
    world[0]["name"] = "World Champion";
    // The newer request is answered first. If the screen took whatever came last, the national
    // rows would then replace these.
    fake.requests[1].reply(reply(Json::array(), world, me(1)));
    Json national = FakeBoards::rows(2);
    national[0]["name"] = "National Hero";
    fake.requests[0].reply(reply(national, Json::array(), me(1)));  // late
    run(0.1);
    EXPECT_TRUE(shows("World Champion"));
    EXPECT_FALSE(shows("National Hero"));

    // And after leaving the screen, a reply changes nothing.
    main().show_screen("menu");
    main().show_screen("ranking");
    ASSERT_EQ(fake.requests.size(), 3u);
    main().show_screen("menu");
    // The rows stand in both lists, so whichever scope the screen had, they would show if the
    // reply were still taken.
    fake.requests[2].reply(reply(world, world, me(1)));
    run(0.1);
    EXPECT_FALSE(shows("World Champion"));
}

TEST_F(RankingScreenTest, NamesAndCountriesFromAReplyAreShownAsTheyCame) {
    boards = &fake;
    open("ranking");
    main().rank_scope = "world";
    main().rebuild();
    Json rows = FakeBoards::rows(3);
    // A real text key, so showing its translation instead would be caught by the check that the
    // translated text is absent.
    rows[0]["name"] = "BTN_PLAY";
    rows[1]["name"] = "[b]bold[/b] %s";
    rows[2]["country"] = "../../etc";
    // Index 2 is the third line, so its place gives "3." once the rank is gone.
    rows[2].erase("rank");
    fake.requests.back().reply(reply(Json::array(), rows, me(1)));
    run(0.1);
    EXPECT_TRUE(shows("BTN_PLAY"));
    EXPECT_FALSE(shows(ui().tr("BTN_PLAY")));
    EXPECT_TRUE(shows("[b]bold[/b] %s"));
    EXPECT_EQ(cells(2)[0]->text(), "3.") << "a row without a rank counts its place";
    // With no flag to draw, the code takes a label right after the name, at the index where the
    // stars usually stand.
    EXPECT_EQ(cells(2)[2]->text(), "../../etc") << "a code without a flag, as text";
}

TEST_F(RankingScreenTest, TheFriendsBoardAsksOnlyForARegisteredPlayer) {
    boards = &fake;
    open("ranking");
    main().rank_scope = "friends";
    // Opening the screen has already asked for the overall board; clearing that leaves just what
    // the rebuild sends.
    fake.requests.clear();
    main().rebuild();
    EXPECT_TRUE(fake.requests.empty()) << "a guest has no friends to rank";
    EXPECT_TRUE(shows(ui().tr("FRIENDS_GUEST")));

    register_player();
    main().rebuild();
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].what, "friends:leaderboard");
    // An empty track asks for the overall friends board; the track's board below sends "douro" in
    // the same field.
    EXPECT_EQ(fake.requests[0].body, (Json{{"map", ""}}));
    // The row at index 2 is the player's own, so the list holds nobody else and the hint to add
    // friends appears. Its rank becomes 1, as it is now alone.
    Json alone = Json::array({FakeBoards::rows(3)[2]});
    alone[0]["rank"] = 1;
    fake.requests[0].status_reply(200, {{"friends", alone}, {"me", me(5)}});
    run(0.1);
    EXPECT_TRUE(shows("Driver 3"));
    EXPECT_TRUE(shows(ui().tr("FRIENDS_EMPTY_HINT")));
    EXPECT_EQ(player_line(), ui().tr("YOU") + ": 17 ★  •  12,345 m  •  #2");

    main().rank_kind = "map";
    main().rebuild();
    ASSERT_EQ(fake.requests.size(), 2u);
    EXPECT_EQ(fake.requests[1].body, (Json{{"map", "douro"}}));
    // Status 0 with an empty body stands for a service that could not be reached. The offline text
    // must take the place of the hint, since an unanswered request doesn't mean there are no
    // friends.
    fake.requests[1].status_reply(0, Json::object());
    run(0.1);
    EXPECT_TRUE(shows(ui().tr("DAILY_OFFLINE")));
    EXPECT_FALSE(shows(ui().tr("FRIENDS_EMPTY_HINT")));
}

TEST_F(RankingScreenTest, OnlyARegisteredPlayersFriendsScopeLeadsToTheFriendsScreen) {
    open("ranking");
    struct Case {
        const char* scope;
        bool registered, offered;
    };
    // The order matters: the guest comes first because registering lasts, and the registered
    // friends case comes last because it leaves the button on screen for the press below.
    for (const Case c : {Case{"friends", false, false}, Case{"country", true, false},
                         Case{"world", true, false}, Case{"friends", true, true}}) {
        SCOPED_TRACE(std::string(c.scope) + (c.registered ? " registered" : " guest"));
        if (c.registered) register_player();
        main().rank_scope = c.scope;
        main().rebuild();
        EXPECT_EQ(button("FRIENDS_MANAGE") != nullptr, c.offered);
    }
    press(button("FRIENDS_MANAGE"));
    EXPECT_EQ(main().current_screen(), "friends");
}

TEST_F(RankingScreenTest, OfflineEveryScopeSaysSoAtOnce) {
    // Registered first, because a guest's friends scope shows the guest text instead of the
    // offline one.
    register_player();
    open("ranking");
    for (const char* scope : {"country", "world", "friends"}) {
        SCOPED_TRACE(scope);
        main().rank_scope = scope;
        main().rebuild();
        // No frame is run after the rebuild, so the message must be there as soon as the screen is
        // built.
        EXPECT_TRUE(shows(ui().tr("DAILY_OFFLINE")));
        EXPECT_FALSE(shows(std::string(BoardList::WAITING)));
    }
}

TEST_F(RankingScreenTest, TheTrackTabsChooseTheBoardAndAGoneTrackFallsBackToTheFirst) {
    boards = &fake;
    main_rank_per_map();
    // Building the screen writes the chosen track back into rank_map, so the empty value has
    // already become the first track.
    EXPECT_EQ(main().rank_map, "douro");
    press(button(content().map_name("serra_alta")));
    EXPECT_EQ(main().rank_map, "serra_alta");
    // Pressing a tab sends a request of its own, and the heading names the new track before any
    // reply.
    EXPECT_EQ(fake.requests.back().what, "map:serra_alta");
    EXPECT_TRUE(shows(ui().tr("RANK_NATIONAL") + " — FR  •  " + content().map_name("serra_alta")));
    main().rank_map = "gone_track";
    main().rebuild();
    // The unknown track is replaced in the stored choice itself, so later builds start from a
    // track that exists.
    EXPECT_EQ(main().rank_map, "douro");
}

}  // namespace
}  // namespace tarvenza
