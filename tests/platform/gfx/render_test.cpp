// Drawing into offscreen targets and reading the pixels back (SDL offscreen video, llvmpipe).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/gfx/glyph_atlas.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/utf8.h"
#include "support/allocation_counter.h"
#include "support/offscreen_canvas.h"

namespace tarvenza {
namespace {

// Draws small scenes through the renderer into an offscreen canvas, reads the pixels back and
// compares them with colours and edges worked out by hand. A test usually hands render() a
// callback that issues the draws and gets an Image in return, which color_is or only_box_is then
// checks. Tests about batching read last_frame_stats() straight after the frame they measure,
// because another frame would replace those numbers. A few call begin_frame and end_frame
// themselves, to draw into another target, into the window, or without the cost of a captured
// picture.
constexpr Color CLEAR{0, 0, 0, 0};
constexpr Color RED{1, 0, 0, 1};
constexpr Color BLUE{0, 0, 1, 1};
const std::string FONT = std::string(TARVENZA_SOURCE_DIR) + "/assets/fonts/Fredoka.ttf";
// Read from the fonts installed on the system, so the test that adds it as a fallback needs the
// file to exist at this path.
const std::string SYMBOL_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class RenderTest : public OffscreenCanvasTest {
protected:
    // The coordinates in the tests are worked out for this 64 x 32 canvas, so a change of size
    // invalidates them. A fatal failure in open() ends SetUp, and GoogleTest then skips the test
    // body instead of running it without a canvas.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(open(64, 32)); }

    // Gives a 2 x 1 picture without smaller levels. Stretched over a width, its texel centres lie
    // at a quarter and three quarters, and filtering mixes the two colours only between them. On a
    // 64-pixel sprite, pixels 8 and 56 are therefore pure left and pure right.
    static std::unique_ptr<Texture> two_texels(Color left, Color right) {
        Image img(2, 1);
        img.set_pixel(0, 0, left);
        img.set_pixel(1, 0, right);
        return Texture::from_image(img, {.mipmaps = false});
    }
};

::testing::AssertionResult color_is(const Image& img, int x, int y, Color want,
                                    float tolerance = 0.02f) {
    // The values are compared as read back, with colour already multiplied by alpha, so expected
    // colours for translucent pixels must be premultiplied too.
    const Color got = img.pixel(x, y);
    const auto near = [tolerance](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && near(got.a, want.a))
        return ::testing::AssertionSuccess();
    // Returning an AssertionResult rather than a bool lets a failed EXPECT_TRUE print the pixel's
    // position and both colours.
    return ::testing::AssertionFailure()
           << "pixel " << x << "," << y << " is (" << got.r << ", " << got.g << ", " << got.b
           << ", " << got.a << "), wanted (" << want.r << ", " << want.g << ", " << want.b << ", "
           << want.a << ")";
}

TEST_F(RenderTest, AQuadLandsWhereItIsDrawnWithTheTopRowFirst) {
    const Image img = render([](Renderer& r) { r.draw_rect({8, 4, 16, 8}, RED); });
    // The rect covers columns 8 to 23 and rows 4 to 11. Pixel (23, 11) is its last one inside,
    // while column 24 and row 12 are the first ones outside, so an error of one pixel at the right
    // or bottom edge shows.
    EXPECT_TRUE(color_is(img, 10, 6, RED));
    EXPECT_TRUE(color_is(img, 23, 11, RED));
    EXPECT_TRUE(color_is(img, 24, 6, CLEAR));
    EXPECT_TRUE(color_is(img, 10, 12, CLEAR));
    EXPECT_TRUE(color_is(img, 10, 28, CLEAR)) << "not mirrored to the bottom";
}

TEST_F(RenderTest, AlphaBlendsAndAdditiveAdds) {
    const Image img = render([](Renderer& r) {
        r.draw_rect({0, 0, 64, 32}, {0.25f, 0, 0, 1});
        r.draw_rect({0, 0, 32, 32}, {0.5f, 0, 0, 1}, {.blend = Blend::Additive});
        r.draw_rect({32, 0, 32, 32}, {1, 1, 1, 0.5f});
    });
    // Additive on the left: 0.25 + 0.5 = 0.75. Alpha blending on the right: white at half cover
    // gives 0.5 + 0.25 * 0.5 = 0.625 in red and 0.5 in green and blue, over an alpha that stays 1.
    EXPECT_TRUE(color_is(img, 16, 16, {0.75f, 0, 0, 1}));
    EXPECT_TRUE(color_is(img, 48, 16, {0.625f, 0.5f, 0.5f, 1}));
}

TEST_F(RenderTest, LayersOrderDrawsAndEachLayerKeepsItsOrder) {
    // On the left the layer must beat the call order, since the red of layer 2 is drawn first and
    // still ends on top. On the right both rects share layer -3, so the later blue one wins.
    const Image img = render([](Renderer& r) {
        r.draw_rect({0, 0, 32, 32}, RED, {.layer = 2});
        r.draw_rect({0, 0, 32, 32}, BLUE, {.layer = 1});
        r.draw_rect({32, 0, 32, 32}, RED, {.layer = -3});
        r.draw_rect({32, 0, 32, 32}, BLUE, {.layer = -3});
    });
    EXPECT_TRUE(color_is(img, 16, 16, RED));
    EXPECT_TRUE(color_is(img, 48, 16, BLUE));
}

TEST_F(RenderTest, AShrunkenPictureShowsTheMeanOfItsPixels) {
    // Stripes one texel wide, drawn at a sixteenth of their size: only the smaller levels
    // of the texture give the blend of both colours rather than one stripe or the other.
    Image stripes(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) stripes.set_pixel(x, y, x % 2 ? RED : Color{0, 0, 1, 0.5f});
    // Averaging has to work on premultiplied texels. Averaging the straight colours first would
    // give half red and half blue at alpha 0.75, which premultiplies to 0.375 each instead of the
    // 0.5 and 0.25 expected below.
    const auto tex = Texture::from_image(stripes);
    const Image img = render([&](Renderer& r) {
        r.draw_sprite({.texture = tex.get(), .position = {16, 16}, .size = {4, 4}});
    });
    // Red over clear and half-transparent blue, premultiplied: (1 + 0) / 2, 0, (0 + 0.5) / 2.
    EXPECT_TRUE(color_is(img, 16, 16, {0.5f, 0, 0.25f, 0.75f}, 0.04f));
}

TEST_F(RenderTest, AnUploadReplacesThePicturesPixelsAndSize) {
    // The glyph atlas grows this way (as it stands, no levels); pictures come with theirs.
    const TextureOptions kinds[] = {{.mipmaps = false, .premultiply = false}, {}};
    for (const TextureOptions& options : kinds) {
        auto tex = Texture::from_image(Image(4, 4, RED), options);
        // Drawing once with the red pixels means that the upload replaces a texture already in
        // use, with another width and height, and not one that has yet to be drawn.
        render([&](Renderer& r) {
            r.draw_sprite({.texture = tex.get(), .position = {16, 16}, .size = {8, 8}});
        });
        tex->upload(Image(8, 2, BLUE), options);
        EXPECT_EQ(tex->width(), 8);
        const Image img = render([&](Renderer& r) {
            r.draw_sprite({.texture = tex.get(), .position = {16, 16}, .size = {8, 8}});
        });
        EXPECT_TRUE(color_is(img, 16, 16, BLUE)) << "mipmaps " << options.mipmaps;
    }
}

TEST_F(RenderTest, RepeatWrapTilesTextureCoordinatesAndClampDoesNot) {
    const auto tex = two_texels(RED, BLUE);
    const std::vector<Vec2> strip{{0, 0}, {64, 0}, {64, 32}, {0, 32}};
    // Four tiles across: u runs 0..4.
    const UvMap uv{{4.0 / 64, 1.0 / 32}, {}};
    const Image tiled = render([&](Renderer& r) {
        r.draw_polygon(strip, Color::white(), {.wrap = Wrap::Repeat}, tex.get(), uv);
    });
    const Image clamped =
        render([&](Renderer& r) { r.draw_polygon(strip, Color::white(), {}, tex.get(), uv); });
    // Texel centres fall at pixels 3.5 and 11.5 of each 16-pixel tile; filtering blends a little.
    for (int tile = 0; tile < 4; ++tile) {
        // The centre of pixel 4 is at 4.5, which is u = 0.28 within the tile. That is 0.03 past
        // the red texel's centre at 0.25, with the blue one 0.5 further on, so about 6% blue is
        // mixed in. The wider tolerance of 0.1 allows for it.
        EXPECT_TRUE(color_is(tiled, tile * 16 + 4, 16, RED, 0.1f));
        EXPECT_TRUE(color_is(tiled, tile * 16 + 12, 16, BLUE, 0.1f));
    }
    EXPECT_TRUE(color_is(clamped, 4, 16, RED, 0.1f));
    // Pixel 36 lies at u = 2.28. Repeating would fold that back to 0.28, which is red, so blue
    // here tells the two wrap modes apart.
    EXPECT_TRUE(color_is(clamped, 36, 16, BLUE)) << "past u = 1 a clamped texture holds its edge";
}

TEST_F(RenderTest, HsvRecolourMovesOnlyTheBaseHue) {
    const Color body{0.8f, 0.1f, 0.1f, 1};
    const Color leaf{0.1f, 0.7f, 0.1f, 1};
    const auto tex = two_texels(body, leaf);
    // The body colour has equal green and blue, so its hue is exactly the base hue 0, while the
    // leaf's hue is a third of the way round the circle. Pixels 8 and 56 are read below because
    // filtering leaves them unmixed.
    const Image img = render([&](Renderer& r) {
        r.draw_sprite({.texture = tex.get(), .anchor = {0, 0}, .size = {64, 32}},
                      {.material = Material::hsv_recolor(0.0f, {0.1f, 0.3f, 0.9f, 1})});
    });
    // The moved colour is checked only by loose bounds on blue and red, so the exact shade may
    // change without failing the test. The untouched leaf has to match in full.
    const Color moved = img.pixel(8, 16);
    EXPECT_GT(moved.b, 0.5f) << "red became blue";
    EXPECT_LT(moved.r, 0.2f);
    EXPECT_TRUE(color_is(img, 56, 16, leaf)) << "green is outside the hue band and stays";
}

TEST_F(RenderTest, PaletteRecolourPaintsTheWindowByLuminance) {
    const Color skin{0.8f, 0.5f, 0.3f, 1};   // warm, saturated: inside the skin window
    const Color cloth{0.3f, 0.3f, 0.8f, 1};  // blue: outside it
    const auto tex = two_texels(skin, cloth);
    // About 0.567 for this skin colour. Passing the same value as the window's reference makes the
    // expected result the target itself, with no brightening or darkening to work out.
    const float lum = 0.299f * skin.r + 0.587f * skin.g + 0.114f * skin.b;
    // The skin has hue 0.067 and saturation 0.625, inside both ranges. The cloth has the same
    // saturation but hue 0.667, so the hue limits alone must keep it unchanged.
    const PaletteWindow window{.target = {0.4f, 0.25f, 0.2f, 1},
                               .hue_min = 0.025f,
                               .hue_max = 0.12f,
                               .sat_min = 0.48f,
                               .sat_max = 1.0f,
                               .reference = lum,
                               .amount = 1};
    const Image img = render([&](Renderer& r) {
        r.draw_sprite({.texture = tex.get(), .anchor = {0, 0}, .size = {64, 32}},
                      {.material = Material::palette(window)});
    });
    EXPECT_TRUE(color_is(img, 8, 16, window.target))
        << "luminance at the reference gives the target exactly";
    EXPECT_TRUE(color_is(img, 56, 16, cloth));
}

TEST_F(RenderTest, ScrollShiftsARepeatingLayerAndClearsOutsideIt) {
    const auto tex = two_texels(RED, BLUE);
    const Image img = render([&](Renderer& r) {
        r.draw_rect({0, 0, 64, 16}, Color::white(),
                    {.material = Material::scroll(0.5f, 1.0f, 0.0f)}, tex.get());
        // The lower strip passes 2 as the last argument, more than a whole picture, so the
        // material has to give transparent pixels there instead of repeating the picture or
        // stretching its edge.
        r.draw_rect({0, 16, 64, 16}, Color::white(),
                    {.material = Material::scroll(0.0f, 1.0f, 2.0f)}, tex.get());
    });
    // Half a tile of scroll brings the blue texel's centre to x = 16 and the red one's to 48.
    EXPECT_TRUE(color_is(img, 16, 8, BLUE, 0.05f)) << "half a tile of scroll swaps the halves";
    EXPECT_TRUE(color_is(img, 48, 8, RED, 0.05f));
    EXPECT_TRUE(color_is(img, 8, 24, CLEAR)) << "offset past the picture leaves it transparent";
}

TEST_F(RenderTest, CameraCentresAndZoomsTheWorldButNotTheScreen) {
    const Image img = render([](Renderer& r) {
        r.set_camera({{100, 100}, 2.0});
        r.draw_rect({98, 98, 4, 4}, RED);  // 8 x 8 canvas pixels around the middle (32, 16)
        r.set_space(Space::Screen);
        r.draw_rect({0, 0, 4, 4}, BLUE);
    });
    // A world point lands at the canvas middle plus its distance from the camera times the zoom:
    // 32 + (98 - 100) * 2 = 28 and 32 + (102 - 100) * 2 = 36. The red square thus covers columns
    // 28 to 35 and, by the same sum around 16, rows 12 to 19.
    EXPECT_TRUE(color_is(img, 29, 13, RED));
    EXPECT_TRUE(color_is(img, 35, 19, RED));
    EXPECT_TRUE(color_is(img, 27, 16, CLEAR));
    EXPECT_TRUE(color_is(img, 2, 2, BLUE));
}

TEST_F(RenderTest, CanvasTintDarkensTheWorldOnly) {
    const Image img = render([](Renderer& r) {
        r.set_canvas_tint({0.5f, 0.5f, 1, 1});
        // A camera at the canvas middle with zoom 1 maps world coordinates onto the same canvas
        // coordinates. The two rects then sit side by side and differ only in the space they are
        // drawn in.
        r.set_camera({{32, 16}, 1.0});
        r.draw_rect({0, 0, 32, 32}, Color::white());
        r.set_space(Space::Screen);
        r.draw_rect({32, 0, 32, 32}, Color::white());
    });
    EXPECT_TRUE(color_is(img, 16, 16, {0.5f, 0.5f, 1, 1}));
    EXPECT_TRUE(color_is(img, 48, 16, Color::white()));
}

TEST_F(RenderTest, StaticMeshDrawsWithItsTransformAndTint) {
    MeshData data;
    data.add_quad({0, 0}, {4, 4}, Color::white());
    const Mesh mesh(data);
    const Image img = render([&](Renderer& r) {
        // The 4 x 4 quad is doubled and moved to (40, 8), so it covers columns 40 to 47 and rows 8
        // to 15. Its vertices are white, so the tint comes through unchanged.
        r.draw_mesh(mesh, Transform{{40, 8}, 0.0, {2, 2}}, nullptr, {.tint = RED});
    });
    EXPECT_TRUE(color_is(img, 41, 9, RED));
    EXPECT_TRUE(color_is(img, 47, 15, RED));
    EXPECT_TRUE(color_is(img, 49, 9, CLEAR));
    EXPECT_EQ(renderer_->last_frame_stats().draw_calls, 1);
}

TEST_F(RenderTest, SpritesSharingATextureBatchIntoOneDrawCall) {
    const auto tex = two_texels(RED, BLUE);
    render([&](Renderer& r) {
        // Position, rotation and both tints differ from sprite to sprite, yet none of them may
        // split the batch. At four vertices a sprite, 300 sprites make the 1200 checked below.
        for (int i = 0; i < 300; ++i)
            r.draw_sprite({.texture = tex.get(),
                           .position = {i * 0.2, 10.0},
                           .rotation = i * 0.1,
                           .tint = {1, 1, 1, 0.5f}},
                          {.tint = i % 2 ? RED : Color::white()});
    });
    FrameStats stats = renderer_->last_frame_stats();
    EXPECT_EQ(stats.draw_calls, 1);
    EXPECT_EQ(stats.vertices, 1200);
    EXPECT_EQ(stats.texture_binds, 1);

    // A layer change splits the batch; alternating textures split it every time.
    const auto other = two_texels(BLUE, RED);
    render([&](Renderer& r) {
        // With no position given, the ten sprites lie on top of one another. None can move past
        // the one before it into an earlier batch, so each change of texture costs a draw call.
        // Sprites set apart would need only two, as the next test's first case shows.
        for (int i = 0; i < 10; ++i) r.draw_sprite({.texture = (i % 2 ? tex : other).get()});
    });
    stats = renderer_->last_frame_stats();
    EXPECT_EQ(stats.draw_calls, 10);
    EXPECT_EQ(stats.texture_binds, 10);
}

// A draw joins an earlier batch of its state only past draws it does not touch, so the
// picture is the one drawn in order: red, then blue over its right half, then red again over
// the blue's right part.
TEST_F(RenderTest, DrawsMoveIntoAnEarlierBatchOnlyPastDrawsTheyDoNotTouch) {
    // Both texels have the same colour, so filtering cannot blur the expected values and a pixel
    // anywhere in a quad tells which draw is on top.
    const auto red = two_texels(RED, RED);
    const auto blue = two_texels(BLUE, BLUE);
    const auto quad = [](Renderer& r, const Texture& tex, double x, int layer = 0) {
        r.draw_sprite({.texture = &tex, .position = {x, 4}, .anchor = {0, 0}, .size = {8, 8}},
                      {.layer = layer});
    };
    MeshData data;
    data.add_quad({0, 0}, {8, 8}, Color::white());
    const Mesh mesh(data);
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        int draw_calls;
        std::vector<std::pair<int, Color>> pixels;  // x on row 8
    };
    const Case cases[] = {
        {"apart, alternating",
         [&](Renderer& r) {
             // The quads are 8 wide and start 12 apart, which leaves gaps of 4 pixels. The later
             // reds can join the first red and the second blue the first blue, giving two calls.
             for (int i = 0; i < 5; ++i) quad(r, i % 2 ? *blue : *red, i * 12.0);
         },
         2,
         {{4, RED}, {14, BLUE}, {40, BLUE}, {52, RED}}},
        {"each over the one before",
         [&](Renderer& r) {
             // The last red covers columns 8 to 15 and the blue columns 4 to 11. Joining the first
             // red would put it under the blue and turn pixel 10 blue, so it needs a third call.
             quad(r, *red, 0);
             quad(r, *blue, 4);
             quad(r, *red, 8);
         },
         3,
         {{2, RED}, {6, BLUE}, {10, RED}, {14, RED}}},
        {"a third one apart joins the first past the second",
         [&](Renderer& r) {
             quad(r, *red, 0);
             quad(r, *blue, 4);
             quad(r, *red, 30);
         },
         2,
         {{2, RED}, {10, BLUE}, {32, RED}}},
        {"across layers, the higher one still on top",
         [&](Renderer& r) {
             // Drawn in layer order, the red at 0 comes first, then the blue at 4 and the red at
             // 40, and the red at 8 last. The red at 40 touches nothing and joins the first red,
             // even from another layer. The red at 8 overlaps the blue and must stay after it,
             // which makes three calls.
             quad(r, *red, 8, 3);
             quad(r, *blue, 4, 2);
             quad(r, *red, 0, 1);
             quad(r, *red, 40, 2);
         },
         3,
         {{2, RED}, {6, BLUE}, {10, RED}, {42, RED}}},
        {"never past a static mesh",
         [&](Renderer& r) {
             // The second red at 20 to 27 does not touch the mesh at 40 to 47, yet it may not join
             // the first. A mesh ends the search for an earlier batch wherever it lies.
             quad(r, *red, 0);
             r.draw_mesh(mesh, Transform{{40, 4}}, blue.get());
             quad(r, *red, 20);
         },
         3,
         {{2, RED}, {22, RED}, {44, BLUE}}},
    };
    for (const Case& c : cases) {
        const Image img = render(c.draw);
        EXPECT_EQ(renderer_->last_frame_stats().draw_calls, c.draw_calls) << c.name;
        for (const auto& [x, want] : c.pixels) EXPECT_TRUE(color_is(img, x, 8, want)) << c.name;
    }
}

TEST_F(RenderTest, SpriteMirrorsAboutItsAnchorAndRotates) {
    const auto tex = two_texels(RED, BLUE);
    const Image img = render([&](Renderer& r) {
        // Anchored at its left edge: mirrored, the picture extends to the left of x = 32.
        r.draw_sprite({.texture = tex.get(),
                       .position = {32, 8},
                       .anchor = {0, 0.5},
                       .flip_x = true,
                       .size = {16, 8}});
        // A quarter turn stands a 16 x 4 bar upright.
        r.draw_sprite({.texture = nullptr,
                       .position = {56, 16},
                       .rotation = std::numbers::pi / 2,
                       .size = {16, 4}});
    });
    // The mirrored picture covers columns 16 to 31 with its red half next to x = 32. The columns
    // right of the anchor, where it would lie without flip_x, must stay clear.
    EXPECT_TRUE(color_is(img, 30, 8, RED)) << "the left texel lies next to the anchor";
    EXPECT_TRUE(color_is(img, 18, 8, BLUE));
    EXPECT_TRUE(color_is(img, 36, 8, CLEAR));
    EXPECT_TRUE(color_is(img, 56, 10, Color::white()));
    EXPECT_TRUE(color_is(img, 56, 22, Color::white()));
    // The turned bar covers columns 54 to 57 and rows 8 to 23. Unturned it would start at column
    // 48 and cover this pixel.
    EXPECT_TRUE(color_is(img, 50, 16, CLEAR));
}

// Every pixel inside `box` (whole pixels) is `inside` and every other one `outside`.
::testing::AssertionResult only_box_is(const Image& img, const Rect& box, Color inside,
                                       Color outside) {
    int wrong = 0;
    ::testing::AssertionResult first = ::testing::AssertionSuccess();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // Testing the pixel's centre avoids the question of whether a box owns its edges,
            // because a centre cannot fall on a whole-pixel edge.
            const bool in = box.contains({x + 0.5, y + 0.5});
            auto result = color_is(img, x, y, in ? inside : outside);
            // Keeps only the first mismatch and counts the rest, so a wholly wrong picture gives
            // one short message instead of thousands.
            if (!result && wrong++ == 0) first = result << (in ? " inside" : " outside");
        }
    if (wrong == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << wrong << " pixels wrong, first: " << first.message();
}

TEST_F(RenderTest, DrawsShowOnlyInsideTheirClipAndNestedClipsOverlap) {
    struct Case {
        const char* name;
        std::function<void(Renderer&)> clip;
        Rect visible;  // in target pixels; empty: nothing shows
    };
    const Case cases[] = {
        {"one clip",
         [](Renderer& r) {
             r.push_clip({8, 4, 16, 8});
         },
         {8, 4, 16, 8}},
        {"nested clips overlap",
         [](Renderer& r) {
             // The overlap runs from the larger start to the smaller end: columns 24 to 40 and
             // rows 4 to 20.
             r.push_clip({8, 4, 32, 16});
             r.push_clip({24, 0, 40, 32});
         },
         {24, 4, 16, 16}},
        {"an inner clip never widens the outer one",
         [](Renderer& r) {
             r.push_clip({8, 4, 16, 8});
             r.push_clip({0, 0, 64, 32});
         },
         {8, 4, 16, 8}},
        {"popping brings back the outer clip",
         [](Renderer& r) {
             r.push_clip({8, 4, 32, 16});
             r.push_clip({0, 0, 4, 4});
             r.pop_clip();
         },
         {8, 4, 32, 16}},
        {"disjoint clips leave nothing",
         [](Renderer& r) {
             // An overlap that comes out empty must hide the draws. Treating it as having no clip
             // would paint the whole canvas.
             r.push_clip({0, 0, 16, 16});
             r.push_clip({32, 16, 16, 16});
         },
         {}},
        {"an empty clip draws nothing",
         [](Renderer& r) {
             r.push_clip({10, 10, 0, 5});
         },
         {}},
        {"a clip past the canvas is cut to it",
         [](Renderer& r) {
             // Only rows 0 to 9 and columns 48 to 63 are left. The part above the canvas has to
             // come off the height too: -10 + 20 gives a lower edge at 10, not 20.
             r.push_clip({48, -10, 40, 20});
         },
         {48, 0, 16, 10}},
        {"fractional edges go by pixel centres",
         [](Renderer& r) {
             // The clip spans 7.6 to 15.6 across and 3.4 to 11.6 down. Centre 7.5 is outside and
             // 8.5 inside, so columns 8 to 15 show. Centres 3.5 and 11.5 are both inside, so rows
             // 3 to 11 show, nine of them.
             r.push_clip({7.6, 3.4, 8.0, 8.2});
         },
         {8, 3, 8, 9}},
        {"a world clip goes through the camera and stays when the space changes",
         [](Renderer& r) {
             r.set_camera({{100, 100}, 2.0});
             // The box is fixed in target pixels when it is pushed: 32 + (96 - 100) * 2 = 24 and
             // 16 + (96 - 100) * 2 = 8, with the size doubled to 16 x 8. The switch to screen
             // space afterwards must not move it, and lets the test's red rect cover the whole
             // canvas.
             r.push_clip({96, 96, 8, 4});
             r.set_space(Space::Screen);
         },
         {24, 8, 16, 8}},
        {"a popped clip leaves the frame whole",
         [](Renderer& r) {
             r.push_clip({8, 4, 16, 8});
             r.pop_clip();
             r.pop_clip();  // one too many is ignored
         },
         {0, 0, 64, 32}},
    };
    MeshData data;
    data.add_quad({0, 0}, {64, 32}, Color::white());
    const Mesh sheet(data);
    for (const Case& c : cases) {
        // Each case runs once with a batched rect and once with a static mesh, which does not
        // merge with other draws, so the clip has to hold for both kinds.
        const auto drawn = [&](bool mesh) {
            return render([&](Renderer& r) {
                // Many cases end the frame with clips still pushed. This rect has to fill the
                // whole target in the next frame, so leftover clips may not carry over.
                r.draw_rect({0, 0, 64, 32}, BLUE);  // before any clip: stays outside it
                c.clip(r);
                if (mesh)
                    r.draw_mesh(sheet, Affine::identity(), nullptr, {.tint = RED});
                else
                    r.draw_rect({0, 0, 64, 32}, RED);
            });
        };
        EXPECT_TRUE(only_box_is(drawn(false), c.visible, RED, BLUE)) << c.name;
        EXPECT_TRUE(only_box_is(drawn(true), c.visible, RED, BLUE)) << c.name << ", a mesh";
    }
}

TEST_F(RenderTest, AWindowFrameClipsInItsOwnPixelsTopRowFirst) {
    // The 64 x 64 window shows a 1280 x 1280 canvas: twenty canvas pixels to a window pixel.
    renderer_->begin_frame(64, 64, CLEAR);
    renderer_->push_clip({160, 0, 960, 640});
    renderer_->push_clip({0, 160, 640, 1280});
    renderer_->draw_rect({0, 0, 1280, 1280}, RED);
    renderer_->end_frame();
    // At 20 canvas pixels to a window pixel, the clips become columns 8 to 56 by rows 0 to 32, and
    // columns 0 to 32 by rows 8 to the bottom. They overlap in columns and rows 8 to 31. Counted
    // from the bottom, the same box would land on rows 32 to 55.
    EXPECT_TRUE(only_box_is(renderer_->capture(), {8, 8, 24, 24}, RED, Color::black()));
}

TEST_F(RenderTest, DrawsUnderOneClipBatchAndDifferentClipsNeverMerge) {
    const auto tex = two_texels(RED, BLUE);
    const auto sprites = [&](Renderer& r, double x) {
        for (int i = 0; i < 5; ++i)
            r.draw_sprite({.texture = tex.get(), .position = {x + i, 16.0}, .size = {4, 4}});
    };
    struct Case {
        const char* name;
        std::function<void(Renderer&)> draw;
        int draw_calls;
    };
    const Case cases[] = {
        {"one clip",
         [&](Renderer& r) {
             r.push_clip({0, 0, 32, 32});
             sprites(r, 4);
             r.pop_clip();
         },
         1},
        {"the same box pushed twice",
         [&](Renderer& r) {
             // The box is popped and pushed again between the groups, so batches must be matched
             // by the clip's extent and not by which push it came from.
             for (int k = 0; k < 2; ++k) {
                 r.push_clip({0, 0, 32, 32});
                 sprites(r, 4 + k * 8);
                 r.pop_clip();
             }
         },
         1},
        {"two boxes taken in turns over the same sprites",
         [&](Renderer& r) {
             // The groups lie on the same spot around x = 32, so none may move past the one before
             // it, and each change of box starts a new call.
             for (int k = 0; k < 4; ++k) {
                 r.push_clip({k % 2 * 32.0, 0, 32, 32});
                 sprites(r, 28);
                 r.pop_clip();
             }
         },
         4},
        {"two boxes taken in turns, their sprites apart",
         [&](Renderer& r) {
             // The groups cover separate columns, the first two about -2 to 6 and 14 to 22. The
             // third can therefore join the first and the fourth the second, one call for each
             // box.
             for (int k = 0; k < 4; ++k) {
                 r.push_clip({k % 2 * 32.0, 0, 32, 32});
                 sprites(r, k * 16);
                 r.pop_clip();
             }
         },
         2},
        {"a clip then none",
         [&](Renderer& r) {
             // The two groups are apart and share a texture, so the clip is the only thing left to
             // keep them in separate calls.
             r.push_clip({0, 0, 32, 32});
             sprites(r, 4);
             r.pop_clip();
             sprites(r, 40);
         },
         2},
        {"an empty clip costs no draw",
         [&](Renderer& r) {
             // Sprites under an empty clip must be dropped before batching, since even an
             // invisible batch would count as a second call.
             r.push_clip({0, 0, 0, 32});
             sprites(r, 4);
             r.pop_clip();
             sprites(r, 40);
         },
         1},
    };
    for (const Case& c : cases) {
        render(c.draw);
        EXPECT_EQ(renderer_->last_frame_stats().draw_calls, c.draw_calls) << c.name;
    }
}

TEST_F(RenderTest, ClippedTextShowsOnlyItsPartInsideTheBox) {
    auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    const auto text = [&](bool clipped) {
        return render([&](Renderer& r) {
            if (clipped) r.push_clip({0, 0, 32, 32});
            r.draw_text(*font, "HHHH", {32, 16}, {.size = 24}, RED, {0.5, 0.5});
        });
    };
    const Image whole = text(false), cut = text(true);
    int left = 0, right = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            if (x < 32) {
                left += whole.pixel(x, y).a > 0.5f;
                // The clipped picture must equal the unclipped one left of the edge, antialiased
                // pixels included. ASSERT stops at the first difference instead of reporting up to
                // 2048 of them.
                ASSERT_TRUE(color_is(cut, x, y, whole.pixel(x, y)));
            } else {
                right += whole.pixel(x, y).a > 0.5f;
                ASSERT_TRUE(color_is(cut, x, y, CLEAR));
            }
        }
    // Two blank pictures would pass the comparison above. These counts make sure the text has ink
    // on both sides of the clip's edge.
    EXPECT_GT(left, 20);
    EXPECT_GT(right, 20) << "the text reaches past the clip when it is not clipped";
}

