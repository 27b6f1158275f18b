// The ghost: drawn whole into its own picture, then laid over the world once, tinted and
// translucent, so that where its parts overlap it is no more opaque than anywhere else.
#include "look/ghost_car.h"

#include <gtest/gtest.h>

#include "look_fixture.h"
#include "platform/gfx/renderer.h"

namespace tarvenza {
namespace {

constexpr int W = 400, H = 240;

class GhostCarTest : public test::LookTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_look(W, H)); }

    // The recorded pose of a car standing on its wheels at `at`, turned by `angle`.
    static GhostPose standing(const CarVisual& car, Vec2 at, double angle) {
        GhostPose pose;
        pose.body = at;
        pose.body_angle = angle;
        for (const int k : {0, 1})
            pose.wheels[static_cast<std::size_t>(k)] = at + car.rest_wheel_pos(k).rotated(angle);
        return pose;
    }

    // The world around `centre` at zoom 1.
    Image frame_of(const GhostCar& ghost, Vec2 centre) {
        return render([&](Renderer& r) {
            r.set_camera({centre, 1.0});
            ghost.draw(r);
        });
    }

    static Vec2 on_canvas(Vec2 world, Vec2 centre) { return world - centre + Vec2{W / 2, H / 2}; }
};

TEST_F(GhostCarTest, ItShowsOnlyAfterItsFirstPictureIsMade) {
    GhostCar ghost;
    ghost.setup(*content_, *textures_, *font_, "rally", {}, 0, Json::object());
    const Image img = frame_of(ghost, {});
    EXPECT_EQ(renderer_->last_frame_stats().draw_calls, 0);
    EXPECT_TRUE(test::near(img.pixel(W / 2, H / 2), {0, 0, 0, 0}));
}

TEST_F(GhostCarTest, ItIsOneTranslucentDrawNoMoreOpaqueWherePartsOverlap) {
    GhostCar ghost;
    ghost.setup(*content_, *textures_, *font_, "jeep", {}, 1,
                {{"number", "12"}, {"stripe", "band"}}, test::core_driver(*content_, "jeep"));
    const Vec2 centre{500, -80};
    for (const double angle : {0.0, 0.4}) {
        const GhostPose pose = standing(ghost.car(), centre + Vec2{20, 10}, angle);
        ghost.render(*renderer_, pose);
        const Image img = frame_of(ghost, centre);
        EXPECT_EQ(renderer_->last_frame_stats().draw_calls, 1);

        float most = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) most = std::max(most, img.pixel(x, y).a);
        EXPECT_NEAR(most, GhostCar::TINT.a, 0.01f) << angle;
        // The body over the driver, the wheels' tyre, rim and hub: each point as translucent as
        // a single part would be.
        for (const Vec2 point : {pose.body, pose.wheels[0], pose.wheels[1]}) {
            const Vec2 px = on_canvas(point, centre);
            EXPECT_NEAR(img.pixel(int(px.x), int(px.y)).a, GhostCar::TINT.a, 0.01f) << angle;
        }
    }
}

TEST_F(GhostCarTest, ItIsTheCarsPictureTintedBluish) {
    GhostCar ghost;
    ghost.setup(*content_, *textures_, *font_, "rally", {}, 2, Json::object());
    CarVisual car;
    car.setup(*content_, *textures_, *font_, "rally", {}, 2, Json::object(), false);
    const Vec2 at{0, 0};
    ghost.render(*renderer_, standing(car, at, 0.0));
    const Image ghostly = frame_of(ghost, at);
    const Image plain = render([&](Renderer& r) {
        r.set_camera({at, 1.0});
        car.draw(r, {.chassis = {.position = at}});
    });
    // Inside the body, away from edges that the picture's own resolution blurs differently.
    for (const Vec2 point : {Vec2{-40, 0}, Vec2{40, 0}, Vec2{0, -30}}) {
        const Vec2 px = on_canvas(point, at);
        const Color c = plain.pixel(int(px.x), int(px.y));
        const Color t = GhostCar::TINT;
        EXPECT_TRUE(test::near(ghostly.pixel(int(px.x), int(px.y)),
                               {c.r * t.r * t.a, c.g * t.g * t.a, c.b * t.b * t.a, t.a}, 0.03f))
            << point.x << "," << point.y;
    }
}

}  // namespace
}  // namespace tarvenza
