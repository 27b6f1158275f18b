/*
 * Checks the rules that start, pay, refuel and end a race, by driving real races on small maps. A
 * test usually drives with gas until a condition holds, then sets the fuel or the chassis position
 * by hand and steps on to see which rule answers. That order matters, because the hand-made state
 * has to be in place just before the step under test. Distances in the maps are metres while car
 * positions are px, with Defs::PPM between them.
 */
#include <gtest/gtest.h>

#include "race_world.h"

namespace tarvenza::test {
namespace {

class RaceRules : public ::testing::Test {
protected:
    RaceSetup setup(Json map) const {
        RaceSetup s;
        s.map = std::move(map);
        s.mode = RaceMode::event;
        return s;
    }
    // A flat finite map of the given length with these checkpoints and cans, in metres.
    Json flat_map(double finish, Json checkpoints = Json::array(),
                  Json fuel = Json::array()) const {
        // Only the finish, checkpoints and cans are replaced; the ground and the rest stay those
        // of long_flat.
        Json m = world.map("long_flat");
        m["finish"] = finish;
        m["checkpoints"] = std::move(checkpoints);
        m["fuel"] = std::move(fuel);
        return m;
    }
    static double x_of(const Race& r) { return r.car().position().x; }

    RaceWorld world;
};

TEST_F(RaceRules, OnlyGasOrBrakeStartsTheRun) {
    Race race(world.content(), setup(flat_map(150)));
    // Two seconds of nitro alone leave the race in its ready state: no run time and no ghost
    // frames, though fuel still burns.
    for (int i = 0; i < 240; ++i) race.step(NITRO_ONLY);
    EXPECT_EQ(race.state(), RaceState::ready);
    EXPECT_EQ(race.run_time(), 0.0);
    EXPECT_TRUE(race.frames().empty());
    EXPECT_LT(race.fuel_fraction(), 1.0) << "waiting at the start still burns idle fuel";

    // The brake alone is enough, and the step that starts the run already counts, so the run time
    // is one STEP and not zero.
    race.step({false, true, false});
    EXPECT_EQ(race.state(), RaceState::run);
    EXPECT_TRUE(race.started());
    EXPECT_DOUBLE_EQ(race.run_time(), Race::STEP);
}

// A test that wants an empty tank soon starts the run part full; a share never overfills.
TEST_F(RaceRules, ASetupStartsTheTankAtItsShare) {
    struct Case {
        double share, fraction;
    };
    // The shares cover a normal part, an empty tank and one beyond full: 2.0 is held to 1.0.
    for (const Case& c : {Case{0.25, 0.25}, Case{0.0, 0.0}, Case{2.0, 1.0}}) {
        SCOPED_TRACE(c.share);
        RaceSetup s = setup(flat_map(150));
        s.fuel = c.share;
        Race race(world.content(), std::move(s));
        EXPECT_DOUBLE_EQ(race.fuel_fraction(), c.fraction);
    }
}

TEST_F(RaceRules, CheckpointsPassedInOneStepAllPayAndFiniteOnesRefuel) {
    // The checkpoints lie a millimetre apart, far less than the moving car covers in a step, so
    // one step crosses both.
    Race race(world.content(), setup(flat_map(150, {20.0, 20.001})));
    ASSERT_TRUE(
        RaceWorld::run_until(race, GAS, [](const Race& r) { return x_of(r) > 15 * Defs::PPM; }));
    // Half a tank leaves room for both refuels: 0.5 + 2 * 0.15 = 0.8 less the burn. A single
    // refuel would reach only 0.65 and fail the check for 0.75.
    race.car().fuel = race.car().params().tank * 0.5;
    ASSERT_TRUE(
        RaceWorld::run_until(race, GAS, [](const Race& r) { return r.last_checkpoint() >= 0; }));
    EXPECT_EQ(race.last_checkpoint(), 1) << "both checkpoints passed in the same step";
    EXPECT_EQ(race.run_coins(), 2 * Race::CHECKPOINT_COINS);
    EXPECT_EQ(race.counts().checkpoints, 2);
    EXPECT_GT(race.fuel_fraction(), 0.75) << "each finite checkpoint adds 15 % of the tank";
}

TEST_F(RaceRules, EndlessCheckpointsPayCoinsButNoFuel) {
    // Cans and coins are spaced 100,000 m apart to keep them out of the short drive, so a change
    // in coins or fuel comes from the checkpoint or the burn.
    Json track = {{"id", "strip"},
                  {"endless", true},
                  {"theme", "douro"},
                  {"seed", 5},
                  {"checkpoint_every", 40.0},
                  {"fuel_every", 100000.0},
                  {"coin_every", 100000.0}};
    Race race(world.content(), setup(track));
    ASSERT_FALSE(race.checkpoints().empty());
    double fuel_before = 0.0;
    int coins_before = 0;
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [&](const Race& r) {
        // Overwritten on each look until the checkpoint is passed, so the two values end up as
        // those just before the crossing.
        if (r.last_checkpoint() < 0) {
            fuel_before = r.car().fuel;
            coins_before = r.run_coins();
        }
        return r.last_checkpoint() >= 0 || r.ended();
    }));
    ASSERT_EQ(race.last_checkpoint(), 0);
    EXPECT_EQ(race.run_coins() - coins_before, Race::CHECKPOINT_COINS);
    EXPECT_LE(race.car().fuel, fuel_before);
}

