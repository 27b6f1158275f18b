// Every text of the front end fits its box, and every control the window, in each of the
// game's languages on a desktop window and on a small tablet: the screens by their router
// names, the creator on each tab and its steps, the consent screen and its error, the legal
// viewer and the intro frame by frame, for a player with a long name and a large purse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/game.h"
#include "fake_boards.h"
#include "front_end_world.h"
#include "online/online_services.h"
#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "support/fake_http_client.h"
#include "support/fit_check.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"
#include "ui/overlays/car_picture.h"
#include "ui/overlays/character_creator.h"
#include "ui/overlays/check_row.h"
#include "ui/overlays/consent_screen.h"
#include "ui/overlays/intro.h"
#include "ui/overlays/legal_screen.h"
#include "ui/overlays/preview_car.h"
#include "ui/screens/board_list.h"
#include "ui/screens/friends_screen.h"
#include "ui/screens/garage_stage.h"
#include "ui/screens/menu_screen.h"
#include "ui/screens/ranking_screen.h"

namespace tarvenza {
namespace {

using test::FitCheck;

const auto CANVASES = test::window_canvases();
// Sixteen of the widest letter, the most a name may hold.
constexpr std::string_view LONG_NAME = "WWWWWWWWWWWWWWWW";
constexpr std::int64_t LARGE_PURSE = 12'345'678;

class FitWorld : public test::FrontEndWorld {
protected:
    void SetUp() override {
        FrontEndWorld::SetUp();
        game().settings()["player_name"] = std::string(LONG_NAME);
        game().settings()["country"] = "FR";
        game().add_coins(LARGE_PURSE - game().coins());
    }

    // Runs `check` once per language and window size, each on a front end built for it:
    // `screen` handed over as from a race, or "" for a fresh start under the intro.
    template <class Check>
    void in_every_setting(std::string_view screen, Check check) {
        for (const std::string_view locale : Game::LOCALES) {
            for (const Vec2 canvas : CANVASES) {
                SCOPED_TRACE(std::string(locale) + " at " + std::to_string(int(canvas.x)) + "x" +
                             std::to_string(int(canvas.y)));
                game().set_locale(locale);
                canvas_ = canvas;
                check(build(screen));
            }
        }
    }

    // A front end over the whole canvas, as the game makes one on coming back to the menus.
    Main& build(std::string_view screen) {
        tree.root().clear_children();
        game().set_menu_screen(std::string(screen));
        FrontEndLinks links;
        links.online = online_.get();
        links.boards = boards;
        front_ = &tree.root().add(std::make_unique<Main>(ui(), tree, std::move(links)));
        tree.update(canvas_);
        front_->start();
        settle(0.1);
        return *front_;
    }

    // Frames of real time at the canvas being checked.
    void settle(double seconds) {
        constexpr double STEP = 1.0 / 60.0;
        for (double t = 0.0; t < seconds - 1e-9; t += STEP) {
            tweens.update({STEP, STEP});
            tree.update(canvas_);
        }
    }

    // Every overflow in the tree as it stands, each on its own line; a frame of it too when
    // TARVENZA_SHOTS names a folder.
    void expect_fits(std::string_view what) {
        tree.update(canvas_);
        FitCheck check(font(), canvas_);
        // Drawings, not texts: the creator's jeep is drawn large, its tail cut by the window's
        // left edge; the garage's chips cut their cars to the chip; the stage's car has room
        // in its box for flames that reach past the window's edge.
        check.let_bleed([](const Control& c) {
            return dynamic_cast<const PreviewCar*>(&c) || dynamic_cast<const CarPicture*>(&c) ||
                   c.name() == GarageStage::HOLDER;
        });
        const auto overflows = check.check(tree.root());
        EXPECT_TRUE(overflows.empty()) << what << " overflows:\n" << FitCheck::report(overflows);
        if (const char* folder = std::getenv("TARVENZA_SHOTS")) shoot(folder, what);
    }

