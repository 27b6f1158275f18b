// The core cars as the player sees them: each car in three paints, the jeep with its driver, a
// stripe and a plate number, flames and the ghost. Setting TARVENZA_LOOK_PNG to a file name
// saves the sheet there to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "look/car_visual.h"
#include "look/ghost_car.h"
#include "look_fixture.h"

namespace tarvenza {
namespace {

constexpr int CELL_W = 440, CELL_H = 250;
constexpr int COLUMNS = 3, ROWS = 5;
constexpr double ZOOM = CarVisual::SHARP_ZOOM;
constexpr Color SKY{0.55f, 0.72f, 0.86f, 1};

class CarGalleryTest : public test::LookTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_look(CELL_W * COLUMNS, CELL_H * ROWS)); }

    // World position of a cell's car: cells are CELL_W / ZOOM world px apart.
    static Vec2 cell(int column, int row) {
        return {(column + 0.5) * CELL_W / ZOOM, (row + 0.5) * CELL_H / ZOOM};
    }
};

TEST_F(CarGalleryTest, EveryCoreCarDrawsInEveryPaintWithItsWheelsAndDriver) {
    const char* cars[] = {"rally", "buggy", "jeep"};
    std::vector<CarVisual> visuals(COLUMNS * (ROWS - 1));
    for (int row = 0; row < 3; ++row) {
        const Json livery{{"number", content_->car_def(cars[row]).value("number", "")}};
        for (int paint = 0; paint < COLUMNS; ++paint)
            visuals[static_cast<std::size_t>(row * COLUMNS + paint)].setup(
                *content_, *textures_, *font_, cars[row], {}, paint, livery, true,
                test::core_driver(*content_, cars[row]));
    }
    // The last row: the jeep in a stripe with its plate, a fully upgraded rally on nitro and the
    // buggy on full throttle with big flames.
    const UpgradeLevels top{10, 10, 10, 10, 10};
    visuals[9].setup(*content_, *textures_, *font_, "jeep", {}, 1,
                     {{"number", "12"}, {"stripe", "flames"}, {"stripe_col", 2}}, true,
                     test::core_driver(*content_, "jeep"));
    visuals[10].setup(*content_, *textures_, *font_, "rally", top, 0, {{"number", "7"}}, true);
    visuals[11].setup(*content_, *textures_, *font_, "buggy", top, 3, {{"number", "21"}}, true);
    for (CarVisual& v : visuals) v.update(0.3);
    // The last row: a rally turned nose-down on stretched springs, and two ghosts.
    const double tilt = 0.35;
    const Vec2 turned_at = cell(1, 4);
    const auto turned = [&](Vec2 car_point) { return turned_at + car_point.rotated(tilt); };
    const CarVisual& rally = visuals[0];
    const CarPose rolling{
        .chassis = {.position = turned_at, .rotation = tilt},
        .wheels =
            std::array<WheelPose, 2>{WheelPose{turned(rally.rest_wheel_pos(0) + Vec2{0, 14}), 0.4},
                                     WheelPose{turned(rally.rest_wheel_pos(1) + Vec2{0, -6}), 1.1}},
        .head_bob = {4, 2}};
    GhostCar ghost_rally, ghost_jeep;
    ghost_rally.setup(*content_, *textures_, *font_, "rally", {}, 1, {{"number", "7"}});
    ghost_jeep.setup(*content_, *textures_, *font_, "jeep", {}, 0,
                     {{"number", "12"}, {"stripe", "band"}}, test::core_driver(*content_, "jeep"));
    const auto ghost_pose = [](const CarVisual& car, Vec2 at, double angle) {
        GhostPose p;
        p.body = at;
        p.body_angle = angle;
        for (int k = 0; k < 2; ++k)
            p.wheels[static_cast<std::size_t>(k)] = at + car.rest_wheel_pos(k).rotated(angle);
        return p;
    };
    ghost_rally.render(*renderer_, ghost_pose(ghost_rally.car(), cell(0, 4), -0.2));
    ghost_jeep.render(*renderer_, ghost_pose(ghost_jeep.car(), cell(2, 4), 0.0));

    const Image sheet = render([&](Renderer& r) {
        r.set_camera({{CELL_W * COLUMNS / ZOOM * 0.5, CELL_H * ROWS / ZOOM * 0.5}, ZOOM});
        r.draw_rect({0, 0, CELL_W * COLUMNS / ZOOM, CELL_H * ROWS / ZOOM}, SKY,
                    {.layer = draw_layer::BACKDROP});
        for (int i = 0; i < COLUMNS * (ROWS - 1); ++i) {
            CarPose pose{.chassis = {.position = cell(i % COLUMNS, i / COLUMNS)}};
            pose.throttle = i == 11 ? 1.0 : 0.0;
            pose.nitro_on = i == 10;
            visuals[static_cast<std::size_t>(i)].draw(r, pose);
        }
        visuals[0].draw(r, rolling);
        ghost_rally.draw(r);
        ghost_jeep.draw(r);
    });
    if (const char* out = std::getenv("TARVENZA_LOOK_PNG")) {
        EXPECT_TRUE(sheet.save_png(out));
    }
    // Each still car stands on its own wheels with its body over its origin.
    const auto on_sheet = [&](Vec2 world) {
        const Vec2 px = world * ZOOM;
        return sheet.pixel(static_cast<int>(px.x), static_cast<int>(px.y));
    };
    for (int i = 0; i < COLUMNS * (ROWS - 1); ++i) {
        const CarVisual& car = visuals[static_cast<std::size_t>(i)];
        const Vec2 at = cell(i % COLUMNS, i / COLUMNS);
        for (const Vec2 part : {Vec2{}, car.rest_wheel_pos(0), car.rest_wheel_pos(1)})
            EXPECT_FALSE(test::near(on_sheet(at + part), SKY)) << "car " << i;
    }
}

}  // namespace
}  // namespace tarvenza
