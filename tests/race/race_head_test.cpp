// The driver's head runs in every race, drawn or not: the car's head sensor follows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "race_world.h"

namespace tarvenza::test {
namespace {

RaceSetup on_long_flat(const RaceWorld& world, const char* car) {
    RaceSetup s;
    s.map = world.map("long_flat");
    s.mode = RaceMode::event;
    s.car_id = car;
    return s;
}

CircleShape head_sensor(const Race& race) { return race.world().circle(race.car().head_sensor()); }

TEST(RaceHead, TheSensorRidesOnTheBobbingHeadOfADrawnDriver) {
    RaceWorld world;
    Race race(world.content(), on_long_flat(world, "jeep"));
    ASSERT_NE(race.driver_head(), nullptr);
    const DriverHead& head = *race.driver_head();
    // The fixture's catalogue gives the head a radius of 120 canvas px; the jeep hangs its head
    // canvas at 0.32 of its picture scale, 0.5.
    EXPECT_DOUBLE_EQ(head.head_radius(), 120.0 * 0.32 * 0.5);

    double lowest = 1e9, highest = -1e9;
    for (int i = 0; i < 240; ++i) {  // the drop onto the ground, then two seconds of gas
        race.step(i < 60 ? NONE : GAS);
        const CircleShape sensor = head_sensor(race);
        ASSERT_NEAR(sensor.center.x, head.head_pos().x, 1e-3) << "step " << i;
        ASSERT_NEAR(sensor.center.y, head.head_pos().y, 1e-3) << "step " << i;
        ASSERT_NEAR(sensor.radius, 0.8 * head.head_radius(), 1e-4);
        lowest = std::min(lowest, head.bob().y);
        highest = std::max(highest, head.bob().y);
    }
    EXPECT_GT(highest - lowest, 1.0) << "the landing and the gas should rock the head";
    EXPECT_NE(head_sensor(race).center,
              CarGeometry::point(race.car().def(), "helmet", CarGeometry::HELMET_FALLBACK));
}

TEST(RaceHead, ACarWithoutADriverKeepsItsHelmetSensor) {
    RaceWorld world;
    Race race(world.content(), on_long_flat(world, "rally"));
    EXPECT_EQ(race.driver_head(), nullptr);
    for (int i = 0; i < 120; ++i) race.step(GAS);
    const CircleShape sensor = head_sensor(race);
    EXPECT_NEAR(sensor.center.x, -4.0, 1e-4);
    EXPECT_NEAR(sensor.center.y, -32.0, 1e-4);
    EXPECT_NEAR(sensor.radius, Vehicle::HEAD_RADIUS, 1e-4);
}

}  // namespace
}  // namespace tarvenza::test