    // The frame as the game draws it, the pictures due made first.
    void shoot(const std::filesystem::path& folder, std::string_view what) {
        Renderer renderer;
        RenderTarget target(static_cast<int>(canvas_.x), static_cast<int>(canvas_.y));
        for (int pass = 0; pass < 2; ++pass) {
            front_->render_pending(renderer);
            tree.update(canvas_);
            renderer.begin_frame(target, Color{0, 0, 0, 1});
            renderer.set_space(Space::Screen);
            tree.draw(renderer, 20);
            renderer.end_frame();
        }
        std::string name = game().locale() + "_" + std::to_string(int(canvas_.y)) + "_" +
                           std::string(what) + ".png";
        std::replace(name.begin(), name.end(), ' ', '_');
        renderer.capture().save_png((folder / name).string());
    }

    void save_avatar() {
        game().settings()["character"] = {{"base", "m"},     {"hat", "straw"}, {"hair", "short"},
                                          {"beard", "full"}, {"skin", 1},      {"hair_color", 0},
                                          {"shirt", 0},      {"name", "Rita"}};
    }

    // With the service the guest is invited to an account on several screens.
    void go_online() {
        online_ = std::make_unique<OnlineServices>(
            http_, game(), content(),
            OnlineSetup{.open_url = {}, .set_ads_remote = {}, .secure_random = {}});
    }
    void TearDown() override { tree.root().clear_children(); }

