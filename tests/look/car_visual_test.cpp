// The car's drawing rules: rim colours, which flames burn, the spring's coil, the race number
// and its plate, the paint of a car whose paint list is of no use, and a steady frame.
#include "look/car_visual.h"

#include <gtest/gtest.h>

#include <cmath>

#include "look_fixture.h"
#include "platform/gfx/renderer.h"
#include "probe_pack.h"
#include "support/allocation_counter.h"

namespace tarvenza {
namespace {

constexpr Color RED_RIM{0.86f, 0.13f, 0.17f};
constexpr Color NAVY_RIM{0.05f, 0.14f, 0.36f};

TEST(CarVisualRules, RimsTakeTheStripeColourExceptOnWhiteStripes) {
    struct Case {
        Palette palette;
        Color rim;
    };
    const Case cases[] = {
        {{0, 2}, RED_RIM},          {{2, 2}, NAVY_RIM},        {{1, 5}, Defs::COLORS[5]},
        {{2, 0}, Defs::COLORS[0]},  {{3, 4}, Defs::COLORS[4]}, {{2, 8}, Defs::COLORS[8]},
        {{0, 40}, Defs::COLORS[8]},  // a colour past the palette takes its last
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarVisual::rim_color(c.palette), c.rim)
            << c.palette.main << ", " << c.palette.stripe;
}

TEST(CarVisualRules, TheExhaustFlameBurnsOnHardThrottleUnlessTheNitroFlameDoes) {
    struct Case {
        int flames;
        double throttle;
        bool nitro;
        FlameShow shown;
    };
    const Case cases[] = {
        {0, 1.0, false, {false, false}}, {0, 1.0, true, {false, true}},
        {1, 1.0, false, {true, false}},  {2, 0.6, false, {true, false}},
        {1, 0.5, false, {false, false}}, {2, -1.0, false, {false, false}},
        {2, 1.0, true, {false, true}},   {1, 0.0, true, {false, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CarVisual::flames_shown(c.flames, c.throttle, c.nitro), c.shown)
            << c.flames << " " << c.throttle << " " << c.nitro;
}

TEST(CarVisualRules, TheCoilZigzagsAcrossTheSpringBetweenItsEnds) {
    const Vec2 mount{10, -24}, wheel{10, 76};  // straight down, 100 px
    const auto coil = CarVisual::spring_coil(mount, wheel);
    ASSERT_TRUE(coil);
    // Down the screen the spring's normal (-dy, dx) points to -x.
    for (int k = 0; k < CarVisual::COIL_POINTS; ++k) {
        const Vec2 p = (*coil)[static_cast<std::size_t>(k)];
        EXPECT_NEAR(p.y, -24 + 100 * (0.08 + 0.70 * k / 12.0), 1e-9) << k;
        EXPECT_NEAR(p.x, 10 + (k % 2 == 0 ? -7.5 : 7.5), 1e-9) << k;
    }
    // A slanted spring swings square to its own line.
    const auto slanted = CarVisual::spring_coil({0, 0}, {30, 40});
    ASSERT_TRUE(slanted);
    const Vec2 along = Vec2{30, 40} / 50.0;
    for (int k = 0; k < CarVisual::COIL_POINTS; ++k) {
        const Vec2 p = (*slanted)[static_cast<std::size_t>(k)];
        EXPECT_NEAR(p.dot(along), 50 * (0.08 + 0.70 * k / 12.0), 1e-9) << k;
        EXPECT_NEAR(std::abs(p.cross(along)), 7.5, 1e-9) << k;
    }
}

TEST(CarVisualRules, ASpringWithinAPixelOfItsMountIsOnlyARod) {
    EXPECT_FALSE(CarVisual::spring_coil({5, 5}, {5, 5}));
    EXPECT_FALSE(CarVisual::spring_coil({5, 5}, {5.6, 5.7}));
    EXPECT_TRUE(CarVisual::spring_coil({5, 5}, {5, 6}));
}

class CarVisualTest : public test::LookTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_look(64, 32, pack_.path())); }
    test::ProbePack pack_;
};

// In the canvas box, how many pixels are the light of a plate or a bare number, how many the dark
// of a number on a plate or of its outline, and how many the plain body.
struct Inks {
    int light = 0, dark = 0, body = 0;
};
Inks inks(const Image& img, int x0, int y0, int x1, int y1) {
    Inks n;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color c = img.pixel(x, y);
            n.light += c.r > 0.9f && c.g > 0.9f;
            n.dark += c.r < 0.15f && c.g < 0.15f;
            n.body += test::near(c, test::PLAIN_GREY);
        }
    return n;
}

