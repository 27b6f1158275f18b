// The front end's root: the router, the hand-off from the race, the start of a race and the
// first-run chain.
#include <gtest/gtest.h>

#include "front_end_world.h"
#include "ui/kit/picture.h"
#include "ui/kit/ui.h"
#include "ui/overlays/character_creator.h"
#include "ui/overlays/check_row.h"
#include "ui/overlays/consent_screen.h"
#include "ui/overlays/intro.h"
#include "ui/screens/daily_screen.h"
#include "ui/screens/friends_screen.h"
#include "ui/screens/garage_screen.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/profile_screen.h"
#include "ui/screens/ranking_screen.h"
#include "ui/screens/settings_screen.h"
#include "ui/screens/tracks_screen.h"

namespace tarvenza {
namespace {

using test::FrontEndWorld;

class MainRoot : public FrontEndWorld {
protected:
    // True when the first child of the screen area is a T or derives from it; an empty area gives
    // false. Later children are not looked at, so an overlay added after the screen does not
    // change the answer.
    template <class T>
    bool showing() {
        const auto& screens = main().screen_area().children();
        return !screens.empty() && dynamic_cast<T*>(screens.front().get()) != nullptr;
    }
};

TEST_F(MainRoot, TheRouterBuildsOneScreenByNameAndFallsBackToTheMenu) {
    open("garage");
    EXPECT_TRUE(showing<GarageScreen>());
    struct Case {
        const char* name;
        // A pointer to one instance of the showing template, so each row of the table carries its
        // own type check and the loop calls it on this fixture.
        bool (MainRoot::*is)();
    };
    // The unknown name comes right after "settings", so finding the menu there proves a real
    // switch and not a screen left standing.
    const Case cases[] = {
        {"menu", &MainRoot::showing<MenuScreen>},
        {"maps", &MainRoot::showing<TracksScreen>},
        {"garage", &MainRoot::showing<GarageScreen>},
        {"cars", &MainRoot::showing<GarageScreen>},
        {"ranking", &MainRoot::showing<RankingScreen>},
        {"friends", &MainRoot::showing<FriendsScreen>},
        {"daily", &MainRoot::showing<DailyScreen>},
        {"profile", &MainRoot::showing<ProfileScreen>},
        {"settings", &MainRoot::showing<SettingsScreen>},
        {"no such screen", &MainRoot::showing<MenuScreen>},
        {"", &MainRoot::showing<MenuScreen>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main().show_screen(c.name);
        run(0.05);
        EXPECT_TRUE((this->*c.is)());
        EXPECT_EQ(main().screen_area().children().size(), 1u) << "the old screen is gone";
        // The fallback changes what is built, not what is remembered: after "no such screen" a
        // MenuScreen stands while current_screen still answers "no such screen".
        EXPECT_EQ(main().current_screen(), c.name) << "the name is kept as given";
    }
}

TEST_F(MainRoot, TheHandOffOpensItsScreenOnceWithoutIntro) {
    open("garage");
    EXPECT_TRUE(showing<GarageScreen>());
    EXPECT_EQ(game().menu_screen(), "") << "read once and cleared";
    EXPECT_EQ(main().find(Main::INTRO), nullptr);
}

TEST_F(MainRoot, AFreshStartShowsTheMenuUnderTheIntro) {
    start();
    EXPECT_TRUE(showing<MenuScreen>());
    EXPECT_NE(main().find_as<Intro>(Main::INTRO), nullptr);
}

TEST_F(MainRoot, BackGoesToTheMenuFromAnyScreen) {
    open("settings");
    // The key goes in through the tree, as a player's input would, so the test covers the route
    // from input to the root as well as the change of screen.
    tree.handle(key(UiKey::Back));
    run(0.05);
    EXPECT_TRUE(showing<MenuScreen>());
    EXPECT_EQ(main().current_screen(), "menu");
}

TEST_F(MainRoot, BackFromTheFriendsScreenGoesToTheRankingItCameFrom) {
    open("friends");
    tree.handle(key(UiKey::Back));
    run(0.05);
    EXPECT_EQ(main().current_screen(), "ranking");
}

// PLAY takes the last track played, unless it is locked or gone: then the unlocked track
// latest in the career's order.
TEST_F(MainRoot, PlayLastTakesTheLastTrackOrTheLatestUnlockedOne) {
    open();
    const std::vector<std::string> tracks = content().tracks();
    ASSERT_GE(tracks.size(), 2u);
    struct Case {
        const char* name;
        std::string last;
        int stars;  // the player's total, through the career record
        std::string expected;
    };
    // The loop runs on past the first match, so the last track needing no stars wins: with needs
    // of 0, 0 and 5 it is the second track. The first track stands in if none is free.
    std::string latest_open = tracks.front();
    for (const std::string& id : tracks)
        if (game().unlock_stars(id) <= 0) latest_open = id;
    // A lambda called on the spot, so the result can be const. The check for an empty result stays
    // outside because ASSERT macros return without a value and cannot be used in a function that
    // returns a string.
    const std::string locked = [&] {
        for (const std::string& id : tracks)
            if (game().unlock_stars(id) > 0) return id;
        return std::string();
    }();
    // With an empty id the locked case below would silently turn into a second "no last track"
    // case.
    ASSERT_FALSE(locked.empty()) << "the core career locks a track behind stars";
    const Case cases[] = {
        {"an unlocked last track", tracks.front(), 0, tracks.front()},
        {"no last track", "", 0, latest_open},
        {"a track no longer installed", "gone_track", 0, latest_open},
        {"a locked last track", locked, 0, latest_open},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set afresh in each round, because play_last writes the track it started into this same
        // setting and would otherwise feed the next case.
        game().settings()["last_track"] = c.last;
        EXPECT_EQ(main().last_track(), c.expected);
        // The count of races runs on through the whole loop, so each case checks the step from its
        // own starting value.
        const int before = races;
        main().play_last();
        EXPECT_EQ(races, before + 1);
        EXPECT_EQ(jget<std::string>(game().current(), "id", ""), c.expected);
        EXPECT_EQ(game().mode(), RaceMode::career);
        EXPECT_EQ(game().setting("last_track", ""), c.expected) << "a career start is kept";
    }
}

TEST_F(MainRoot, PlayWithoutAMapDoesNothing) {
    open();
    // Two forms of a missing map: a null value, then an object with no fields. Neither may start a
    // race, whatever the mode.
    main().play(Json(), RaceMode::career);
    main().play(Json::object(), RaceMode::daily);
    EXPECT_EQ(races, 0);
}

// Each step of the first run comes up once the one before is done, and resumes at the first
// step not done: the terms, the avatar, then the account offer (passed over until accounts
// exist) and the menu.
TEST_F(MainRoot, OnboardingResumesAtTheFirstStepNotDone) {
    open();
    // All three marks of a finished first run are undone, so the chain has to begin at its first
    // step, the terms.
    game().settings().erase("consent");
    game().settings().erase("character");
    game().settings()["onboarded"] = false;
    main().onboarding();
    run(0.1);
    auto* consent = main().find_as<ConsentScreen>(Main::CONSENT);
    ASSERT_NE(consent, nullptr);
    EXPECT_EQ(main().find(Main::CREATOR), nullptr);

    std::vector<CheckRow*> boxes;
    collect(*consent, boxes);
    ASSERT_FALSE(boxes.empty());
    // Relies on the terms being the first CheckRow that collect meets in the consent screen;
    // moving another box ahead of it would break the steps below.
    click_on(boxes.front());  // the terms
    const int ads_before = ads_started;
    press(button("BTN_CONTINUE"));
    run(0.5);
    EXPECT_FALSE(game().needs_consent());
    EXPECT_EQ(ads_started, ads_before + 1) << "the ads start once the terms are accepted";
    auto* creator = main().find_as<CharacterCreator>(Main::CREATOR);
    ASSERT_NE(creator, nullptr);

    // Fills the setting erased above before the creator closes, so the avatar step counts as done
    // when the chain moves on.
    game().settings()["character"] = game().avatar();
    creator->close(true);
    run(0.5);
    EXPECT_TRUE(game().setting<bool>("onboarded", false));
    EXPECT_TRUE(showing<MenuScreen>());
    EXPECT_EQ(main().find(Main::CONSENT), nullptr);
}

TEST_F(MainRoot, AnOlderConsentAsksAgainWithEveryBoxClear) {
    open();
    // The answers are all true and only the version is out of date, so a clear box below shows
    // that the old answers were dropped, not that there were none.
    game().settings()["consent"] = {{"terms", true},
                                    {"version", "2020-01-01"},
                                    {"analytics", true},
                                    {"ads_personalised", true}};
    ASSERT_TRUE(game().needs_consent());
    main().onboarding();
    run(0.1);
    auto* consent = main().find_as<ConsentScreen>(Main::CONSENT);
    ASSERT_NE(consent, nullptr);
    std::vector<CheckRow*> boxes;
    collect(*consent, boxes);
    // Without a box the loop below would pass having checked nothing.
    ASSERT_FALSE(boxes.empty());
    for (const CheckRow* box : boxes) EXPECT_FALSE(box->checked());
}

TEST_F(MainRoot, TheCoinPillFollowsTheBalance) {
    open("maps");
    // The coins arrive while the screen is already open, so the pill has to follow the change
    // without the screen being opened again.
    game().add_coins(1234);
    run(0.05);
    // Compares with the whole balance, not 1234, since the player may already hold coins, and
    // formats it through the translations so that the digits are grouped as on screen.
    EXPECT_TRUE(shows(ui().game.translations().fmt(game().coins())));
}

TEST_F(MainRoot, AConfirmationRunsYesOnceOrGoesWithTheScreen) {
    open("maps");
    int yes = 0;
    // Both confirmations add to the same counter: the pressed one brings it to 1, and the one
    // dropped by the rebuild must leave it there.
    main().confirm("CONFIRM_BUY", [&] { ++yes; });
    run(0.3);
    ASSERT_NE(main().screen_area().find(Main::CONFIRM), nullptr);
    press(button("BTN_BUY"));
    run(0.05);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(main().screen_area().find(Main::CONFIRM), nullptr);

    main().confirm("CONFIRM_BUY", [&] { ++yes; });
    // The confirmation is found under the screen area, so rebuilding the screen takes it away
    // unanswered, and its callback must not run.
    main().rebuild();
    run(0.05);
    EXPECT_EQ(main().screen_area().find(Main::CONFIRM), nullptr);
    EXPECT_EQ(yes, 1);
}

TEST_F(MainRoot, AToastFadesAndGoes) {
    open();
    main().toast("NO_COINS", UI::RED);
    run(0.5);
    EXPECT_TRUE(shows(ui().tr("NO_COINS")));
    // Makes 1.5 in all since the toast was raised, by which time its text must have left the tree.
    run(1.0);
    EXPECT_FALSE(shows(ui().tr("NO_COINS")));
}

TEST_F(MainRoot, FlagsAreDrawnOnlyForTwoCapitalLetters) {
    open();
    struct Case {
        const char* code;
        bool picture;
    };
    // The refused codes differ in kind: lower case, a path around a valid code, a well-formed pair
    // without a picture, and nothing at all.
    for (const Case c : {Case{"PT", true}, Case{"pt", false}, Case{"../PT", false},
                         Case{"ZZ", false}, Case{"", false}}) {
        SCOPED_TRACE(c.code);
        const auto flag = main().flag_icon(c.code);
        EXPECT_EQ(dynamic_cast<Picture*>(flag.get()) != nullptr, c.picture);
        if (!c.picture) {
            // Without a picture the code itself is shown, unchanged: "pt" stays "pt" and an empty
            // code gives an empty label.
            EXPECT_EQ(dynamic_cast<Label*>(flag.get())->text(), c.code);
        }
    }
}

}  // namespace
}  // namespace tarvenza