    Vec2 canvas_ = CANVAS;
    Main* front_ = nullptr;
    test::FakeHttpClient http_;
    std::unique_ptr<OnlineServices> online_;
};

TEST_F(FitWorld, EveryScreenOfTheRouterFits) {
    // Every name the router knows, so each screen is held to it as it is filled in.
    constexpr std::string_view SCREENS[] = {Main::MENU,  Main::MAPS,    Main::GARAGE,
                                            Main::CARS,  Main::RANKING, Main::FRIENDS,
                                            Main::DAILY, Main::PROFILE, Main::SETTINGS};
    in_every_setting(Main::MENU, [&](Main& main) {
        for (const std::string_view screen : SCREENS) {
            main.show_screen(screen);
            settle(1.5);  // past every entrance
            expect_fits(screen);
        }
    });
}

TEST_F(FitWorld, AGuestsInvitationsAndTheAccountScreenFit) {
    go_online();
    constexpr std::string_view SCREENS[] = {Main::MENU, Main::RANKING, Main::PROFILE,
                                            Main::SETTINGS};
    in_every_setting(Main::MENU, [&](Main& main) {
        for (const std::string_view screen : SCREENS) {
            main.show_screen(screen);
            settle(1.5);
            expect_fits(std::string("a guest's ") + std::string(screen));
        }
        main.rank_scope = "friends";
        main.show_screen(Main::RANKING);
        settle(1.5);
        expect_fits("a guest's friends board");
        for (const std::string_view mode : {"signup", "login", "forgot"}) {
            main.open_account(mode);
            settle(0.3);
            expect_fits(std::string("the account screen to ") + std::string(mode));
            main.back();
            settle(0.3);
        }
    });
}

// A full board of long names, large figures and check marks, on both kinds of board.
TEST_F(FitWorld, AFullRankingBoardFits) {
    test::FakeBoards fake;
    boards = &fake;
    Json rows = test::FakeBoards::rows(static_cast<int>(BoardList::MAX_LINES));
    for (Json& row : rows) {
        row["name"] = std::string(LONG_NAME);
        row["stars"] = 999;
        row["dist"] = 9'876'543.2;
        row["verified"] = true;
    }
    const Json reply = {{"country", rows}, {"world", rows}, {"me", Json::object()}};
    in_every_setting(Main::MENU, [&](Main& main) {
        for (const char* kind : {"overall", "map"}) {
            main.rank_kind = kind;
            main.show_screen(Main::RANKING);
            ASSERT_FALSE(fake.requests.empty());
            fake.requests.back().reply(reply);
            settle(1.5);
            expect_fits(std::string("a full ranking board, ") + kind);
        }
    });
    boards = nullptr;
}

// A registered player's friends, every group long, and players found. Names from the service
// are clipped to their room by design; these are long ones that still fit it.
TEST_F(FitWorld, TheFriendsScreenFitsWithFullLists) {
    test::FakeBoards fake;
    boards = &fake;
    game().settings()["token"] = "t";
    game().settings()["has_password"] = true;
    const auto players = [](int n, Json more) {
        Json list = Json::array();
        for (int i = 0; i < n; ++i) {
            Json p{{"pid", "p" + std::to_string(i)},
                   {"name", "Maximiliano Fernández"},
                   {"country", i % 2 ? "BR" : "ZZ"}};
            p.update(more);
            list.push_back(std::move(p));
        }
        return list;
    };
    Json found = players(2, {{"state", "received"}});
    for (const char* state : {"friend", "sent", ""})
        found.push_back(players(1, {{"state", state}})[0]);
    const Json lists{{"code", "WWWWWWWWW"},
                     {"link", "https://tarvenza.example/f/WWWWWWWWW"},
                     {"incoming", players(3, Json::object())},
                     {"friends", players(12, {{"best", 9'999'999.0}})},
                     {"outgoing", players(3, Json::object())}};
    // Each answer may ask again: it runs from a copy.
    const auto answer = [&](std::string_view what, const Json& reply) {
        for (std::size_t i = 0; i < fake.requests.size(); ++i) {
            if (fake.requests[i].what != what) continue;
            const Boards::StatusReply done = fake.requests[i].status_reply;
            done(200, reply);
        }
        fake.requests.clear();
    };
    in_every_setting(Main::MENU, [&](Main& main) {
        main.show_screen(Main::FRIENDS);
        answer("friends:list", lists);
        auto* search = main.find_as<TextField>(FriendsScreen::SEARCH_FIELD);
        ASSERT_NE(search, nullptr);
        search->set_text(std::string(LONG_NAME) + "WWWW");
        Button* go = button("FRIENDS_SEARCH_BTN");
        ASSERT_NE(go, nullptr);
        go->press();
        answer("friends:search", {{"results", found}});
        settle(1.5);
        expect_fits("the friends screen");
    });
}

// The ranking's way to the friends screen sits at the end of the row of scopes, which stay
// centred: it must keep clear of them.
TEST_F(FitWorld, TheRankingsFriendsButtonKeepsClearOfTheScopes) {
    game().settings()["token"] = "t";
    game().settings()["has_password"] = true;
    in_every_setting(Main::MENU, [&](Main& main) {
        main.rank_scope = "friends";
        main.show_screen(Main::RANKING);
        settle(1.5);
        expect_fits("the ranking of friends");
        const Control* manage = main.find(RankingScreen::MANAGE_FRIENDS);
        const Button* scope = button("RANK_FRIENDS");
        ASSERT_NE(manage, nullptr);
        ASSERT_NE(scope, nullptr);
        const Rect last = scope->global_bounds();
        EXPECT_LT(last.x + last.w, manage->global_bounds().x)
            << "the scopes end at " << last.x + last.w << ", the button starts at "
            << manage->global_bounds().x;
    });
}

// The two corners of the menu share its top edge; a long name must not run under the coins.
TEST_F(FitWorld, TheMenusPlayerPillKeepsClearOfTheCounters) {
    in_every_setting(Main::MENU, [&](Main& main) {
        const Control* pill = main.find(MenuScreen::PLAYER_PILL);
        const Control* gear = main.find(MenuScreen::SETTINGS);
        ASSERT_NE(pill, nullptr);
        ASSERT_NE(gear, nullptr);
        const Rect name = pill->global_bounds();
        const Rect counters = gear->parent()->global_bounds();
        EXPECT_LT(name.x + name.w, counters.x)
            << "the pill ends at " << name.x + name.w << ", the counters start at " << counters.x;
    });
}

TEST_F(FitWorld, TheCreatorFitsOnEveryTabAndInItsSteps) {
    in_every_setting(Main::MENU, [&](Main& main) {
        save_avatar();
        main.open_creator();
        settle(0.6);
        auto* creator = main.find_as<CharacterCreator>(Main::CREATOR);
        ASSERT_NE(creator, nullptr);
        for (const CharacterCreator::Tab& tab : CharacterCreator::TABS) {
            creator->select_tab(tab.id);
            settle(0.4);
            expect_fits(std::string("the creator on ") + std::string(tab.id));
        }
        // An item tried on and not owned: its name and price in the buy bar, then the
        // question before buying it.
        creator->select_tab("hat");
        settle(0.4);
        auto* helmet = creator->find_as<Button>("hat:helmet");
        ASSERT_NE(helmet, nullptr);
        helmet->press();
        settle(0.4);
        const Control* bar = creator->find(CharacterCreator::BUY_BAR);
        ASSERT_NE(bar, nullptr);
        ASSERT_FALSE(bar->children().empty());
        expect_fits("the buy bar");
        auto* buy = dynamic_cast<Button*>(bar->children().back().get());
        ASSERT_NE(buy, nullptr);
        buy->press();
        settle(0.6);
        ASSERT_NE(creator->find(CharacterCreator::DIALOG), nullptr);
        expect_fits("the question before buying");
        creator->back();
        settle(0.4);

        auto* flag = creator->find_as<Button>(CharacterCreator::FLAG_BUTTON);
        ASSERT_NE(flag, nullptr);
        flag->press();
        settle(0.6);
        ASSERT_NE(creator->find(CharacterCreator::FLAG_PICKER), nullptr);
        expect_fits("the flag picker");

        tree.root().clear_children();
        game().settings().erase("character");
        build(Main::MENU).open_creator(true);
        settle(0.6);
        ASSERT_NE(tree.root().find(CharacterCreator::GENDER_STEP), nullptr);
        expect_fits("the gender step");
    });
}

TEST_F(FitWorld, TheSharedQuestionAndToastFit) {
    in_every_setting(Main::MENU, [&](Main& main) {
        // The longest question a screen asks: a purchase of a long-named thing at a high price.
        std::string question = game().tr("CONFIRM_BUY");
        for (const std::string& part :
             {std::string(LONG_NAME) + " " + std::string(LONG_NAME), UI::fmt(ui(), LARGE_PURSE)})
            if (const auto at = question.find("%s"); at != std::string::npos)
                question.replace(at, 2, part);
        main.confirm(question, {});
        settle(0.5);
        expect_fits("the question");
        main.back();
        main.toast("NOT_ENOUGH_COINS");
        settle(0.2);
        expect_fits("the toast");
    });
}

TEST_F(FitWorld, TheConsentScreenFitsAndSoDoesItsRefusal) {
    in_every_setting(Main::MENU, [&](Main& main) {
        game().settings().erase("consent");
        main.onboarding();
        settle(0.5);
        auto* consent = main.find_as<ConsentScreen>(Main::CONSENT);
        ASSERT_NE(consent, nullptr);
        expect_fits("the consent screen");
        Button* next = button("BTN_CONTINUE");
        ASSERT_NE(next, nullptr);
        next->press();
        settle(1.0);  // past the shake
        expect_fits("the consent screen's refusal");
    });
}

TEST_F(FitWorld, TheLegalViewerFitsBothDocuments) {
    in_every_setting(Main::MENU, [&](Main& main) {
        for (const bool privacy : {false, true}) {
            main.open_legal(privacy);
            settle(0.6);
            expect_fits(privacy ? "the privacy policy" : "the terms of use");
            if (auto* viewer = main.find_as<LegalScreen>(Main::LEGAL)) viewer->close();
            settle(0.6);
        }
    });
}

TEST_F(FitWorld, TheIntroFitsFrameByFrame) {
    in_every_setting("", [&](Main& main) {
        auto* intro = main.find_as<Intro>(Main::INTRO);
        ASSERT_NE(intro, nullptr);
        settle(1.5);
        ASSERT_EQ(intro->stage(), Intro::Stage::Splash);
        expect_fits("the splash");
        // The logo drops in from above the window: the opening is checked once it has landed
        // and sprung back.
        for (int frame = 0; frame < 600 && !intro->logo_landed(); ++frame) settle(1.0 / 60.0);
        ASSERT_TRUE(intro->logo_landed());
        settle(0.5);
        ASSERT_EQ(intro->stage(), Intro::Stage::Opening);
        expect_fits("the opening");
    });
}

}  // namespace
}  // namespace tarvenza