TEST_F(RenderTest, RenderTargetTextureDrawsUpright) {
    RenderTarget inner(8, 8);
    // The inner frame has to end before its texture is sampled in the next one. Drawn at four
    // times its size, its red rows 0 to 3 land on rows 0 to 15 and its blue ones on rows 16 to 31,
    // so a vertical flip would swap the two checks.
    renderer_->begin_frame(inner, CLEAR);
    renderer_->draw_rect({0, 0, 8, 4}, RED);
    renderer_->draw_rect({0, 4, 8, 4}, BLUE);
    renderer_->end_frame();
    const Image img = render([&](Renderer& r) {
        r.draw_sprite({.texture = &inner.texture(), .anchor = {0, 0}, .size = {32, 32}});
    });
    EXPECT_TRUE(color_is(img, 16, 4, RED));
    EXPECT_TRUE(color_is(img, 16, 28, BLUE));
}

TEST_F(RenderTest, OutlinedTextShowsFillInsideOutlineColour) {
    auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    const Image img = render([&](Renderer& r) {
        r.draw_rect({0, 0, 64, 32}, Color::black());
        r.draw_text(*font, "I", {32, 16},
                    {.size = 30, .embolden = 0.75f, .outline = 4, .outline_color = BLUE}, RED,
                    {0.5, 0.5});
    });
    int red = 0, blue = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const Color c = img.pixel(x, y);
            // Counts nearly pure colours only. Antialiased pixels that mix fill, outline or the
            // black behind them belong to neither count.
            red += c.r > 0.9f && c.b < 0.1f;
            blue += c.b > 0.9f && c.r < 0.1f;
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, red / 2) << "a ring of outline around the stem";
    EXPECT_TRUE(color_is(img, 32, 16, RED, 0.1f));
}

