// The livery stripe drawn over a painted body, offscreen, read back pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {
namespace {

// The body picture: 4 x 2 cells, each 2 x 2 texels so that filtering at a cell's middle reads
// that cell alone. Drawn at 8 canvas pixels per texel, one cell is 16 x 16 pixels.
constexpr int CELL_TEXELS = 2;
constexpr int TEXEL_PX = 8;
constexpr int CELL_PX = CELL_TEXELS * TEXEL_PX;

constexpr Color RED_PAINT{0.8f, 0.1f, 0.1f, 1};
constexpr Color DIM_RED{0.27f, 0.05f, 0.05f, 1};  // brightest channel halfway up the fade
constexpr Color OUTLINE{0.1f, 0.1f, 0.1f, 1};
constexpr Color WHITE{1, 1, 1, 1};  // shading above its cap
constexpr Color HALF_CLEAR_RED{0.8f, 0.1f, 0.1f, 0.5f};
constexpr Color CLEAR{0, 0, 0, 0};

constexpr Color BODY[2][4] = {
    {RED_PAINT, RED_PAINT, DIM_RED, WHITE},
    {RED_PAINT, OUTLINE, CLEAR, HALF_CLEAR_RED},
};

// The stripe covers cells 1..3 of both rows; its picture's green is never shown.
constexpr Vec2 BAND_AT{1.0 * CELL_TEXELS, 0};
constexpr Vec2 BAND_SIZE{3.0 * CELL_TEXELS, 2.0 * CELL_TEXELS};
constexpr Color STRIPE_TEXEL{0.2f, 0.9f, 0.3f, 0.8f};
constexpr Color TINT{0.5f, 0.4f, 0.7f, 0.75f};

float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The stripe over one body pixel, premultiplied, worked out from the look it should have.
Color stripe_over(Color body_pixel) {
    const float weight =
        body_pixel.a *
        smoothstep(0.2f, 0.34f, std::max({body_pixel.r, body_pixel.g, body_pixel.b}));
    const float lum = 0.299f * body_pixel.r + 0.587f * body_pixel.g + 0.114f * body_pixel.b;
    const float shading = std::clamp(0.45f + 0.75f * lum / 0.55f, 0.3f, 1.15f);
    const float alpha = STRIPE_TEXEL.a * weight * TINT.a;
    return {TINT.r * shading * alpha, TINT.g * shading * alpha, TINT.b * shading * alpha, alpha};
}

Color over(Color top, Color below) {
    const float k = 1 - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

::testing::AssertionResult near(Color got, Color want) {
    const auto close = [](float a, float b) { return std::abs(a - b) <= 0.02f; };
    if (close(got.r, want.r) && close(got.g, want.g) && close(got.b, want.b) &&
        close(got.a, want.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a << "), wanted ("
           << want.r << ", " << want.g << ", " << want.b << ", " << want.a << ")";
}

class StripeTest : public OffscreenCanvasTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open(64, 32));
        Image body(4 * CELL_TEXELS, 2 * CELL_TEXELS);
        for (int y = 0; y < body.height(); ++y)
            for (int x = 0; x < body.width(); ++x)
                body.set_pixel(x, y, BODY[y / CELL_TEXELS][x / CELL_TEXELS]);
        body_ = Texture::from_image(body, {.mipmaps = false});
        stripe_ = Texture::from_image(Image(2, 2, STRIPE_TEXEL), {.mipmaps = false});
    }

    // The painted body over the whole canvas, red moved to blue.
    void draw_body(Renderer& r) {
        r.draw_sprite({.texture = body_.get(), .anchor = {0, 0}, .size = {64, 32}},
                      {.material = Material::hsv_recolor(0.0f, {0.1f, 0.3f, 0.9f, 1})});
    }

    void draw_stripe(Renderer& r) {
        r.draw_sprite({.texture = stripe_.get(),
                       .position = BAND_AT * TEXEL_PX,
                       .anchor = {0, 0},
                       .tint = TINT,
                       .size = BAND_SIZE * TEXEL_PX},
                      {.material = Material::stripe(*body_, BAND_AT, BAND_SIZE)});
    }

    std::unique_ptr<Texture> body_;
    std::unique_ptr<Texture> stripe_;
};

TEST_F(StripeTest, WeighsAndShadesByTheBodyBeneathAndLeavesThePaintWhereItHasNoWeight) {
    const Image painted = render([&](Renderer& r) { draw_body(r); });
    const Image striped = render([&](Renderer& r) {
        draw_body(r);
        draw_stripe(r);
    });
    struct Case {
        int column, row;
        bool in_band;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, false, "paint left of the band"},   {0, 1, false, "paint left of the band"},
        {1, 0, true, "bright paint: full weight"}, {2, 0, true, "dim paint: half weight"},
        {3, 0, true, "white: shading capped"},     {1, 1, true, "outline: no weight"},
        {2, 1, true, "clear: no weight"},          {3, 1, true, "half clear paint: half weight"},
    };
    for (const Case& c : cases) {
        const int x = c.column * CELL_PX + CELL_PX / 2, y = c.row * CELL_PX + CELL_PX / 2;
        const Color beneath = painted.pixel(x, y);
        const Color want = c.in_band ? over(stripe_over(BODY[c.row][c.column]), beneath) : beneath;
        EXPECT_TRUE(near(striped.pixel(x, y), want)) << c.what << " at " << x << "," << y;
    }
}

TEST_F(StripeTest, EndsAtItsRectangleOverUniformPaint) {
    // Cells 0 and 1 of the top row are the same paint: only the band's own edge shows.
    const Image painted = render([&](Renderer& r) { draw_body(r); });
    const Image striped = render([&](Renderer& r) {
        draw_body(r);
        draw_stripe(r);
    });
    const int edge = CELL_PX;  // the band's first canvas column
    for (const int y : {2, 8, 13}) {
        EXPECT_TRUE(near(striped.pixel(edge - 1, y), painted.pixel(edge - 1, y))) << "y " << y;
        EXPECT_TRUE(
            near(striped.pixel(edge, y), over(stripe_over(RED_PAINT), painted.pixel(edge, y))))
            << "y " << y;
    }
}

TEST_F(StripeTest, ReadsTheBodyAtTheBandsPlaceInThePicture) {
    // The same stripe placed one cell further right lies over dim, white and half clear paint in
    // its first two columns: the body is read where the band sits, not from its own corner.
    const Image painted = render([&](Renderer& r) { draw_body(r); });
    const Image striped = render([&](Renderer& r) {
        draw_body(r);
        const Vec2 at = BAND_AT + Vec2{CELL_TEXELS, 0};
        const Vec2 size{2.0 * CELL_TEXELS, BAND_SIZE.y};
        r.draw_sprite({.texture = stripe_.get(),
                       .position = at * TEXEL_PX,
                       .anchor = {0, 0},
                       .tint = TINT,
                       .size = size * TEXEL_PX},
                      {.material = Material::stripe(*body_, at, size)});
    });
    for (int column = 1; column < 4; ++column) {
        const int x = column * CELL_PX + CELL_PX / 2, y = CELL_PX / 2;
        const Color want = column < 2 ? painted.pixel(x, y)
                                      : over(stripe_over(BODY[0][column]), painted.pixel(x, y));
        EXPECT_TRUE(near(striped.pixel(x, y), want)) << "column " << column;
    }
}

}  // namespace
}  // namespace tarvenza
