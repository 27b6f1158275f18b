#include <gtest/gtest.h>

#include "race/autopilot.h"
#include "race_world.h"

namespace tarvenza::test {
namespace {

// An endless strip where every feature is a rope bridge.
Json bridge_strip() {
    return {{"id", "bridges"}, {"endless", true}, {"theme", "douro"}, {"seed", 11},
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

    const Autopilot pilot;
    auto fast_before_deck = [&](const Race& r) {
        const double x = r.car().position().x;
        return r.car().on_ground() && r.car().speed_kmh() > 60.0 && x < deck && deck - x < 40.0 * Defs::PPM;
    };
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, fast_before_deck, 120 * 90));
    const Pedals p = pilot.decide(race);
    EXPECT_TRUE(p.brake);
    EXPECT_FALSE(p.gas);
    EXPECT_FALSE(p.nitro);
}

}  // namespace
}  // namespace tarvenza::test
