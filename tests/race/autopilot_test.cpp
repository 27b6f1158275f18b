#include "race/autopilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "race_world.h"

namespace tarvenza::test {
namespace {

// An endless strip where every feature is a rope bridge.
Json bridge_strip() {
    return {{"id", "bridges"},        {"endless", true},      {"theme", "douro"}, {"seed", 11},
            {"features", {"bridge"}}, {"bridge_chance", 1.0}, {"difficulty", 0.0}};
}

double first_deck_x(const Race& race) {
    for (const Bridge& b : race.bridges())
        if (b.alive() && b.planks() > 0) return race.world().position(b.plank(0)).x;
    return -1.0;
}

TEST(Autopilot, BrakesWhenFastOnTheWayOntoARopeBridge) {
    RaceWorld world;
    RaceSetup setup;
    setup.map = bridge_strip();
    setup.mode = RaceMode::event;
    setup.levels.engine = 10;
    Race race(world.content(), std::move(setup));
    const double deck = first_deck_x(race);
    ASSERT_GT(deck, 0.0) << "the strip starts with a bridge ahead";

    Autopilot pilot;
    auto fast_before_deck = [&](const Race& r) {
        const double x = r.car().position().x;
        return r.car().on_ground() && r.car().speed_kmh() > 60.0 && x < deck &&
               deck - x < 40.0 * Defs::PPM;
    };
    // Gas on the wheels only: held in the air too, it would spin the car onto its roof off a lip.
    for (int i = 0; i < 120 * 90 && !fast_before_deck(race); ++i)
        race.step(race.car().on_ground() ? GAS : NONE);
    ASSERT_TRUE(fast_before_deck(race));
    const Pedals p = pilot.decide(race);
    EXPECT_TRUE(p.brake);
    EXPECT_FALSE(p.gas);
    EXPECT_FALSE(p.nitro);
}

// Flat ground up to a step the car cannot climb from a standstill.
Json wall_map() {
    Json points = Json::array();
    for (int x = 0; x <= 60; x += 3) points.push_back({x, 0.0});
    points.push_back({61.0, 2.5});
    for (int x = 64; x <= 200; x += 3) points.push_back({x, 2.5});
    return {{"id", "wall"}, {"theme", "douro"}, {"points", points}, {"finish", 190.0}};
}

TEST(Autopilot, BacksOffForARunUpWhenSomethingStopsIt) {
    RaceWorld world;
    RaceSetup setup;
    setup.map = wall_map();
    setup.mode = RaceMode::event;
    Race race(world.content(), std::move(setup));
    Autopilot pilot;
    int stuck = 0, longest_stuck = 0, reversing = 0;
    bool charged_again = false;
    for (int step = 0; step < 120 * 20 && !race.ended(); ++step) {
        const Pedals p = pilot.decide(race);
        const bool against_it = race.car().position().x > 50.0 * Defs::PPM;
        stuck = against_it && race.car().speed_kmh() < 3.0 && p.gas ? stuck + 1 : 0;
        longest_stuck = std::max(longest_stuck, stuck);
        if (against_it && p.brake && !p.gas) ++reversing;
        if (reversing > 120 && p.gas) charged_again = true;
        race.step(p);
    }
    EXPECT_LT(longest_stuck, 120 * 3 / 2) << "it never sits against the step with the gas held";
    EXPECT_GT(reversing, 120) << "it reverses for a run-up, not for a moment";
    EXPECT_TRUE(charged_again) << "and then goes at the step again";
}

// The core endless tracks, each with rope bridges within its first kilometres.
constexpr const char* CORE_ENDLESS[] = {"douro", "campo_aberto", "serra_alta", "noite_escura"};
// The car is off a deck once its rear wheel has left it: it is about 4.5 m long.
constexpr double CLEAR_PX = 6.0 * Defs::PPM;

// The race as the autopilot drives it: no core track's bridge may hold a car at any level.
// A car counts as held when it spends long on a deck, or its run ends there.
class AutopilotOverBridges : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotOverBridges, NeverGetsStuckAtABridge) {
    constexpr double DRIVE_M = 3000.0;
    constexpr double LONGEST_ON_A_DECK = 20.0;  // s; a crawl over the widest gap takes half that
    auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(vfs);
    Content content(*vfs, {});
    content.start();
    Autopilot pilot;
    for (const char* id : CORE_ENDLESS) {
        RaceSetup setup;
        setup.map = content.map_data(id);
        const int level = GetParam();
        setup.levels = {level, level, level, level, level};
        Race race(content, std::move(setup));
        std::map<double, double> decks;  // near anchor x → far anchor x, px
        std::map<double, double> time_on;
        while (!race.ended() && race.car().position().x < DRIVE_M * Defs::PPM &&
               race.run_time() < 600.0) {
            race.step(pilot.decide(race));
            for (const Bridge& b : race.bridges())
                if (b.alive()) decks.emplace(b.a_pt().x, b.b_pt().x);
            const double x = race.car().position().x;
            for (const auto& [a, b] : decks) {
                if (x < a || x > b + CLEAR_PX) continue;
                time_on[a] += Race::STEP;
                ASSERT_LT(time_on[a], LONGEST_ON_A_DECK)
                    << id << ": held on the deck from " << a / Defs::PPM << " m";
            }
        }
        const double x = race.car().position().x;
        if (!race.ended()) continue;
        for (const auto& [a, b] : decks)
            EXPECT_FALSE(x >= a && x <= b + CLEAR_PX)
                << id << ": the run ended on the deck from " << a / Defs::PPM << " m";
    }
}

// Night's third star asks for a perfect landing: the autopilot comes down on both wheels on
// one of its jumps, on the starting car and levels.
TEST(Autopilot, EarnsAPerfectLandingOnNight) {
    auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
    ASSERT_TRUE(vfs);
    Content content(*vfs, {});
    content.start();
    RaceSetup setup;
    setup.map = content.map_data("noite");
    setup.mode = RaceMode::event;
    Race race(content, std::move(setup));
    ASSERT_EQ(race.map_id(), "noite");
    int perfects = 0;
    const Connection counted = race.car().trick.connect([&](TrickKind kind, int) {
        if (kind == TrickKind::Perfect) ++perfects;
    });
    Autopilot pilot;
    while (!race.ended() && race.run_time() < 300.0) race.step(pilot.decide(race));
    EXPECT_GE(perfects, 1);
    EXPECT_TRUE(race.trick_done()) << "the map's trick objective is met";
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotOverBridges, ::testing::Values(1, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace tarvenza::test
