// The daily screen: the player's best on today's map, PLAY on the map of the day and the
// day's board as its reply comes, or does not.
#include "ui/screens/daily_screen.h"

#include <gtest/gtest.h>

#include "fake_boards.h"
#include "front_end_world.h"
#include "ui/kit/ui.h"
#include "ui/screens/board_list.h"
#include "world/map_gen.h"

namespace tarvenza {
namespace {

using test::FakeBoards;
using test::FrontEndWorld;

// Opens the daily screen in the headless front end and reads its labels back. The best result
// comes from the player's saved data under today's date, while the board comes from a request that
// the fake keeps until a test answers it, so waiting, failure and a late reply can each be played
// out. The inherited `boards` pointer must be set before the screen is opened; left alone, the
// screen is offline.
class DailyScreenTest : public FrontEndWorld {
protected:
    BoardList* board() { return main().find_as<BoardList>(DailyScreen::BOARD); }
    // The texts of the board's lines, cell by cell, and the colour of each line's name.
    std::vector<std::string> line_texts(std::size_t line) {
        // The labels come in the order of the cells: place, name, result.
        std::vector<Label*> labels;
        collect(*board()->children().at(line), labels);
        std::vector<std::string> out;
        for (const Label* l : labels) out.push_back(l->text());
        return out;
    }
    Color name_colour(std::size_t line) {
        std::vector<Label*> labels;
        collect(*board()->children().at(line), labels);
        // The name is the second label of a line, after the place.
        return labels.at(1)->color();
    }
    FakeBoards fake;
};

TEST_F(DailyScreenTest, TheBestLineShowsTheTimeTheDistanceOrADash) {
    open("daily");
    const std::string today = game().today();
    // The same date gives the same map, so the test can work out the length the screen should
    // show.
    const double finish = jget(MapGen::daily(today), "finish", 0.0);
    const std::string length =
        "   •   " + ui().game.translations().fmt(static_cast<std::int64_t>(finish)) + " m";
    struct Case {
        const char* name;
        Json best;
        std::string shown;
    };
    // A time above zero counts as finished and is shown as minutes and seconds: 62.35 becomes
    // 1:02.35. With a time of zero the distance is shown, cut to whole metres, so 1234.9 gives
    // 1,234.
    const Case cases[] = {
        {"finished", {{"dist", finish}, {"time", 62.35}}, "1:02.35"},
        {"not finished", {{"dist", 1234.9}, {"time", 0.0}}, "1,234 m"},
        {"not played", nullptr, "—"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().daily_best() = Json::object();
        // The case without a result writes no entry for today at all, leaving only the one of
        // another day.
        if (!c.best.is_null()) game().daily_best()[today] = c.best;
        game().daily_best()["2000-01-01"] = {{"dist", 99.0}, {"time", 9.0}};  // another day's
        main().rebuild();
        run(0.05);
        const auto* line = main().find_as<Label>(DailyScreen::BEST_LINE);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text(), ui().tr("DAILY_BEST") + ": " + c.shown + length);
    }
}

TEST_F(DailyScreenTest, PlayStartsTodaysMapAsTheDailyRace) {
    open("daily");
    press(button("BTN_PLAY"));
    EXPECT_EQ(races, 1);
    EXPECT_EQ(game().mode(), RaceMode::daily);
    EXPECT_EQ(game().current(), MapGen::daily(game().today()));
}

TEST_F(DailyScreenTest, OfflineTheBoardSaysSoAtOnce) {
    open("daily");
    EXPECT_TRUE(shows(ui().tr("DAILY_OFFLINE")));
    EXPECT_FALSE(shows(std::string(BoardList::WAITING)));
}

TEST_F(DailyScreenTest, TheBoardFillsFromItsReply) {
    boards = &fake;
    game().settings()["player_id"] = "p0000003-aaaa-bbbb";
    open("daily");
    ASSERT_EQ(fake.requests.size(), 1u) << "one request per visit";
    EXPECT_EQ(fake.requests[0].what, "daily:" + game().today());
    EXPECT_TRUE(shows(std::string(BoardList::WAITING)));

    // More rows than the board has lines. The first gets a time, 75.5 s shown as 1:15.50, and the
    // second loses its name, shown as a question mark.
    Json top = FakeBoards::rows(25);
    top[0]["time"] = 75.5;
    top[1].erase("name");
    fake.requests[0].reply({{"top", top}});
    run(0.5);
    ASSERT_EQ(board()->children().size(), BoardList::MAX_LINES);
    EXPECT_EQ(line_texts(0), (std::vector<std::string>{"1.", "Driver 1", "1:15.50"}));
    EXPECT_EQ(line_texts(1), (std::vector<std::string>{"2.", "?", "9,800 m"}));
    EXPECT_EQ(name_colour(2), UI::GOLD) << "the player's own row";
    EXPECT_EQ(name_colour(0), UI::WHITE);
    EXPECT_FALSE(shows("Driver 11"));

    // A failed request and an empty day.
    struct Case {
        Json reply;
        const char* text;
    };
    // A reply without "top" counts as a failed request, while an empty "top" means that nobody has
    // driven yet.
    for (const Case& c :
         {Case{Json::object(), "DAILY_OFFLINE"}, Case{{{"top", Json::array()}}, "DAILY_EMPTY"}}) {
        SCOPED_TRACE(c.text);
        main().rebuild();
        // Each rebuild sends a new request, so the newest one is answered.
        fake.requests.back().reply(c.reply);
        run(0.05);
        EXPECT_TRUE(shows(ui().tr(c.text)));
        // The names of the earlier reply must not remain under the message.
        EXPECT_FALSE(shows("Driver 1"));
    }
}

TEST_F(DailyScreenTest, AReplyAfterTheScreenWasLeftIsDropped) {
    boards = &fake;
    open("daily");
    ASSERT_EQ(fake.requests.size(), 1u);
    main().show_screen("menu");
    run(0.05);
    // The fake still holds the reply's callback after the screen is gone. Calling it now must
    // neither reach the removed board nor put rows on the menu.
    fake.requests[0].reply({{"top", FakeBoards::rows(3)}});
    run(0.05);
    EXPECT_FALSE(shows("Driver 1"));
}

}  // namespace
}  // namespace tarvenza
