#include "play/race_camera.h"

#include <gtest/gtest.h>

namespace tarvenza {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// Many frames of a car held at one place and velocity: the camera settles.
RaceCamera settled(Vec2 pos, Vec2 velocity) {
    RaceCamera camera(pos);
    for (int i = 0; i < 60 * 20; ++i) camera.update(pos, velocity, FRAME);
    return camera;
}

TEST(RaceCameraZoom, MagnifiesAtRestAndPullsBackWithSpeed) {
    struct Case {
        double speed;
        double zoom;
    };
    for (const Case c : {Case{0, 1.45}, Case{800, 1.2}, Case{1600, 0.95}, Case{5000, 0.95}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_NEAR(RaceCamera::target_zoom(c.speed), c.zoom, 1e-12);
    }
    // Speed is the length of the velocity, however it points: 1600 px/s down a slope too.
    EXPECT_NEAR(settled({0, 0}, {960, 1280}).zoom(), 0.95, 1e-9);
    EXPECT_NEAR(settled({0, 0}, {0, 0}).zoom(), 1.45, 1e-9);
}

TEST(RaceCameraZoom, StartsAtOneOverTheChassisAndEasesTowardTheTarget) {
    RaceCamera camera({300, -200});
    EXPECT_DOUBLE_EQ(camera.zoom(), 1.0);
    EXPECT_EQ(camera.center(), (Vec2{300, -200}));
    camera.update({300, -200}, {0, 0}, FRAME);
    EXPECT_NEAR(camera.zoom(), 1.0 + 0.45 * FRAME * 1.5, 1e-12);
    EXPECT_EQ(camera.camera().zoom, camera.zoom());
}

TEST(RaceCameraLookAhead, LeadsTheCarWithinItsBounds) {
    struct Case {
        Vec2 velocity;
        Vec2 offset;
    };
    for (const Case c : {
             Case{{0, 0}, {150, -95}}, Case{{500, 300}, {260, -65}},
             Case{{5000, 5000}, {450, -5}},     // both clamps at their top
             Case{{-5000, -5000}, {30, -145}},  // and at their bottom
             Case{{-400, -200}, {62, -115}},    // reversing and climbing, inside the bounds
         }) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << "," << c.velocity.y);
        const Vec2 got = RaceCamera::look_ahead(c.velocity);
        EXPECT_NEAR(got.x, c.offset.x, 1e-9);
        EXPECT_NEAR(got.y, c.offset.y, 1e-9);
    }
    const RaceCamera camera = settled({1000, 400}, {500, 300});
    EXPECT_NEAR(camera.center().x, 1260, 1e-6);
    EXPECT_NEAR(camera.center().y, 335, 1e-6);
}

TEST(RaceCameraEasing, ALongFrameLandsOnTheTargetWithoutOvershooting) {
    RaceCamera camera({0, 0});
    camera.update({1000, 0}, {0, 0}, 2.0);
    EXPECT_DOUBLE_EQ(camera.zoom(), 1.45);
    EXPECT_EQ(camera.center(), (Vec2{1150, -95}));
}

}  // namespace
}  // namespace tarvenza
