// A picture car's paint and livery stripe, drawn offscreen and read back pixel by pixel against
// the look each should have, worked out here from the sample's own colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "look/car_visual.h"
#include "look_fixture.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "probe_pack.h"

namespace tarvenza {
namespace {

using test::CELL_PX;
using test::near;
using test::over;
using test::premultiplied;
using test::PROBE_CELLS;
using test::PROBE_COLUMNS;
using test::PROBE_ROWS;
using test::ProbePack;

// Eases from 0 at e0 to 1 at e1 and stays flat outside them; the two edges must differ. Halfway,
// as with 0.41 between 0.32 and 0.5, t is 0.5 and the result 0.25 * 2 = 0.5.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// All three run from 0 to 1; the hue is a fraction of a full turn, not degrees.
struct Hsv {
    float h, s, v;
};

// The brightest channel picks the third of the hue circle, and the difference of the other two
// gives the place within it. A grey has no hue and gets 0, and black gets saturation 0 instead of
// a division by zero.
Hsv to_hsv(Color c) {
    const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    float h = 0;
    if (d > 1e-6f) {
        if (mx == c.r)
            h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f);
        else if (mx == c.g)
            h = (c.b - c.r) / d + 2.0f;
        else
            h = (c.r - c.g) / d + 4.0f;
        // Sixths become a fraction of a turn. A pink whose (g - b) / d is -0.5 was lifted to 5.5
        // above, so it lands at about 0.917 rather than below zero.
        h /= 6.0f;
    }
    return {h, mx > 0 ? d / mx : 0, mx};
}

// Each channel is a clamped triangle wave over the hue, shifted by its offset. For hue 0 the red
// channel has k = 0, so |0 - 3| - 1 = 2 clamps to 1, while green (k = 4) and blue (k = 2) both
// give 0: pure red. Alpha is 1 whatever the input was, so callers put their own back.
Color to_rgb(Hsv c) {
    const auto channel = [&](float n) {
        const float k = std::fmod(n + c.h * 6.0f, 6.0f);
        const float pure = std::clamp(std::abs(k - 3.0f) - 1.0f, 0.0f, 1.0f);
        return c.v * ((1 - c.s) + c.s * pure);
    };
    return {channel(0), channel(4), channel(2), 1};
}

// The body pixel repainted toward `target`, straight alpha.
Color repainted(Color px, float base_hue, Color target) {
    // Hue distance is measured the short way round the circle: 0.95 and 0.02 are 0.93 apart one
    // way but only 0.07 the other.
    const Hsv p = to_hsv(px), t = to_hsv(target);
    float dh = std::abs(p.h - base_hue);
    dh = std::min(dh, 1 - dh);
    // The three factors multiply, so one zero is enough to keep the pixel as it was: saturation up
    // to 0.32, a hue 0.13 or more from the base, or a value up to 0.12. Between the edges the
    // pixel is only partly repainted.
    const float m = smoothstep(0.32f, 0.5f, p.s) * (1 - smoothstep(0.07f, 0.13f, dh)) *
                    smoothstep(0.12f, 0.25f, p.v);
    // A target with saturation under 0.15 has no hue worth lending, so the pixel keeps its own,
    // nearly loses its saturation and is brightened or darkened. A pixel of value 0.8 goes to 1
    // (1.52 clamped) for white and to 0.336 for the dark grey. A coloured target lends its hue,
    // and its value only scales the pixel's, so the shading of the picture survives.
    const Hsv moved = t.s < 0.15f ? Hsv{p.h, p.s * 0.08f,
                                        std::clamp(p.v * (t.v > 0.5f ? 1.9f : 0.42f), 0.0f, 1.0f)}
                                  : Hsv{t.h, std::max(0.9f * p.s, 0.85f * t.s),
                                        std::clamp(p.v * (0.55f + 0.6f * t.v), 0.0f, 1.0f)};
    // to_rgb returns an opaque colour, so the blend would pull a translucent pixel's alpha up; the
    // sample's own alpha is restored.
    return px.lerp(to_rgb(moved), m).with_alpha(px.a);
}

// The stripe over one body pixel, premultiplied.
Color stripe_over(Color body, Color tint) {
    // The stripe fades out on dark parts: none where the brightest channel is 0.2 or less, full
    // strength from 0.34. Body alpha scales it too, so nothing is painted beyond the car's
    // outline.
    const float weight = body.a * smoothstep(0.2f, 0.34f, std::max({body.r, body.g, body.b}));
    const float lum = 0.299f * body.r + 0.587f * body.g + 0.114f * body.b;
    // The body's light and shade carry over to the stripe. A luminance of 0.22 gives 0.45 + 0.3 =
    // 0.75, and 0.55 would give 1.2 but is held at 1.15.
    const float shading = std::clamp(0.45f + 0.75f * lum / 0.55f, 0.3f, 1.15f);
    const float alpha = test::STRIPE_TEXEL.a * weight * tint.a;
    return {tint.r * shading * alpha, tint.g * shading * alpha, tint.b * shading * alpha, alpha};
}

// Runs on a content pack made for the test, whose probe picture is a grid of cells with known
// colours. Each check reads the middle of a cell, away from its neighbours, and compares it with a
// colour computed from that cell by the functions above.
class CarPaintTest : public test::LookTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open_look(64, 32, pack_.path())); }

    // Sets up a new car for each call, so no paint or livery carries over from the case before.
    Image draw_probe(int paint, const Json& livery = Json::object()) {
        CarVisual car;
        car.setup(*content_, *textures_, *font_, "probe", {}, paint, livery, false);
        return render(
            [&](Renderer& r) { car.draw(r, {.chassis = {.position = test::PROBE_ORIGIN}}); });
    }

    // Constructed before SetUp runs, which needs its path to open the content.
    ProbePack pack_;
};

