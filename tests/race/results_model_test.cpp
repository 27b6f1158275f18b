// The results panel's contents after real runs through a Game: the title for each way a run
// ends, the next track and when it is offered, the rewarded offers, the coin line's count-up
// and the rank line.
#include "race/results_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "race_world.h"
#include "support/temp_dir.h"

namespace tarvenza::test {
namespace {

class ResultsOfARun : public ::testing::Test {
protected:
    ResultsOfARun() : game_(world.game(data.path())) {}

    std::unique_ptr<Race> race_on(const char* map_id, RaceMode mode) {
        RaceSetup s;
        s.map = world.map(map_id);
        s.mode = mode;
        s.today = "2026-03-07";
        s.game = game_.get();
        return std::make_unique<Race>(world.content(), std::move(s));
    }
    // Drives `metres` from the start line (or only starts the run, for 0) and crashes there.
    static void crash_after(Race& race, double metres) {
        race.step(GAS);
        ASSERT_TRUE(
            RaceWorld::run_until(race, GAS, [&](const Race& r) { return r.dist() >= metres; }));
        race.car().crash();
        drive_to_end(race);
    }
    static void drive_to_end(Race& race) {
        ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return r.ended(); }));
    }
    static void pay_trick(Race& race) {
        race.car().trick.emit(TrickKind::Perfect, award_of(TrickKind::Perfect).coins);
    }
    ResultsModel results(const Race& race, bool ads = true) const {
        return ResultsModel(race, *game_, world.content(), ads);
    }

    Game& game() { return *game_; }

    RaceWorld world;
    TempDir data;

private:
    std::unique_ptr<Game> game_;
};

