/*
 * Checks a car's headlights twice over: first as plain data, then as drawn pixels. A JSON art
 * object decides whether it is night. That one flag governs the world tint and whether a beam
 * exists for a given chassis position and angle. The data tests compare the beam's corners and
 * colours directly. The drawing tests put ground, beam and car on an offscreen canvas and read
 * single pixels back through the inverse of their fixed camera.
 */
#include "play/headlights.h"

#include <gtest/gtest.h>

#include <numbers>

#include "look/draw_layer.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {
namespace {

TEST(Headlights, ShineAndTintTheWorldOnlyAtNight) {
    // Tint and beam both hang on the night flag, so a day map's own tint must come out as white.
    // The flag has to be a real boolean: the string "yes" counts as day and must not throw.
    struct Case {
        const char* name;
        Json art;
        bool night;
        Color tint;
    };
    const Case cases[] = {
        {"no art", Json::object(), false, Color::white()},
        {"a day map with a tint",
         {{"night", false}, {"tint", {0.1, 0.2, 0.3}}},
         false,
         Color::white()},
        {"night, default tint", {{"night", true}}, true, Headlights::DEFAULT_TINT},
        {"night, the art's tint",
         {{"night", true}, {"tint", {0.5, 0.5, 0.6}}},
         true,
         {0.5f, 0.5f, 0.6f, 1.0f}},
        {"a night flag that is not a flag", {{"night", "yes"}}, false, Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Headlights lights(c.art);
        EXPECT_EQ(lights.night(), c.night);
        EXPECT_EQ(lights.world_tint(), c.tint);
        EXPECT_EQ(lights.beam({0, 0}, 0).has_value(), c.night);
    }
}

TEST(Headlights, TheBeamTurnsWithTheChassisAndFadesWithDistance) {
    const Headlights lights(Json{{"night", true}});
    const Vec2 pos{1000, -300};
    const auto level = lights.beam(pos, 0);
    ASSERT_TRUE(level);
    // Unturned offsets from the chassis position, with y growing downward: corner 0 is at the
    // car's nose, corner 2 at the far end and 40 below.
    EXPECT_EQ((*level)[0].position(), pos + Vec2(108, -14));
    EXPECT_EQ((*level)[2].position(), pos + Vec2(460, 40));

    // Nose straight down (a quarter turn clockwise): ahead is +y on screen.
    const auto diving = lights.beam(pos, std::numbers::pi / 2);
    ASSERT_TRUE(diving);
    // A quarter turn maps an offset (x, y) to (-y, x), so this (110, 420) is the level beam's
    // corner 1 at (420, -110).
    EXPECT_NEAR((*diving)[1].x, pos.x + 110, 1e-3);
    EXPECT_NEAR((*diving)[1].y, pos.y + 420, 1e-3);

    struct Corner {
        std::size_t index;
        float alpha;
    };
    // Corners 0 and 3 carry the light and 1 and 2 are fully transparent, so blending between them
    // makes the fade. The tolerance is one step of an 8-bit channel.
    for (const Corner c : {Corner{0, 0.55f}, Corner{1, 0}, Corner{2, 0}, Corner{3, 0.55f}}) {
        SCOPED_TRACE(c.index);
        const Color color = (*level)[c.index].color();
        EXPECT_NEAR(color.a, c.alpha, 1.0 / 255);
        EXPECT_NEAR(color.g, 0.95f, 1.0 / 255);
    }
}

// A dark ground, the beam and then the car over its nose, the way the race draws them.
class HeadlightsDrawTest : public OffscreenCanvasTest {
protected:
    static constexpr Color GROUND{0.1f, 0.1f, 0.2f, 1.0f};
    static constexpr Color CAR{0.8f, 0.0f, 0.0f, 1.0f};

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(256, 128)); }

    Image render(const Headlights& lights) {
        return OffscreenCanvasTest::render([&](Renderer& r) {
            // At zoom 0.5 the 256 by 128 canvas shows world x 24 to 536 and y -158 to 98, which
            // the ground rectangle fills completely. A change here must be repeated in at().
            r.set_camera({.center = {280, -30}, .zoom = 0.5});
            r.draw_rect({-300, -400, 1200, 800}, GROUND, {.layer = draw_layer::GROUND});
            lights.draw(r, {0, 0}, 0);
            r.draw_rect({60, -40, 60, 60}, CAR, {.layer = draw_layer::CAR});
        });
    }

    // The canvas pixel under a world point of this camera.
    static Color at(const Image& img, Vec2 world) {
        return img.pixel(static_cast<int>((world.x - 280) * 0.5 + 128),
                         static_cast<int>((world.y + 30) * 0.5 + 64));
    }
};

TEST_F(HeadlightsDrawTest, AtNightTheBeamLightsTheGroundAheadFromBehindTheCar) {
    const Image night = render(Headlights(Json{{"night", true}}));
    const Color lit = at(night, {200, -20});
    EXPECT_GT(lit.r, GROUND.r + 0.15f);
    EXPECT_GT(lit.r, lit.b) << "warm light";
    EXPECT_NEAR(at(night, {200, 60}).r, GROUND.r, 1.0 / 255) << "below the beam";
    // World (114, -9) lies inside the car's box and just ahead of corner 0 at x 108, so a beam
    // drawn over the car would change this pixel.
    EXPECT_NEAR(at(night, {114, -9}).r, CAR.r, 1.0 / 255) << "the car hides the lamps";
    EXPECT_NEAR(at(night, {114, -9}).g, CAR.g, 1.0 / 255);

    const Image day = render(Headlights(Json::object()));
    EXPECT_NEAR(at(day, {200, -20}).r, GROUND.r, 1.0 / 255);
}

}  // namespace
}  // namespace tarvenza