// Labels of different sizes, outlined or not, in their own colours, batch into one draw.
TEST_F(RenderTest, TextOfEverySizeAndOutlineDrawsInOneCall) {
    auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    render([&](Renderer& r) {
        r.draw_text(*font, "12", {0, 0}, {.size = 12, .outline = 2, .outline_color = BLUE}, RED);
        r.draw_text(*font, "34", {20, 0}, {.size = 20}, Color::white());
        r.draw_text(*font, "56", {40, 8}, {.size = 16, .outline = 1, .outline_color = RED}, BLUE);
    });
    const FrameStats stats = renderer_->last_frame_stats();
    // One call and one bind mean that size, outline width and colours may not be part of the state
    // that splits batches, and that the glyphs of all three styles come from one texture.
    EXPECT_EQ(stats.draw_calls, 1);
    EXPECT_EQ(stats.texture_binds, 1);
}

TEST_F(RenderTest, PlacedTextTurnsAndScalesWithItsPlacement) {
    auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    // The stem of an "I" about its centre: upright it is tall, turned a quarter it lies flat,
    // and at half scale it is half as tall.
    const auto extent = [&](const Affine& place) {
        const Image img = render([&](Renderer& r) {
            r.draw_text_placed(*font, "I", place, {.size = 24}, RED, {0.5, 0.5});
        });
        // The bounds start inverted. With no ink the size would come out as -64 by -32 for every
        // placement, and the comparison of the turned width with the upright height would then
        // fail.
        int x0 = 64, x1 = -1, y0 = 32, y1 = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y).r > 0.5f)
                    x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                    y1 = std::max(y1, y);
        return Vec2{double(x1 - x0 + 1), double(y1 - y0 + 1)};
    };
    const Vec2 upright = extent(Affine::translation({32, 16}));
    const Vec2 turned = extent(Affine::place({32, 16}, std::numbers::pi / 2, {1, 1}));
    const Vec2 half = extent(Affine::place({32, 16}, 0.0, {0.5, 0.5}));
    EXPECT_GT(upright.y, upright.x * 2);
    // A quarter turn swaps width and height. The two pixels of slack cover antialiased edges,
    // which may cross the 0.5 threshold differently in each placement.
    EXPECT_NEAR(turned.x, upright.y, 2);
    EXPECT_NEAR(turned.y, upright.x, 2);
    EXPECT_NEAR(half.y, upright.y / 2, 2);
}

