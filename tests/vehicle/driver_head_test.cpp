// The driver's head: where a picture car puts it, how far it may swing and tilt, and which way
// the car's accelerations throw it.
#include "vehicle/driver_head.h"

#include <gtest/gtest.h>

#include <cmath>

#include "vehicle/car_geometry.h"

namespace tarvenza {
namespace {

// 120 steps make one second of simulated time, so the 600-step loop below covers 5 s and the
// 240-step one 2 s.
constexpr double STEP = 1.0 / 120.0;

// The wheels stand 150 px apart in car space and 300 px apart in the picture. Much of what the
// tests below expect follows from that ratio, so moving either pair of wheels changes those
// figures too.
Json picture_car() {
    return parse_json(R"({
        "wheel_rear": [-70, 24], "wheel_front": [80, 24],
        "sprite": {"wheel_rear_px": [100, 200], "wheel_front_px": [400, 200]},
        "driver": {"neck_px": [250, 90], "body_scale": 0.5, "head_scale": 0.32}
    })");
}

// Only the two values that set the resting wheel height are filled in; the rest keep their
// defaults.
CarParams params() {
    CarParams p;
    p.lift = 4.0;
    p.travel = 20.0;
    return p;
}

TEST(CarGeometry, PictureCarPutsItsRearWheelOnTheRestPoint) {
    const Json def = picture_car();
    const auto layout = CarGeometry::picture_layout(def, params());
    ASSERT_TRUE(layout);
    EXPECT_DOUBLE_EQ(layout->scale, 0.5);  // 150 px of car for 300 px of picture
    const Vec2 rear = layout->to_car({100, 200});
    const Vec2 rest = CarGeometry::rest_wheel_pos(def, params(), CarGeometry::REAR);
    EXPECT_NEAR(rear.x, rest.x, 1e-9);
    EXPECT_NEAR(rear.y, rest.y, 1e-9);
    // Lift and 35 % of the travel push the wheel down from its listed place: 24 + 4 + 7 = 35, with
    // y growing downwards.
    EXPECT_NEAR(rest.y, 24.0 + 4.0 + 0.35 * 20.0, 1e-9);
    const Vec2 front = layout->to_car({400, 200});
    // The front wheel follows from the rear one and the scale: -70 + 300 * 0.5 = 80.
    EXPECT_NEAR(front.x, 80.0, 1e-9);
}

TEST(CarGeometry, LayeredCarHasNoPictureLayout) {
    EXPECT_FALSE(CarGeometry::picture_layout(parse_json(R"({"wheel_rear": [-60, 20]})"), params()));
}

TEST(DriverHead, OnlyPictureCarsWithANeckHaveOne) {
    Json no_neck = picture_car();
    no_neck["driver"].erase("neck_px");
    EXPECT_FALSE(DriverHead::of_car(no_neck, params(), {}));
    // A neck alone is not enough: without a sprite and wheels there is no picture to place it in.
    EXPECT_FALSE(
        DriverHead::of_car(parse_json(R"({"driver": {"neck_px": [1, 2]}})"), params(), {}));
    EXPECT_TRUE(DriverHead::of_car(picture_car(), params(), {}));
}

TEST(DriverHead, RestsAtTheNeckPlusTheScaledHeadOffset) {
    const auto head = DriverHead::of_car(picture_car(), params(), {{11, -143}, 94});
    ASSERT_TRUE(head);
    // Head pixels pass through two scales, the driver's head scale and the picture's: 0.32 * 0.5 =
    // 0.16, so a radius of 94 becomes 15.04 px.
    const double h = 0.32 * 0.5;
    const auto layout = CarGeometry::picture_layout(picture_car(), params());
    const Vec2 neck = layout->to_car({250, 90});
    EXPECT_NEAR(head->head_pos().x, neck.x + 11 * h, 1e-9);
    EXPECT_NEAR(head->head_pos().y, neck.y - 143 * h, 1e-9);
    EXPECT_NEAR(head->head_radius(), 94 * h, 1e-9);
    EXPECT_NEAR(head->body_scale(), 0.25, 1e-9);
}

TEST(DriverHead, AccelerationThrowsTheHeadBackAndItSettles) {
    auto head = *DriverHead::of_car(picture_car(), params(), {});
    // The head is given velocities and works out the acceleration from their change between calls.
    for (int i = 1; i <= 12; ++i) head.step({i * 10.0, 0.0}, 0.0, STEP);  // 1200 px/s²
    EXPECT_LT(head.bob().x, -0.5);
    EXPECT_LT(head.tilt(), 0.0);
    // 120 px/s is where the ramp above ended, so the velocity no longer changes and the swing has
    // 5 s to die out.
    for (int i = 0; i < 600; ++i) head.step({120.0, 0.0}, 0.0, STEP);  // steady speed
    EXPECT_NEAR(head.bob().length(), 0.0, 0.05);
}

TEST(DriverHead, AccelerationIsFeltInTheCarsOwnFrame) {
    // Upside down, a push to the right is a push to the car's left.
    auto head = *DriverHead::of_car(picture_car(), params(), {});
    // The first call already counts as a change from rest: 20 px/s within one step. Upright, the
    // same push would throw the head towards negative x.
    head.step({20.0, 0.0}, M_PI, STEP);
    EXPECT_GT(head.bob().x, 0.0);
}

TEST(DriverHead, NeverSwingsBeyondNinePixelsNorTiltsBeyondTheLimit) {
    auto head = *DriverHead::of_car(picture_car(), params(), {});
    double worst_bob = 0.0, worst_tilt = 0.0;
    // A landing from a great height: 3000 px/s stopped in one step, again and again.
    for (int i = 0; i < 240; ++i) {
        // Both components jump by 3000 px/s at every step, and the 0.3 rad lean mixes them in the
        // car's frame, so bob and tilt are both driven hard.
        head.step({i % 2 ? 3000.0 : 0.0, i % 2 ? 0.0 : 3000.0}, 0.3, STEP);
        // The peak is taken after each step, because the last pose alone could hide an earlier
        // overshoot.
        worst_bob = std::max(worst_bob, head.bob().length());
        worst_tilt = std::max(worst_tilt, std::abs(head.tilt()));
    }
    EXPECT_LE(worst_bob, DriverHead::MAX_BOB + 1e-9);
    EXPECT_LE(worst_tilt, DriverHead::MAX_TILT + 1e-12);
    EXPECT_GT(worst_bob, 8.0);  // it did reach the stop
}

TEST(DriverHead, StillCarsSwayGently) {
    auto head = *DriverHead::of_car(picture_car(), params(), {});
    double peak = 0.0;
    for (int i = 0; i < 1200; ++i) {
        // The idle clock is in milliseconds while the step stays in seconds; the loop runs for 10
        // s.
        head.step_idle(i * STEP * 1000.0, STEP);
        peak = std::max(peak, head.bob().length());
    }
    EXPECT_GT(peak, 0.01);
    EXPECT_LT(peak, 1.0);
}

}  // namespace
}  // namespace tarvenza
