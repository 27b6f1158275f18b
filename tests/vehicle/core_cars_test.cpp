// The core cars as shipped: each must drive the way the game promises at level 1.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "content/car_record.h"
#include "test_rig.h"

namespace tarvenza::test {
namespace {

Json core_car(const std::string& id) {
    std::ifstream in(std::string(TARVENZA_SOURCE_DIR) + "/content/core/cars/" + id + ".json");
    std::stringstream text;
    text << in.rdbuf();
    const auto car = CarRecord::from_json(parse_json(text.str()), id, "content/core");
    return car ? *car : Json::object();
}

// A race's world: earth physics, the car 70 px above the start.
struct Track {
    PhysicsWorld world{{0.0, 760.0 * Defs::EARTH_PHYSICS.gravity}};
    LineGround ground;
    Vehicle car{world};

    Track(const std::string& id, std::vector<Vec2> points) : ground(world, std::move(points)) {
        car.setup_def(core_car(id), {}, {200, ground.height_at(200) - 70});
        car.set_ground(&ground);
        car.apply_map_physics(Defs::EARTH_PHYSICS);
    }
};

class CoreCar : public ::testing::TestWithParam<std::string> {};

TEST_P(CoreCar, FileIsACompleteCar) {
    const Json def = core_car(GetParam());
    ASSERT_FALSE(def.empty());
    EXPECT_EQ(def["id"], GetParam());
    for (const char* key : {"helmet", "number_pos", "poly", "paints", "price", "name"})
        EXPECT_TRUE(def.contains(key)) << key;
}

TEST_P(CoreCar, HoldsAboutItsTopSpeedOnTheFlat) {
    Track t(GetParam(), LineGround::flat(-2000, 60000));
    t.car.throttle = 1.0;
    run_for(t.car, t.world, 12.0);
    const double top = t.car.params().top_kmh;
    EXPECT_GT(t.car.speed_kmh(), 0.85 * top);
    EXPECT_LT(t.car.speed_kmh(), 1.05 * top);
    EXPECT_FALSE(t.car.dead());
}

TEST_P(CoreCar, ClimbsAnEighteenDegreeHill) {
    Track t(GetParam(), LineGround::ramp(900, 18.0, 2400, 20000));
    t.car.throttle = 1.0;
    run_for(t.car, t.world, 16.0);
    EXPECT_GT(t.car.position().x, 900 + 2400);
    EXPECT_FALSE(t.car.dead());
}

INSTANTIATE_TEST_SUITE_P(Cars, CoreCar, ::testing::Values("rally", "jeep", "buggy"),
                         [](const auto& info) { return info.param; });

TEST(Rally, RunsDryAtAboutItsRangeOnFullGas) {
    Track t("rally", LineGround::flat(-2000, 60000));
    t.car.throttle = 1.0;
    for (int i = 0; i < 120 * 120 && !t.car.out_of_fuel; ++i) tick(t.car, t.world);
    ASSERT_TRUE(t.car.out_of_fuel);
    const double metres = (t.car.position().x - 200) / 50.0;
    const double range = jget(core_car("rally"), "range_m", 0.0);
    EXPECT_GT(metres, 0.8 * range);
    EXPECT_LT(metres, 1.0 * range);
}

}  // namespace
}  // namespace tarvenza::test