TEST_F(RenderTest, AGlyphsOutlineNeverCoversTheFillOfTheGlyphBeforeIt) {
    auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    // Tight, heavy letters: each quad's outline reaches over its neighbour's stem.
    const auto letters = [&](float outline) {
        return render([&](Renderer& r) {
            r.draw_text(*font, "illi", {32, 16},
                        {.size = 26, .embolden = 1.5f, .outline = outline, .outline_color = BLUE},
                        RED, {0.5, 0.5});
        });
    };
    const Image plain = letters(0.0f);
    const Image outlined = letters(3.0f);
    int fill = 0, covered = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // Looks only at pixels the fill covers completely without an outline. At the rim of a
            // letter the fill is partly transparent, and outline colour showing through is right
            // there.
            if (plain.pixel(x, y).a < 0.99f) continue;
            ++fill;
            // The fill is pure red, so any blue in such a pixel comes from an outline drawn over
            // it.
            covered += outlined.pixel(x, y).b > 0.1f;
        }
    EXPECT_GT(fill, 40);
    EXPECT_EQ(covered, 0) << "outline drawn over the fill of " << covered << " pixels";
}

TEST_F(RenderTest, SymbolsFromTheFallbackFaceDrawWhereTheyStand) {
    // The same face is opened twice so that only one copy gets the fallback. The other shows what
    // the text looks like without it.
    auto plain = Font::open(FONT);
    auto backed = Font::open(FONT);
    ASSERT_TRUE(plain && backed && backed->add_fallback(SYMBOL_FONT));
    const std::string_view text = "A★✓✗☐☑➜⚠";
    const TextStyle style{.size = 24, .outline = 1};
    // Eight characters at size 24 do not fit the 64-pixel canvas, so this test brings a wider
    // target.
    RenderTarget wide(256, 40);
    const auto draw = [&](Font& font, std::string_view label) {
        renderer_->begin_frame(wide, CLEAR);
        renderer_->draw_text(font, label, {4, 4}, style, RED);
        renderer_->end_frame();
        return renderer_->capture();
    };
    const auto ink = [](const Image& img, int x0, int y0, int x1, int y1) {
        int n = 0;
        // The box is cut to the picture, because a glyph's cell may reach past the edge and a
        // pixel outside must not be read.
        for (int y = std::max(y0, 0); y < std::min(y1, img.height()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, img.width()); ++x)
                n += img.pixel(x, y).a > 0.5f;
        return n;
    };
    const Image with = draw(*backed, text), without = draw(*plain, text);
    // The pen walks the line as the layout does; each symbol inks its own cell.
    GlyphAtlas& atlas = backed->atlas(style);
    double pen = 4;
    // The text is drawn from its top left corner at (4, 4), so the baseline lies one ascent below
    // that.
    const double baseline = 4 + atlas.ascent();
    const double after_a = pen + atlas.glyph(U'A').advance;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        // Decoding moves pos on to the next character, which is what ends the loop. The old
        // position is kept in start to cut out the character's bytes for the message.
        const char32_t cp = next_code_point(text, pos);
        // Kerning belongs to a pair, so it is added before the glyph is placed, and the first
        // character, with previous still 0, gets none.
        if (previous) pen += atlas.kerning(previous, cp);
        previous = cp;
        const Glyph g = atlas.glyph(cp);
        const int x0 = static_cast<int>(pen + g.offset.x),
                  y0 = static_cast<int>(baseline + g.offset.y);
        EXPECT_GT(ink(with, x0, y0, x0 + g.w, y0 + g.h), 20) << text.substr(start, pos - start);
        pen += g.advance;
    }
    // Seven symbols at half the text size or more must bring the pen past 4 + 7 * 12 = 88.
    EXPECT_GT(pen, 4 + 7 * style.size * 0.5) << "the symbols take room on the line";
    EXPECT_GT(ink(without, 0, 0, static_cast<int>(after_a), 40), 20) << "the A alone";
    // Starts one pixel further right so that the A's own edge, after rounding down, is not counted
    // as symbol ink.
    EXPECT_EQ(ink(without, static_cast<int>(after_a) + 1, 0, 256, 40), 0)
        << "without the fallback the symbols draw nothing";

    // Characters neither face has draw nothing at all.
    EXPECT_EQ(ink(draw(*backed, "🔒\U0010FFFD"), 0, 0, 256, 40), 0);
    // Refers to the frame just drawn with characters that neither face has. They must add no quads
    // at all, not merely invisible ones.
    EXPECT_EQ(renderer_->last_frame_stats().draw_calls, 0);
}