// Draws the body texture with the material alone, without a car, so that a mismatch here lies in
// the recolouring and not in how a car picks its paint.
TEST_F(CarPaintTest, RecolourMovesEachPixelByItsWeightTowardTheTarget) {
    const auto body = Texture::from_image(ProbePack::body(), {.mipmaps = false});
    const Color targets[] = {
        Defs::COLORS[7],           // sky blue: a coloured target
        Defs::COLORS[3],           // near-black, still coloured enough to lend its hue
        Defs::COLORS[2],           // white: the pixel bleaches and brightens
        {0.3f, 0.3f, 0.3f, 1.0f},  // dark grey: the pixel bleaches and darkens
    };
    // The probe's own base hue weighs its red by hue distance; a base hue just past red takes
    // the pink across the hue circle's seam.
    for (const float base_hue : {static_cast<float>(test::PROBE_BASE_HUE), 0.02f})
        for (const Color target : targets) {
            const Image img = render([&](Renderer& r) {
                // Anchored at its top left corner on the canvas origin, so cell positions in the
                // picture are also canvas pixels.
                r.draw_sprite({.texture = body.get(), .anchor = {0, 0}, .size = {64, 32}},
                              {.material = Material::hsv_recolor(base_hue, target)});
            });
            for (int row = 0; row < PROBE_ROWS; ++row)
                for (int column = 0; column < PROBE_COLUMNS; ++column) {
                    const Vec2 at = ProbePack::cell_middle(column, row);
                    const Color sample = PROBE_CELLS[row][column];
                    EXPECT_TRUE(near(img.pixel(int(at.x), int(at.y)),
                                     premultiplied(repainted(sample, base_hue, target))))
                        << "base hue " << base_hue << ", cell " << column << "," << row
                        << " toward (" << target.r << ", " << target.g << ", " << target.b << ")";
                }
        }
}