TEST_F(RaceRules, FuelCanWithinTheGraceCancelsTheFuelOut) {
    for (const bool can : {true, false}) {
        SCOPED_TRACE(can ? "with a can ahead" : "without a can");
        Race race(world.content(), setup(flat_map(150, {}, can ? Json{40.0} : Json::array())));
        ASSERT_TRUE(RaceWorld::run_until(race, GAS,
                                         [](const Race& r) { return x_of(r) > 30 * Defs::PPM; }));
        race.car().fuel = 0.0;  // dry ten metres before the can, still rolling
        // The result is ignored because either outcome may stop the loop, the end of the race or
        // the can; the branches below tell which was due.
        RaceWorld::run_until(
            race, GAS, [](const Race& r) { return r.ended() || r.counts().fuel_cans > 0; },
            120 * 5);
        if (can) {
            ASSERT_EQ(race.counts().fuel_cans, 1);
            EXPECT_FALSE(race.ended());
            EXPECT_GT(race.fuel_fraction(), 0.99) << "a full tank, less this step's burn";
            EXPECT_EQ(race.fuel_out_time(), 0.0);
            // Three more seconds without an end show that the can cancelled the countdown instead
            // of only delaying it.
            EXPECT_FALSE(RaceWorld::run_until(
                race, GAS, [](const Race& r) { return r.ended(); }, 120 * 3));
        } else {
            ASSERT_TRUE(race.ended());
            EXPECT_EQ(race.end_reason(), RunEnd::fuel);
            EXPECT_LE(race.run_time(), 60.0);
        }
    }
}

TEST_F(RaceRules, FinishBeatsAnEmptyTankInTheSameStep) {
    Race race(world.content(), setup(flat_map(40)));
    const double finish_x = race.finish_x();
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [&](const Race& r) {
        // Stops within one and a half steps' travel of the line. At 5 px a step that is the last
        // 7.5 px, close enough for the finish to come within the four steps allowed below.
        return x_of(r) + r.car().velocity().x * Race::STEP * 1.5 >= finish_x;
    }));
    // Both the fuel and the flag are set, so the empty tank is already in force when the car
    // crosses and the two endings really compete.
    race.car().fuel = 0.0;
    race.car().out_of_fuel = true;
    RaceWorld::run_until(
        race, GAS, [](const Race& r) { return r.ended(); }, 4);
    ASSERT_TRUE(race.ended());
    EXPECT_EQ(race.end_reason(), RunEnd::finish);
    EXPECT_DOUBLE_EQ(race.last_end()->stats.dist, 40.0 - Race::FINISH_SHORT_M);
}

TEST_F(RaceRules, FiniteHudDistanceNeverPassesTheFinishLessTheStartLine) {
    Race race(world.content(), setup(flat_map(60)));
    double most = 0.0;
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [&](const Race& r) {
        // Taking the maximum over the whole run catches a reading that overshoots the limit and
        // then drops back by the end.
        most = std::max(most, r.hud_dist());
        return r.ended();
    }));
    EXPECT_EQ(race.end_reason(), RunEnd::finish);
    EXPECT_DOUBLE_EQ(most, 56.0);
    EXPECT_DOUBLE_EQ(race.last_end()->stats.dist, 56.0);
}

TEST_F(RaceRules, PickupsPayTheirValuesAndACoinWithoutOneIsWorthFive) {
    Race race(world.content(), setup(world.map("flat")));
    ASSERT_TRUE(RaceWorld::run_until(race, GAS, [](const Race& r) { return r.ended(); }));
    EXPECT_EQ(race.end_reason(), RunEnd::finish);
    // Three coins (5, 5 by default, 25) and one checkpoint.
    EXPECT_EQ(race.run_coins(), 5 + 5 + 25 + Race::CHECKPOINT_COINS);
    EXPECT_EQ(race.counts().fuel_cans, 1);
}

TEST_F(RaceRules, FallingBelowTheWorldEndsAsACrashAndOneContinueRespawns) {
    Race race(world.content(), setup(flat_map(150)));
    // One step of gas starts the run first, so the fall happens in a race under way.
    race.step(GAS);
    // Downward is positive y, so 2000 puts the chassis far below the ground, and the next step
    // ends the run as a crash.
    race.world().set_transform(race.car().chassis(), {1000.0, 2000.0}, 0.0);
    race.step(GAS);
    ASSERT_TRUE(race.ended());
    EXPECT_EQ(race.end_reason(), RunEnd::crash);

    ASSERT_TRUE(race.continue_run());
    EXPECT_EQ(race.state(), RaceState::run);
    EXPECT_GE(race.fuel_fraction(), 0.5);
    // A smaller y is higher up, so this says the car came back above the ground and not inside it.
    EXPECT_LT(race.car().position().y, race.terrain().height_at(race.car().position().x));
    race.world().set_transform(race.car().chassis(), {1000.0, 2000.0}, 0.0);
    race.step(GAS);
    ASSERT_TRUE(race.ended());
    EXPECT_FALSE(race.continue_run()) << "one continue per run";
}

TEST_F(RaceRules, ASetupMayOfferMoreContinuesAndEachOneIsCounted) {
    RaceSetup s = setup(flat_map(150));
    s.continues = 3;
    Race race(world.content(), std::move(s));
    race.step(GAS);
    // Each pass falls, ends and spends one of the three continues. The fall after the loop is the
    // fourth, and the refusal there shows that the count runs out instead of being renewed by a
    // respawn.
    for (int i = 0; i < 3; ++i) {
        race.world().set_transform(race.car().chassis(), {1000.0, 2000.0}, 0.0);
        race.step(GAS);
        ASSERT_TRUE(race.ended()) << "fall " << i;
        ASSERT_TRUE(race.continue_run()) << "continue " << i;
    }
    race.world().set_transform(race.car().chassis(), {1000.0, 2000.0}, 0.0);
    race.step(GAS);
    ASSERT_TRUE(race.ended());
    EXPECT_FALSE(race.continue_run()) << "the fourth end finds no continue left";
}

}  // namespace
}  // namespace tarvenza::test