TEST_F(CarVisualTest, ANumberIsLightAndOutlinedOrDarkOnALightPlate) {
    struct Case {
        const char* car;
        const char* number;
        bool light, dark, body_between;
    };
    const Case cases[] = {
        {"bare", "7", true, true, true},     // off-white in a dark outline, the body around it
        {"plated", "7", true, true, false},  // dark on the plate, which hides the body
        {"bare", "", false, false, true},    // no number: nothing
        {"plated", "", false, false, true},  // and no plate either
    };
    for (const Case& c : cases) {
        CarVisual car;
        car.setup(*content_, *textures_, *font_, c.car, {}, 0, {{"number", c.number}}, false);
        const Image img = render(
            [&](Renderer& r) { car.draw(r, {.chassis = {.position = test::PLAIN_ORIGIN}}); });
        // Inside the plate, which is 50 x 28 px about the number's centre (32, 16).
        const Inks n = inks(img, 10, 5, 54, 27);
        EXPECT_EQ(n.light > 0, c.light) << c.car << " '" << c.number << "'";
        EXPECT_EQ(n.dark > 0, c.dark) << c.car << " '" << c.number << "'";
        EXPECT_EQ(n.body > 0, c.body_between) << c.car << " '" << c.number << "'";
    }
}

TEST_F(CarVisualTest, ACarWithoutAUsablePaintIsPaintedInTheFallbackScheme) {
    CarVisual car;
    for (const int paint : {0, 3, -1}) {
        car.setup(*content_, *textures_, *font_, "unpainted", {}, paint, Json::object(), false);
        EXPECT_EQ(car.palette_index(), 0);
        EXPECT_EQ(car.palette(), (Palette{0, 2}));
        EXPECT_EQ(car.rim_color(), RED_RIM);
        // Its art set has no pictures: it draws nothing but its number, and does not fail.
        render([&](Renderer& r) { car.draw(r, {.chassis = {.position = {32, 16}}}); });
    }
}

TEST_F(CarVisualTest, APaintIndexIsTakenModuloTheCarsPaints) {
    CarVisual car;
    for (const auto& [paint, index] : {std::pair{0, 0}, {2, 2}, {3, 0}, {4, 1}, {-1, 2}}) {
        car.setup(*content_, *textures_, *font_, "probe", {}, paint, Json::object(), false);
        EXPECT_EQ(car.palette_index(), index) << paint;
    }
}

class CoreCarTest : public test::LookTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_look(320, 200)); }
};

TEST_F(CoreCarTest, ASteadyFrameAllocatesNothing) {
    // Every part at once: driver, stripe, plate number, both flames, springs to moving wheels.
    const UpgradeLevels top{10, 10, 10, 10, 10};
    CarVisual jeep, rally;
    jeep.setup(*content_, *textures_, *font_, "jeep", top, 2,
               {{"number", "12"}, {"stripe", "flames"}, {"stripe_col", 3}}, true,
               test::core_driver(*content_, "jeep", top));
    rally.setup(*content_, *textures_, *font_, "rally", top, 1, {{"number", "7"}}, false);
    ASSERT_TRUE(jeep.has_driver());
    int frame_number = 0;
    const auto frame = [&](Renderer& r) {
        const double t = ++frame_number * 0.016;
        jeep.update(0.016);
        rally.update(0.016);
        r.set_camera({{0, 0}, 1.0});
        const Transform chassis{.position = {0, 0}, .rotation = 0.1 * std::sin(t)};
        const auto wheel = [&](const CarVisual& car, int k) {
            const Vec2 rest = car.rest_wheel_pos(k) + Vec2{0, 6 * std::sin(t * 3 + k)};
            return WheelPose{rest.rotated(chassis.rotation), t * 4};
        };
        jeep.draw(r, {.chassis = chassis,
                      .wheels = std::array{wheel(jeep, 0), wheel(jeep, 1)},
                      .throttle = 1.0,
                      .head_bob = {std::sin(t) * 4, 1},
                      .head_tilt = 0.1});
        rally.draw(r, {.chassis = chassis,
                       .wheels = std::array{wheel(rally, 0), wheel(rally, 1)},
                       .nitro_on = true});
    };
    render(frame);
    render(frame);
    const test::AllocationCounter allocations;
    renderer_->begin_frame(*target_, Color{0, 0, 0, 0});
    frame(*renderer_);
    renderer_->end_frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace tarvenza