TEST_F(RenderTest, TextureCacheSharesLoadedPictures) {
    TextureCache cache(TARVENZA_SOURCE_DIR);
    const auto a = cache.load_texture("tests/platform/gfx/fixtures/badge.svg", {24, 24});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 24);
    // Compares the pointers, so the second load has to return the same texture object and not an
    // equal copy.
    EXPECT_EQ(cache.load_texture("tests/platform/gfx/fixtures/badge.svg", {24, 24}), a);
    const auto big = cache.load_texture("tests/platform/gfx/fixtures/badge.svg", {48, 48});
    EXPECT_NE(big, a) << "a vector picture at another size is another texture";
    EXPECT_EQ(big->width(), 48);
}

TEST_F(RenderTest, ASteadyFrameAllocatesNothing) {
    auto font = Font::open(FONT);
    ASSERT_NE(font, nullptr);
    const auto tex = two_texels(RED, BLUE);
    MeshData data;
    data.add_polyline(std::vector<Vec2>{{0, 0}, {20, 5}, {40, 0}}, {.width = 6});
    const Mesh band(data);
    // The point lists are built outside the callback, since building a vector inside it would
    // allocate in the measured frame.
    const std::vector<Vec2> spring{{0, 0}, {5, 4}, {10, 0}, {15, 4}, {20, 0}};
    const std::vector<Vec2> flame{{0, -6},  {-14, -9}, {-40, -3}, {-56, 0},
                                  {-40, 3}, {-14, 9},  {0, 6}};
    auto frame = [&](Renderer& r) {
        r.set_camera({{32, 16}, 1.5});
        for (int i = 0; i < 500; ++i)
            r.draw_sprite({.texture = tex.get(), .position = {i * 0.1, 8.0}});
        r.draw_mesh(band, Affine::identity(), nullptr, {.layer = 1});
        r.draw_polyline(spring, {.width = 3});
        r.draw_polygon(flame, RED, {.blend = Blend::Additive});
        r.set_space(Space::Screen);
        // The accented letters take more than one byte in UTF-8, so decoding them is part of the
        // measured frame too.
        r.draw_text(*font, "Ação 123 m", {2, 2}, {.size = 12, .outline = 1}, Color::white());
        // A scroll panel: a clipped list with a clipped portrait in each row.
        r.push_clip({4, 4, 56, 24});
        for (int row = 0; row < 4; ++row) {
            r.draw_rect({4, 4 + row * 8.0, 56, 7}, BLUE);
            r.push_clip({6, 4 + row * 8.0, 6, 6});
            r.draw_sprite({.texture = tex.get(), .position = {9, 7 + row * 8.0}});
            r.pop_clip();
            r.draw_text(*font, "Piloto", {14, 4 + row * 8.0}, {.size = 8}, Color::white());
        }
        r.pop_clip();
    };
    // Two frames run first so that storage which grows on first use, such as buffers and glyphs,
    // is in place before counting starts.
    render(frame);
    render(frame);
    const test::AllocationCounter allocations;
    // The measured frame goes to the renderer directly, because render() also produces an Image,
    // whose pixels would count as allocations.
    renderer_->begin_frame(*target_, CLEAR);
    frame(*renderer_);
    renderer_->end_frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace tarvenza
