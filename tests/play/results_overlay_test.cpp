// The results panel after real runs: which buttons and offers it shows, that its buttons reach
// their owner only once the panel is done with the press, the offers' wait for the ad, the
// coin line's count-up and the coins that fly to it, the rank line, and a frame of it.
#include "play/results_overlay.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "overlay_world.h"
#include "ui/kit/ui.h"

namespace tarvenza::test {
namespace {

class ResultsOverlayTest : public OverlayWorld {
protected:
    // A finished career run on the first track, with its three stars already held, so the
    // second track is open.
    std::unique_ptr<Race> finished_career_run() {
        game().career()["douro"] = {{"best_dist", 3500.0}};
        auto r = race(flat_map("douro"), RaceMode::career);
        drive_to_end(*r);
        return r;
    }
    // Frames of `seconds` of real time: the tweens, the panel's clock and its layout.
    void play(ResultsOverlay& overlay, double seconds) {
        constexpr double STEP = 1.0 / 60.0;
        for (double t = 0.0; t < seconds - 1e-9; t += STEP) {
            tweens.update({STEP, STEP});
            overlay.update({STEP, STEP});
            overlay.tree().update(CANVAS);
        }
    }
    static bool click(ResultsOverlay& overlay, const Button& b) {
        const Vec2 at = b.global_bounds().center();
        overlay.handle(pointer(UiEventType::PointerDown, at));
        return overlay.handle(pointer(UiEventType::PointerUp, at));
    }
    std::string tr(const char* key) { return game().tr(key); }
};

TEST_F(ResultsOverlayTest, TheButtonsAndOffersFollowTheRun) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Race>()> run;
        bool ads;
        std::vector<const char*> keys;
    } cases[] = {
        {"finish_with_next",
         [&] { return finished_career_run(); },
         false,
         {"BTN_GARAGE", "BTN_RETRY", "BTN_NEXT", "BTN_MENU"}},
        {"crash_with_continue",
         [&] {
             auto r = race(flat_map("crash"), RaceMode::event);
             crash_after(*r, 10.0);  // short of the first coin
             return r;
         },
         true,
         {"BTN_GARAGE", "BTN_RETRY", "BTN_MENU", "BTN_AD_CONTINUE"}},
        {"daily",
         [&] {
             auto r = race(flat_map("daily_20260307"), RaceMode::daily);
             drive_to_end(*r);
             return r;
         },
         true,
         {"BTN_GARAGE", "BTN_RETRY", "BTN_MENU", "BTN_AD_DOUBLE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.run();
        ResultsOverlay overlay(ui(), model(*r, c.ads), {});
        std::vector<std::string> expected;
        for (const char* key : c.keys) expected.push_back(tr(key));
        EXPECT_EQ(buttons(overlay.tree().root()), expected);
    }
}

// A press only records the choice; the owner's callback runs once the tree has let go of the
// event, so the callback may free the panel. Enter presses the focused retry.
TEST_F(ResultsOverlayTest, RetryReachesItsOwnerByPointerAndByKey) {
    const auto r = finished_career_run();
    int retries = 0, others = 0;
    std::unique_ptr<ResultsOverlay> overlay;
    ResultsActions actions;
    actions.retry = [&] {
        ++retries;
        overlay.reset();  // the race scene reloads: the panel goes at once
    };
    actions.garage = actions.menu = actions.next = [&] { ++others; };
    overlay = std::make_unique<ResultsOverlay>(ui(), model(*r, false), std::move(actions));
    play(*overlay, 0.5);
    const Button* retry = button(overlay->tree().root(), tr("BTN_RETRY"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(click(*overlay, *retry));
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(overlay, nullptr);

    ResultsActions by_key;
    by_key.retry = [&] { ++retries; };
    ResultsOverlay keyed(ui(), model(*r, false), std::move(by_key));
    play(keyed, 0.5);
    keyed.handle(key(UiKey::Accept));
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(others, 0);
}

// A pressed offer stays off while the ad runs; a refused ad gives it back, a granted double
// keeps it off.
TEST_F(ResultsOverlayTest, AnOfferWaitsForTheAdsAnswer) {
    const auto r = race(flat_map("offers"), RaceMode::event);
    crash_after(*r, 45.0);  // past all three coins
    int asked = 0;
    ResultsActions actions;
    actions.double_coins = [&] { ++asked; };
    ResultsOverlay overlay(ui(), model(*r, true), std::move(actions));
    play(overlay, 0.5);
    Button* offer = button(overlay.tree().root(), tr("BTN_AD_DOUBLE"));
    ASSERT_NE(offer, nullptr);

    click(overlay, *offer);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(offer->disabled());
    click(overlay, *offer);
    EXPECT_EQ(asked, 1) << "no second ad while the first runs";
    overlay.double_answered(false);
    EXPECT_FALSE(offer->disabled());
    click(overlay, *offer);
    overlay.double_answered(true);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(offer->disabled());
}

// The line starts at +0, coins fly to it and land, and it ends on the run's coins.
TEST_F(ResultsOverlayTest, TheCoinLineCountsUpToTheRunsCoinsAsTheCoinsLand) {
    const auto r = finished_career_run();
    const int coins = r->run_coins();
    ASSERT_GT(coins, 0);
    ResultsOverlay overlay(ui(), model(*r, false), {});
    const auto line = [&] {
        return overlay.tree().root().find_as<Label>(ResultsOverlay::COIN_LINE)->text();
    };
    const auto flying = [&] {
        int n = 0;
        for (const auto& c : overlay.tree().root().children()) n += c->on_top() ? 1 : 0;
        return n;
    };
    overlay.tree().update(CANVAS);
    EXPECT_EQ(line(), "+0 " + tr("COINS_WORD"));
    play(overlay, ResultsModel::COIN_BURST_AT + 0.1);
    EXPECT_EQ(flying(), ResultsModel::burst_coins(coins));
    EXPECT_EQ(line(), "+0 " + tr("COINS_WORD")) << "the count waits for the coins";
    play(overlay, 2.0);
    EXPECT_EQ(line(), "+" + std::to_string(coins) + " " + tr("COINS_WORD"));
    EXPECT_EQ(flying(), 0) << "every coin has landed and gone";
}

// An endless career run waits for its rank, and an empty reply says it is offline.
TEST_F(ResultsOverlayTest, TheRankLineWaitsForTheScoreReply) {
    const auto r = race(content().map_data("douro"), RaceMode::career);
    crash_after(*r, 5.0);
    ResultsOverlay overlay(ui(), model(*r, false), {});
    const auto* rank = overlay.tree().root().find_as<Label>(ResultsOverlay::RANK_LINE);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(rank->text(), tr("RANK_WAIT"));
    overlay.show_rank(Json::object());
    EXPECT_EQ(rank->text(), tr("RANK_OFFLINE"));
}

// Frames of the panel once its entrance has played: the title in the colour of the way the
// run ended, the retry button gold, and the shade darkening the race around the panel.
TEST_F(ResultsOverlayTest, FramesOfThePanel) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Race>()> run;
        Color title;
    } cases[] = {
        {"finish_with_a_record",
         [&] {
             auto r = race(flat_map("flat_finish"), RaceMode::event);
             drive_to_end(*r);
             return r;
         },
         UI::GOLD},
        {"crash_on_a_career_track",
         [&] {
             auto r = race(content().map_data("douro"), RaceMode::career);
             crash_after(*r, 30.0);
             return r;
         },
         ResultsModel::FLIPPED_RED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = c.run();
        ResultsOverlay overlay(ui(), model(*r, true), {});
        play(overlay, 2.5);
        const Image image = frame(overlay, std::string("results_") + c.name + ".png");

        const auto* title = overlay.tree().root().find_as<Label>(ResultsOverlay::TITLE);
        ASSERT_NE(title, nullptr);
        EXPECT_TRUE(
            any_pixel(image, title->global_bounds(), [&](Color p) { return near(p, c.title); }));
        const Button* retry = button(overlay.tree().root(), tr("BTN_RETRY"));
        ASSERT_NE(retry, nullptr);
        const Vec2 at = retry->global_bounds().center() + Vec2{0.0, retry->size().y * 0.3};
        EXPECT_TRUE(
            near(image.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), UI::GOLD, 0.2f));
        const Color corner = image.pixel(4, static_cast<int>(CANVAS.y) - 4);
        EXPECT_LT(corner.b, SKY.b - 0.2f) << "shaded";
        EXPECT_GT(corner.b, 0.3f) << "but the race still shows through";
    }
}

}  // namespace
}  // namespace tarvenza::test