TEST_F(CarPaintTest, PaintsOtherThanTheFirstRecolourAroundTheBaseHue) {
    struct Case {
        int paint;
        std::optional<int> main;  // none: the picture's own colours
    };
    // The probe has three paints: [0, 2], [7, 2], [2, 0].
    const Case cases[] = {{0, std::nullopt}, {1, 7}, {2, 2}, {3, std::nullopt}, {-2, 7}};
    for (const Case& c : cases) {
        const Image img = draw_probe(c.paint);
        for (int row = 0; row < PROBE_ROWS; ++row)
            for (int column = 0; column < PROBE_COLUMNS; ++column) {
                const Vec2 at = ProbePack::cell_middle(column, row);
                const Color sample = PROBE_CELLS[row][column];
                const Color want =
                    c.main ? repainted(sample, test::PROBE_BASE_HUE, Defs::COLORS[*c.main])
                           : sample;
                EXPECT_TRUE(near(img.pixel(int(at.x), int(at.y)), premultiplied(want)))
                    << "paint " << c.paint << ", cell " << column << "," << row;
            }
    }
}

TEST_F(CarPaintTest, ThePicturesRearWheelStandsOnTheRearRestPointAtAnyAngle) {
    CarVisual car;
    car.setup(*content_, *textures_, *font_, "probe", {}, 0, Json::object(), false);
    const Vec2 rest = car.rest_wheel_pos(CarGeometry::REAR);
    for (const double angle : {0.0, 0.5, -1.2}) {
        // Turned about the rear rest point, which must stay on the marker.
        const Vec2 origin = test::PROBE_ORIGIN + rest - rest.rotated(angle);
        const Image img = render([&](Renderer& r) {
            car.draw(r, {.chassis = {.position = origin, .rotation = angle}});
        });
        // The rotated terms cancel out, leaving PROBE_ORIGIN + rest at every angle, so the same
        // spot must show the marker each time.
        const Vec2 wheel = origin + rest.rotated(angle);
        EXPECT_TRUE(near(img.pixel(int(wheel.x), int(wheel.y)), test::MARKER)) << angle;
    }
}

TEST_F(CarPaintTest, TheStripeShowsOverBrightBodyInTheLiveryColourHeldInTheList) {
    struct Case {
        Json livery;
        std::optional<Color> tint;  // none: no stripe drawn
    };
    const Color first = test::STRIPE_COLORS.front(), last = test::STRIPE_COLORS.back();
    // Unlike a paint index, a stripe colour index is clamped and does not wrap: 9 takes the last
    // colour, -3 the first, and a missing one counts as 0. The stripe names "none" and an unknown
    // one draw no stripe at all, even with a colour given.
    const Case cases[] = {
        {{{"stripe", "band"}, {"stripe_col", 0}}, first},
        {{{"stripe", "band"}, {"stripe_col", 1}}, last},
        {{{"stripe", "band"}, {"stripe_col", 9}}, last},
        {{{"stripe", "band"}, {"stripe_col", -3}}, first},
        {{{"stripe", "band"}}, first},
        {{{"stripe", "none"}, {"stripe_col", 1}}, std::nullopt},
        {{{"stripe", "no_such_stripe"}}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Image img = draw_probe(0, c.livery);
        for (int row = 0; row < PROBE_ROWS; ++row)
            for (int column = 0; column < PROBE_COLUMNS; ++column) {
                const Vec2 at = ProbePack::cell_middle(column, row);
                const Color body = PROBE_CELLS[row][column];
                // The band covers the columns from 2 on; the cells left of it must stay plain body
                // even when a stripe is drawn.
                const bool in_band = column >= 2 && c.tint;
                const Color want = in_band ? over(stripe_over(body, *c.tint), premultiplied(body))
                                           : premultiplied(body);
                EXPECT_TRUE(near(img.pixel(int(at.x), int(at.y)), want))
                    << c.livery.dump() << ", cell " << column << "," << row;
            }
    }
}

}  // namespace
}  // namespace tarvenza
