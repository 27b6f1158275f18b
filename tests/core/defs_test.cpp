/*
 * Checks how Defs turns definitions held as Json, together with upgrade levels, into prices,
 * driving parameters, visible parts, map physics and colours. Tests that need a car start from the
 * complete one built by car_with and vary a single thing, such as the multiplier, a level or one
 * field. The results are compared with numbers worked out by hand. Several limits are read from
 * CarRecord and Defs themselves, so those tests follow a range when it changes.
 */
#include "core/defs.h"

#include <gtest/gtest.h>

#include "content/car_record.h"

namespace tarvenza {
namespace {

// Has no range_m, so the fuel tests below get the fallback distance of 330. Each inner pair starts
// with a text key, which makes the braces build an object and not a list.
Json car_with(double upgrade_mul) {
    return {{"upgrade_mul", upgrade_mul},
            {"top_kmh", 100.0},
            {"top_gain", 40.0},
            {"torque", 1000.0},
            {"radius", 20.0},
            {"grip", 1.0},
            {"grip_gain", 0.5},
            {"spring", 80.0},
            {"damping", 6.0},
            {"travel", 16.0},
            {"nitro", 400.0},
            {"air", 5000.0},
            {"tank", 100.0},
            {"burn", 1.0},
            {"mass", 2.0},
            {"wheel_mass", 0.3},
            {"drive", "rear"}};
}

// The multiplier is applied before rounding: 250 x 1.25 = 312.5 is 6.25 fifties and goes down to
// 300, while 375 is 7.5 fifties and goes up to 400. Level 0 is priced like level 1, and level 10
// has no next step, so its price is 0.
TEST(Defs, UpgradePricesRoundHalvesAwayFromZeroToFifties) {
    const struct {
        double mul;
        int level, price;
    } cases[] = {
        {1.0, 1, 250},   {1.0, 2, 500},  {1.0, 5, 2100}, {1.0, 9, 8000},
        {1.0, 10, 0},    {1.0, 12, 0},   {1.5, 1, 400},  // 375 is a half: away from zero
        {1.5, 9, 12000}, {1.25, 1, 300}, {1.0, 0, 250},  {-2.0, 1, 250},  // a negative multiplier
                                                                          // never pays
    };
    for (const auto& c : cases)
        EXPECT_EQ(Defs::upgrade_cost_for(car_with(c.mul), c.level), c.price)
            << c.mul << " level " << c.level;
}

// Progress is (level - 1) / 9, so level 4 gives 3/9. Without the clamp, levels 0 and 12 would give
// -1/9 and 11/9.
TEST(Defs, UpgradeProgressIsClamped) {
    EXPECT_EQ(Defs::t_of(0), 0.0);
    EXPECT_EQ(Defs::t_of(1), 0.0);
    EXPECT_NEAR(Defs::t_of(4), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(Defs::t_of(10), 1.0);
    EXPECT_EQ(Defs::t_of(12), 1.0);
}

TEST(Defs, ParamsAtLevelOneAndTen) {
    const CarParams one = Defs::params_for(car_with(1.0), UpgradeLevels::from_json(Json::object()));
    EXPECT_DOUBLE_EQ(one.top_kmh, 90.0);
    EXPECT_EQ(one.tread, Tread::Road);
    EXPECT_EQ(one.lift, 0.0);
    EXPECT_EQ(one.nitro_burn, 30.0);
    EXPECT_EQ(one.drive, Drive::Rear);
    EXPECT_NEAR(one.fuel_per_m, 100.0 / 330.0, 1e-12);

    const CarParams ten = Defs::params_for(car_with(1.0), {10, 10, 10, 10, 10});
    EXPECT_DOUBLE_EQ(ten.top_kmh, 90.0 + 46.0);
    EXPECT_DOUBLE_EQ(ten.torque, 1000.0 * 2.1);
    // The wheel grows by 6 %, from 20 to 21.2, and 0.6 of that growth of 1.2 is added to the lift:
    // 12 + 0.72 = 12.72.
    EXPECT_DOUBLE_EQ(ten.radius, 21.2);
    EXPECT_DOUBLE_EQ(ten.lift, 12.0 + 1.2 * 0.6);
    EXPECT_DOUBLE_EQ(ten.tank, 190.0);
    // Use per metre comes from the tank before upgrades, 100 / 330 = 0.303. Dividing the grown
    // tank by 330 would give 0.576 and cancel the longer range the upgrade buys.
    EXPECT_DOUBLE_EQ(ten.fuel_per_m, one.fuel_per_m);  // a bigger tank does not burn more
    EXPECT_DOUBLE_EQ(ten.nitro_burn, 19.5);
    EXPECT_DOUBLE_EQ(ten.air, 5000.0 * 1.3);
    EXPECT_EQ(ten.tread, Tread::Offroad);
}

// Sport starts at tyre level 4 and Offroad at level 8. Levels count from 1 and the array from 0,
// hence level - 1.
TEST(Defs, TreadByTyreLevel) {
    const Tread expected[] = {Tread::Road,    Tread::Road,   Tread::Road,  Tread::Sport,
                              Tread::Sport,   Tread::Sport,  Tread::Sport, Tread::Offroad,
                              Tread::Offroad, Tread::Offroad};
    for (int level = 1; level <= 10; ++level)
        EXPECT_EQ(Defs::params_for(car_with(1.0), {.tyres = level}).tread, expected[level - 1])
            << level;
}

TEST(Defs, ZeroRangeDoesNotDivideByZero) {
    Json car = car_with(1.0);
    // A range of zero is treated like a missing one; dividing by it would make the fuel use
    // infinite.
    car["range_m"] = 0.0;
    EXPECT_NEAR(Defs::params_for(car, {}).fuel_per_m, 100.0 / 330.0, 1e-12);
}

TEST(Defs, LevelsReadTextAndRealsAsWholeNumbers) {
    // Numbers in quotes are parsed, 7.9 is cut to 7 and not rounded to 8, and text that is no
    // number leaves turbo at its default.
    const UpgradeLevels levels =
        UpgradeLevels::from_json({{"engine", "5"}, {"tyres", 7.9}, {"turbo", "x"}});
    EXPECT_EQ(levels, (UpgradeLevels{.engine = 5, .tyres = 7}));
}

TEST(Defs, VisualParts) {
    const VisualParts all = Defs::visual_parts({10, 10, 10, 10, 10});
    EXPECT_TRUE(all.scoop && all.turbo && all.spoiler && all.kit && all.roof);
    EXPECT_EQ(all.exhaust, 2);
    EXPECT_EQ(all.flames, 2);
    EXPECT_EQ(all.spring_color, (Color{1.0f, 0.78f, 0.16f}));
    EXPECT_DOUBLE_EQ(all.spring_width, 7.0);

    // Raising the tyres alone shows which parts hang on them: level 9 is enough for the roof,
    // while the spoiler, scoop and flames need something more.
    const VisualParts tyres9 = Defs::visual_parts({.tyres = 9});
    EXPECT_TRUE(tyres9.roof);
    EXPECT_FALSE(tyres9.spoiler);
    EXPECT_FALSE(tyres9.scoop);
    EXPECT_EQ(tyres9.exhaust, 1);
    EXPECT_EQ(tyres9.flames, 0);
    EXPECT_EQ(Defs::visual_parts({.suspension = 4}).spring_color, (Color{0.86f, 0.13f, 0.17f}));
    EXPECT_EQ(Defs::visual_parts({.turbo = 6}).flames, 1);
}

TEST(Defs, MapPhysicsOverridesEarth) {
    const MapPhysics none = Defs::map_physics(Json::object());
    EXPECT_EQ(none.gravity, 1.2);
    EXPECT_EQ(none.air_drag, 0.05);
    EXPECT_EQ(none.downforce, 0.55);
    EXPECT_EQ(none.crest, 5.0);
    EXPECT_EQ(none.susp_damp, 1.35);
    // Each key overrides on its own, so crest keeps its default here. A physics entry that is no
    // object, as in the last check, changes nothing.
    const MapPhysics moon = Defs::map_physics({{"physics", {{"gravity", 1}}}});
    EXPECT_EQ(moon.gravity, 1.0);
    EXPECT_EQ(moon.crest, 5.0);
    EXPECT_EQ(Defs::map_physics({{"physics", "heavy"}}).gravity, 1.2);
}

TEST(Defs, MapPhysicsIsHeldWithinItsRanges) {
    // Values past an end stop at that end, the text 1e300 after it is read as a number. 2.5 lies
    // inside its range and must come through unchanged.
    const MapPhysics wild = Defs::map_physics({{"physics",
                                                {{"gravity", 1e308},
                                                 {"air_drag", -1e308},
                                                 {"downforce", "1e300"},
                                                 {"crest", -4},
                                                 {"susp_damp", 2.5}}}});
    constexpr MapPhysicsRanges r = Defs::MAP_PHYSICS_RANGES;
    EXPECT_EQ(wild.gravity, r.gravity.hi);
    EXPECT_EQ(wild.air_drag, r.air_drag.lo);
    EXPECT_EQ(wild.downforce, r.downforce.hi);
    EXPECT_EQ(wild.crest, r.crest.lo);
    EXPECT_EQ(wild.susp_damp, 2.5);
}

// A definition that never passed through a pack's car file gets the same bounds.
TEST(Defs, ParamsOfAnAbsurdDefinitionStayWithinTheCarRanges) {
    Json car = car_with(1.0);
    // The drive is text and stays as it is. Mass goes far below its range to reach the lower
    // bound, while the other numbers go far above theirs.
    for (auto& [key, value] : car.items())
        if (value.is_number()) value = key == "mass" ? -1e308 : 1e308;
    const CarParams p = Defs::params_for(car, {10, 10, 10, 10, 10});
    EXPECT_EQ(p.mass, CarRecord::range("mass").lo);
    // The bound applies to the radius before upgrades, and the 6 % growth of level 10 comes on top
    // of it.
    EXPECT_LE(p.radius, CarRecord::range("radius").hi * 1.06);
    // A NaN fails the first comparison and an infinity the second, so a calculation that overflows
    // is caught too.
    for (const double v : {p.top_kmh, p.torque, p.radius, p.grip, p.spring, p.damping, p.travel,
                           p.nitro, p.air, p.tank, p.burn, p.fuel_per_m})
        EXPECT_TRUE(v >= 0.0 && v < 1e7) << v;
    EXPECT_EQ(Defs::upgrade_cost_for(car, 1), 250 * 100) << "the multiplier is held too";
}

// Three numbers give an opaque colour and a fourth sets the alpha. A list of two or a text returns
// the fallback passed in.
TEST(Defs, ColourFromList) {
    EXPECT_EQ(Defs::col({1, 0, 0}), (Color{1, 0, 0, 1}));
    EXPECT_EQ(Defs::col({1, 0, 0, 0.5}), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(Defs::col({1, 0}, Color::black()), Color::black());
    EXPECT_EQ(Defs::col("red", Color::black()), Color::black());
}

}  // namespace
}  // namespace tarvenza