// "Next" leads on along the career tracks only after a run that earned it (a finish or a new
// star), and only to a track the player has opened, counting the stars this run won.
TEST_F(ResultsOfARun, NextIsOfferedAfterAnEarningCareerRunToAnOpenTrack) {
    struct Case {
        const char* name;
        const char* map;
        RaceMode mode;
        double best_one_before;  // the stored best on track_one, metres (stars at 5 and 600)
        double drive_m;
        std::optional<std::string> next;
    } cases[] = {
        {"first_star_won", "track_one", RaceMode::career, 0.0, 8.0, "track_two"},
        {"no_star_won", "track_one", RaceMode::career, 0.0, 0.0, std::nullopt},
        {"star_already_held", "track_one", RaceMode::career, 10.0, 8.0, std::nullopt},
        {"next_still_locked", "track_two", RaceMode::career, 10.0, 8.0, std::nullopt},
        {"opened_by_this_star", "track_two", RaceMode::career, 700.0, 8.0, "track_three"},
        {"last_track", "track_three", RaceMode::career, 700.0, 8.0, std::nullopt},
        {"daily", "track_one", RaceMode::daily, 0.0, 8.0, std::nullopt},
        {"event", "track_one", RaceMode::event, 0.0, 8.0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game().career() = Json::object();
        if (c.best_one_before > 0.0)
            game().career()["track_one"] = {{"best_dist", c.best_one_before}};
        const auto race = race_on(c.map, c.mode);
        crash_after(*race, c.drive_m);
        EXPECT_EQ(results(*race).next_map(), c.next);
    }
}

// A finished career run on a map that is no career track has nowhere to lead.
TEST_F(ResultsOfARun, AFinishOffTheCareerTracksOffersNoNext) {
    const auto race = race_on("flat", RaceMode::career);
    drive_to_end(*race);
    ASSERT_EQ(race->end_reason(), RunEnd::finish);
    EXPECT_EQ(results(*race).next_map(), std::nullopt);
}

// The rewarded offers: doubling while there are coins not yet doubled, continuing once per run
// and never after a finish; neither without ads.
TEST_F(ResultsOfARun, TheRewardedOffersFollowTheRunsCoinsAndItsContinue) {
    struct Case {
        const char* name;
        bool ads;
        bool coins;
        enum { once, doubled_then_again, continued_then_again } ends;
        bool offers_double, offers_continue;
    } cases[] = {
        {"no_ads", false, true, Case::once, false, false},
        {"crash_with_coins", true, true, Case::once, true, true},
        {"crash_without_coins", true, false, Case::once, false, true},
        {"second_end", true, true, Case::continued_then_again, true, false},
        {"second_end_all_doubled", true, true, Case::doubled_then_again, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto race = race_on("long_flat", RaceMode::event);
        race->step(GAS);
        if (c.coins) pay_trick(*race);
        crash_after(*race, 10.0);
        if (c.ends != Case::once) {
            if (c.ends == Case::doubled_then_again) race->double_coins();
            ASSERT_TRUE(race->continue_run());
            crash_after(*race, 15.0);
        }
        const ResultsModel model = results(*race, c.ads);
        EXPECT_EQ(model.offers_double(), c.offers_double);
        EXPECT_EQ(model.offers_continue(), c.offers_continue);
    }
    const auto finished = race_on("flat", RaceMode::event);
    drive_to_end(*finished);
    const ResultsModel model = results(*finished);
    EXPECT_TRUE(model.offers_double()) << "the flat map's coins";
    EXPECT_FALSE(model.offers_continue()) << "a finish is not continued";
}

// The title says how the run ended; a crash on a dry tank counts as running out of fuel.
TEST_F(ResultsOfARun, TheTitleNamesTheWayTheRunEnded) {
    struct Case {
        const char* name;
        bool finish;
        bool dry;
        std::string_view title;
        TitleTone tone;
    } cases[] = {
        {"finish", true, false, "RES_FINISH", TitleTone::gold},
        {"crash", false, false, "RES_FLIPPED", TitleTone::red},
        {"crash_on_a_dry_tank", false, true, "RES_FUEL", TitleTone::gold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto race = race_on("flat", RaceMode::event);
        if (c.finish) {
            drive_to_end(*race);
        } else {
            race->step(GAS);
            ASSERT_TRUE(
                RaceWorld::run_until(*race, GAS, [](const Race& r) { return r.dist() > 10; }));
            if (c.dry) {
                race->car().fuel = 0.0;
                race->step(GAS);
            }
            race->car().crash();
            drive_to_end(*race);
        }
        const ResultsModel model = results(*race);
        EXPECT_EQ(model.title_key(), c.title);
        EXPECT_EQ(model.title_tone(), c.tone);
    }
}

// A finish reads the whole distance from the start line, shows the stars it won popping in
// one after another, and lists the run's figures.
TEST_F(ResultsOfARun, AFinishShowsItsDistanceStarsAndFigures) {
    const auto race = race_on("flat", RaceMode::event);
    drive_to_end(*race);
    const ResultsModel model = results(*race);
    EXPECT_EQ(model.distance_text(), "76 m");
    EXPECT_TRUE(model.record());
    ASSERT_TRUE(model.shows_stars());
    EXPECT_EQ(model.stars(), (Stars{true, true, false}));
    EXPECT_EQ(model.new_stars(), (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(ResultsModel::star_pop_at(1) - ResultsModel::star_pop_at(0),
                     ResultsModel::STAR_POP_STEP);
    EXPECT_FALSE(model.shows_rank()) << "a finite map has no board";

    ASSERT_EQ(model.stats().size(), 4u);
    EXPECT_EQ(model.stats()[0].key, "STAT_TOP_SPEED");
    EXPECT_EQ(model.stats()[0].value,
              std::to_string(static_cast<int>(race->top_speed())) + " km/h");
    EXPECT_EQ(model.stats()[1].key, "STAT_AIR_TIME");
    EXPECT_EQ(model.stats()[2].key, "STAT_FLIPS");
    EXPECT_EQ(model.stats()[2].value, "0");
    EXPECT_EQ(model.stats()[3].key, "RES_TIME");
    EXPECT_EQ(model.stats()[3].value, Game::fmt_time(race->run_time()));
}

// A daily run has no stars on the panel and no board line; an endless career run has both.
TEST_F(ResultsOfARun, DailyRunsShowNoStarsAndCareerTracksShowTheirRank) {
    const auto daily = race_on("track_one", RaceMode::daily);
    crash_after(*daily, 8.0);
    EXPECT_FALSE(results(*daily).shows_stars());
    EXPECT_FALSE(results(*daily).shows_rank());
    EXPECT_FALSE(results(*daily).record());

    const auto career = race_on("track_one", RaceMode::career);
    crash_after(*career, 8.0);
    const ResultsModel model = results(*career);
    EXPECT_TRUE(model.shows_stars());
    EXPECT_EQ(model.new_stars(), std::vector<int>{0});
    EXPECT_TRUE(model.shows_rank());
}

// The coin line starts at +0, waits for the burst and counts up to the run's coins; a run
// without coins shows +0 at once and sends no coins flying.
TEST_F(ResultsOfARun, TheCoinLineCountsUpToTheRunsCoins) {
    const auto race = race_on("flat", RaceMode::event);
    drive_to_end(*race);
    const ResultsModel model = results(*race);
    const int coins = race->run_coins();
    ASSERT_GT(coins, 0);
    const double start = ResultsModel::COIN_BURST_AT + ResultsModel::COUNT_UP_AFTER;
    EXPECT_EQ(model.coins_shown_at(0.0), 0);
    EXPECT_EQ(model.coins_shown_at(start), 0);
    const int halfway = model.coins_shown_at(start + ResultsModel::COUNT_UP_TIME / 2);
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, coins);
    EXPECT_EQ(model.coins_shown_at(start + ResultsModel::COUNT_UP_TIME), coins);
    EXPECT_EQ(model.coins_shown_at(60.0), coins);
    EXPECT_EQ(model.coin_line(coins), "+" + std::to_string(coins) + " COINS_WORD");
    EXPECT_EQ(model.burst_coins(), ResultsModel::burst_coins(coins));

    const auto dry = race_on("long_flat", RaceMode::event);
    crash_after(*dry, 5.0);
    const ResultsModel none = results(*dry);
    EXPECT_EQ(none.coin_line(none.coins_shown_at(0.0)), "+0 COINS_WORD");
    EXPECT_EQ(none.burst_coins(), 0);
    EXPECT_FALSE(none.offers_double());
}

TEST(ResultsModelRules, TheCoinBurstGrowsWithTheCoinsUpToItsCap) {
    struct Case {
        int coins, burst;
    } cases[] = {{0, 0}, {1, 4}, {39, 4}, {40, 5}, {399, 13}, {400, 14}, {100000, 14}};
    for (const Case& c : cases) EXPECT_EQ(ResultsModel::burst_coins(c.coins), c.burst) << c.coins;
}

std::string tr_text(Translations& tr, const char* locale, std::string_view key) {
    tr.set_locale(locale);
    return tr.tr(key);
}

TEST(ResultsModelRules, TheRankLineNamesBothPlacesOrSaysOffline) {
    Translations tr(std::filesystem::path(TARVENZA_SOURCE_DIR) / "locale");
    struct Case {
        const char* locale;
        Json ranks;
        std::string text;
    } cases[] = {
        {"en", Json::object(), tr_text(tr, "en", "RANK_OFFLINE")},
        {"en", {{"country_rank", 1234}, {"world_rank", 56789}}, "PT #1,234     World #56,789"},
        {"pt",
         {{"country_rank", 1234}, {"world_rank", 3}},
         "PT #1.234     " + tr_text(tr, "pt", "WORLD") + " #3"},
    };
    for (const Case& c : cases) {
        tr.set_locale(c.locale);
        EXPECT_EQ(ResultsModel::rank_text(c.ranks, "PT", tr), c.text) << c.ranks.dump();
    }
}

}  // namespace
}  // namespace tarvenza::test
