// The clockwise radial wipe drawn offscreen and read back: which pixels a given progress has
// revealed, the soft edge behind the hand, a turned start, an off-centre pivot and the tint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {
namespace {

constexpr int SIDE = 64;
constexpr float EDGE = 0.04f;
constexpr Color PICTURE{0.2f, 0.6f, 1.0f, 1.0f};

// The point at `turns` clockwise from straight up, `radius` pixels from the canvas centre.
Vec2 at_turn(double turns, double radius = 20.0) {
    const double a = turns * 2.0 * std::numbers::pi;
    return Vec2{SIDE * 0.5, SIDE * 0.5} + Vec2{std::sin(a), -std::cos(a)} * radius;
}

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How much of the pixel whose centre is at the canvas point shows, worked out from the angle
// the wipe should measure there.
float shown_at(int x, int y, float progress, Vec2 center = {0.5, 0.5}, float start = 0.0f) {
    const double u = (x + 0.5) / SIDE - center.x, v = (y + 0.5) / SIDE - center.y;
    double turns = std::atan2(u, -v) / (2.0 * std::numbers::pi) - start / (2.0 * std::numbers::pi);
    turns -= std::floor(turns);
    return 1.0f - smoothstep(progress - EDGE, progress, static_cast<float>(turns));
}

class RadialWipeTest : public OffscreenCanvasTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open(SIDE, SIDE));
        picture_ = Texture::from_image(Image(2, 2, PICTURE), {.mipmaps = false});
    }

    Image wiped(const Material& wipe, Color tint = Color::white()) {
        return render([&](Renderer& r) {
            r.draw_sprite({.texture = picture_.get(),
                           .anchor = {0, 0},
                           .tint = tint,
                           .size = {double(SIDE), double(SIDE)}},
                          {.material = wipe});
        });
    }

    std::unique_ptr<Texture> picture_;
};

TEST_F(RadialWipeTest, RevealsClockwiseFromTwelveWithASoftEdgeBehindTheHand) {
    struct Case {
        float progress;
        double turns;  // where the pixel lies, clockwise from straight up
        float shown;   // 1 revealed, 0 clear; -1 partly, as the edge's curve says
    };
    const Case cases[] = {
        {0.0f, 0.02, 0.0f},   {0.0f, 0.5, 0.0f},    // nothing yet
        {0.25f, 0.05, 1.0f},  {0.25f, 0.2, 1.0f},   // the first quarter, up to the edge
        {0.25f, 0.23, -1.0f},                       // inside the soft edge
        {0.25f, 0.3, 0.0f},   {0.25f, 0.97, 0.0f},  // past the hand, and just left of twelve
        {0.6f, 0.5, 1.0f},    {0.6f, 0.7, 0.0f},    // more than half
        {1.06f, 0.99, 1.0f},  {1.06f, 0.5, 1.0f},   // complete, twelve o'clock included
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "progress " << c.progress << " at " << c.turns);
        const Image image = wiped(Material::radial_wipe(c.progress));
        const Vec2 p = at_turn(c.turns);
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        const float want = c.shown >= 0.0f ? c.shown : shown_at(x, y, c.progress);
        if (c.shown < 0.0f) {
            EXPECT_GT(want, 0.05f);
            EXPECT_LT(want, 0.95f);
        }
        const Color got = image.pixel(x, y);
        EXPECT_NEAR(got.a, want, 0.02f);
        EXPECT_NEAR(got.b, PICTURE.b * want, 0.02f) << "colour goes with the coverage";
    }
}

TEST_F(RadialWipeTest, EveryPixelFollowsTheAngleAboutItsCentreAndStart) {
    struct Case {
        const char* what;
        float progress;
        Vec2 center;
        float start;
    };
    const Case cases[] = {
        {"a third about the middle", 0.33f, {0.5, 0.5}, 0.0f},
        {"a quarter from three o'clock", 0.25f, {0.5, 0.5}, float(std::numbers::pi / 2)},
        {"half about the top-left quarter", 0.5f, {0.25, 0.25}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image image = wiped(Material::radial_wipe(c.progress, c.center, c.start));
        int wrong = 0;
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x)
                if (std::abs(image.pixel(x, y).a - shown_at(x, y, c.progress, c.center, c.start)) >
                    0.03f)
                    ++wrong;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(RadialWipeTest, TheDrawsTintMultipliesTheRevealedPicture) {
    const Color tint{1.0f, 0.5f, 0.5f, 0.5f};
    const Image image = wiped(Material::radial_wipe(1.06f), tint);
    const Vec2 p = at_turn(0.4);
    const Color got = image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NEAR(got.a, 0.5f, 0.02f);
    EXPECT_NEAR(got.b, PICTURE.b * 0.5f * 0.5f, 0.02f);  // premultiplied
    EXPECT_NEAR(got.g, PICTURE.g * 0.5f * 0.5f, 0.02f);
}

}  // namespace
}  // namespace tarvenza
