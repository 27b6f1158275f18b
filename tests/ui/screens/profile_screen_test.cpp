// The profile: the lifetime figures in their formats, the player's own name as plain text,
// the best of each track, and a fit in every language.
#include "ui/screens/profile_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game.h"
#include "front_end_world.h"
#include "panels_fit.h"

namespace tarvenza {
namespace {

using test::FrontEndWorld;

class Profile : public FrontEndWorld {
protected:
    // The profile rebuilt over these lifetime totals.
    void show_totals(Json totals) {
        // The totals are replaced whole, so a figure left out of one case can't linger from the
        // case before. The screen must already be open, and the rebuild makes it read the new
        // record.
        game().totals() = std::move(totals);
        main().rebuild();
        run(0.05);
    }
};

TEST_F(Profile, TheFiguresAreCutAndFormattedAsThePlayerReadsThem) {
    open("profile");
    struct Case {
        const char* name;
        Json totals;
        std::vector<std::string> shown;
    };
    // Play time reads as minutes and seconds with no hours: 2410 s is 40 x 60 + 10, so "40:10",
    // and 4000.5 s is cut to 4000, which is 66 x 60 + 40. Zero shows dashes, the same as a missing
    // figure.
    const Case cases[] = {
        {"play time in minutes", {{"time", 2410.0}}, {"40:10"}},
        {"minutes past the hour", {{"time", 4000.5}}, {"66:40"}},
        {"no play time", {{"time", 0.0}}, {"--:--"}},
        {"distances cut and grouped",
         {{"dist", 28450.7}, {"best_run", 999.99}},
         {"28,450 m", "999 m"}},
        {"air times", {{"air", 312.49}, {"max_air", 3.42}}, {"312 s", "3.4 s"}},
        {"top speed cut", {{"top_speed", 143.9}}, {"143 km/h"}},
        {"counts grouped",
         {{"runs", 1200}, {"flips", 87}, {"coins", 15230}, {"crashes", 41}, {"fuel_outs", 12}},
         {"1,200", "87", "15,230", "41", "12"}},
        {"counts stored as reals are cut", {{"runs", 7.9}, {"coins", 2.5e3}}, {"7", "2,500"}},
        // A player who never drove, or a totals file that lost its shape.
        {"missing figures", Json::object(), {"0 m", "0 km/h", "0 s", "0.0 s", "--:--"}},
        {"no record at all", Json(), {"0 m", "0 km/h", "0 s", "0.0 s", "--:--"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show_totals(c.totals);
        for (const std::string& text : c.shown) EXPECT_TRUE(shows(text)) << text;
    }
}

TEST_F(Profile, ThePlayersNameIsShownAsTypedNeverAsAKey) {
    // The name is spelled like one of the game's text keys, so a label that translated it would
    // show other words.
    game().settings()["player_name"] = "PROFILE_TITLE";
    open("profile");
    EXPECT_TRUE(shows("PROFILE_TITLE"));
}

TEST_F(Profile, EachTrackShowsItsStarsAndItsBestCut) {
    const std::vector<std::string> tracks = content().tracks();
    ASSERT_FALSE(tracks.empty());
    // One track gets a record and the rest have none, which is why "0 m" is expected too. The
    // 1520.7 is cut, not rounded to 1,521.
    game().career()[tracks.front()] = {{"best_dist", 1520.7}};
    open("profile");
    EXPECT_TRUE(shows(content().map_name(tracks.front())));
    EXPECT_TRUE(shows("   1,520 m"));
    EXPECT_TRUE(shows("   0 m")) << "a track never driven";
}

TEST_F(Profile, FitsItsPanelsInEveryLanguage) {
    game().settings()["player_name"] = "Bartolomeu Quaresma";
    // Long figures press on the width: 999999 s alone reads as 16666 minutes and 39 seconds.
    game().totals() = {{"dist", 987654321.0}, {"coins", 123456789}, {"time", 999999.0}};
    open("profile");
    for (const std::string_view language : Game::LOCALES) {
        SCOPED_TRACE(language);
        game().set_locale(language);
        // Texts follow the new language once the screen is built again, so the rebuild comes after
        // the locale and before measuring.
        main().rebuild();
        run(1.0);
        EXPECT_TRUE(test::fits_in_panels(main().screen_area(), CANVAS));
    }
}

}  // namespace
}  // namespace tarvenza
