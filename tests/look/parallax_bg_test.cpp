// The race backdrop: which parts a theme's art turns on, where the landscape layers stand and how
// they slide with the camera, how the whole lays itself out again on a new canvas, and that the
// sky and layers reach the pixels.
#include "look/parallax_bg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/gfx/renderer.h"
#include "support/allocation_counter.h"
#include "support/offscreen_canvas.h"
#include "support/temp_dir.h"

namespace tarvenza {
namespace {

using LayerKind = ParallaxBG::LayerKind;

// The canvas size given to the layout queries. They take the size as an argument and nothing is
// drawn, so the 160x90 canvas opened in SetUp plays no part in their answers.
constexpr Vec2 HD{1280, 720};
// Flat pictures whose sizes make the tile arithmetic easy to follow: a 4:1 far strip, a 2:1
// middle strip.
constexpr int FAR_W = 128, FAR_H = 32;
constexpr int MID_W = 64, MID_H = 32;
// Flat colours, so a pixel read back from a layer is the same however far the layer has scrolled.
constexpr Color SKY_BLUE{0.2f, 0.4f, 0.9f, 1.0f};
constexpr Color FAR_RED{0.9f, 0.1f, 0.1f, 1.0f};

// Member order matters here: the three paths are built from dir_, so it must stay declared above
// them. The pictures themselves exist only once SetUp has saved them, so a backdrop can be built
// in a test body but not in a member initialiser.
class ParallaxBGTest : public OffscreenCanvasTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(open(160, 90));
        ASSERT_TRUE(Image(32, 18, SKY_BLUE).save_png(sky_));
        ASSERT_TRUE(Image(FAR_W, FAR_H, FAR_RED).save_png(far_));
        ASSERT_TRUE(Image(MID_W, MID_H, {0.1f, 0.8f, 0.2f, 1.0f}).save_png(mid_));
    }

    // Art with the test's sky and both landscape layers, plus `extra` laid over it.
    Json art(const Json& extra = Json::object()) const {
        Json a = {{"sky", sky_}, {"far", far_}, {"mid", mid_}};
        // Keys in `extra` replace those of the same name and the others stay: art({{"far",
        // missing}}) still has the sky and middle pictures.
        a.update(extra);
        return a;
    }

    test::TempDir dir_;
    const std::string sky_ = (dir_ / "sky.png").string();
    const std::string far_ = (dir_ / "far.png").string();
    const std::string mid_ = (dir_ / "mid.png").string();
    TextureCache textures_;
};

TEST_F(ParallaxBGTest, ArtTurnsThePartsOnAndOff) {
    struct Case {
        const char* what;
        Json art;
        bool sky;
        int layers_shown;
        bool rays, motes, snow;
    };
    // Two ways for a picture to fail: a path with no file behind it, and a file with a picture's
    // name whose contents cannot be decoded.
    const std::string missing = (dir_ / "nowhere.png").string();
    const std::string broken = dir_.write("broken.png", "no picture in here").string();
    // Columns after the art: sky, layers shown, rays, motes, snow. Left unsaid, motes follow the
    // "rays" key: {"rays", false} alone turns both off. They follow the key and not the outcome,
    // since a missing far picture also stops the rays but leaves the motes on.
    const Case cases[] = {
        {"both layers, defaults", art(), true, 2, true, true, false},
        {"no rays and no word on motes", art({{"rays", false}}), true, 2, false, false, false},
        {"no rays but motes", art({{"rays", false}, {"motes", true}}), true, 2, false, true, false},
        {"snow without motes", art({{"snow", true}, {"motes", false}}), true, 2, true, false, true},
        {"rays need the far layer", art({{"far", missing}}), true, 1, false, true, false},
        {"a broken middle picture", art({{"mid", broken}}), true, 1, true, true, false},
        {"a path that names no picture", art({{"mid", sky_ + ".txt"}}), true, 1, true, true, false},
        {"a missing sky", art({{"sky", missing}}), false, 2, true, true, false},
        // Kept, so its rays still shine, but it covers nothing.
        {"a far layer of height 0", art({{"far_layer", {0, 0.9, 0.02}}}), true, 1, true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParallaxBG bg(pictures_of(textures_), c.art);
        EXPECT_EQ(bg.has_sky(), c.sky);
        EXPECT_EQ(bg.has_rays(), c.rays);
        EXPECT_EQ(bg.has_motes(), c.motes);
        EXPECT_EQ(bg.has_snow(), c.snow);
        // Counts the layers that cover some of the canvas, which is why the far layer of height 0
        // drops out here while has_rays() still holds.
        EXPECT_EQ(static_cast<int>(bg.layer_views(HD).size()), c.layers_shown);
    }
}

// With no far picture there is nothing for the rays to go with, so they are off, while the motes
// stay on because no "rays" key says otherwise.
TEST_F(ParallaxBGTest, ArtWithoutKeysGivesTheDefaultSkyAndMotesOnly) {
    const ParallaxBG bg(pictures_of(textures_), Json::object());
    EXPECT_TRUE(bg.has_sky());  // the application's own douro sky
    EXPECT_TRUE(bg.layer_views(HD).empty());
    EXPECT_FALSE(bg.has_rays());
    EXPECT_TRUE(bg.has_motes());
    EXPECT_FALSE(bg.has_snow());
}

TEST_F(ParallaxBGTest, LayersStandWhereTheirShapesSay) {
    struct Case {
        const char* what;
        Json extra;
        double far_height, far_bottom, mid_height, mid_bottom;
    };
    // A layer's shape is {height, bottom edge, scroll factor}, the first two as shares of the
    // canvas height. The default far layer on HD is 0.52 * 720 = 374.4 px high and ends at 619.2;
    // the middle one ends at 734.4, just below the screen. A triple that is short or not numeric
    // is dropped whole, so {0.5, 0.9} gives 0.52 and 0.86 again.
    const Case cases[] = {
        {"defaults", Json::object(), 0.52, 0.86, 0.6, 1.02},
        {"far overridden", {{"far_layer", {0.5, 0.9, 0.02}}}, 0.5, 0.9, 0.6, 1.02},
        {"extra numbers ignored", {{"mid_layer", {0.3, 0.8, 0.2, 9}}}, 0.52, 0.86, 0.3, 0.8},
        {"too few numbers", {{"far_layer", {0.5, 0.9}}}, 0.52, 0.86, 0.6, 1.02},
        {"not numbers", {{"mid_layer", {"a", 0.9, 0.1}}}, 0.52, 0.86, 0.6, 1.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto views = ParallaxBG(pictures_of(textures_), art(c.extra)).layer_views(HD);
        ASSERT_EQ(views.size(), 2u);
        // Far comes before middle; the checks below and in the later tests index the views by that
        // order.
        EXPECT_EQ(views[0].kind, LayerKind::Far);
        EXPECT_EQ(views[1].kind, LayerKind::Mid);
        const double heights[] = {c.far_height, c.mid_height};
        const double bottoms[] = {c.far_bottom, c.mid_bottom};
        for (int i = 0; i < 2; ++i) {
            const Rect& r = views[i].rect;
            EXPECT_NEAR(r.h, HD.y * heights[i], 1e-9);
            EXPECT_NEAR(r.y + r.h, HD.y * bottoms[i], 1e-9);
            // The rectangle spans the full width and stays put; sideways movement shows in
            // `scroll` instead.
            EXPECT_EQ(r.x, 0.0);
            EXPECT_EQ(r.w, HD.x);
        }
    }
}

TEST_F(ParallaxBGTest, LayersSlideByTheirShareOfTheCameraTravel) {
    // Far: half the screen high (360 px), so a 128×32 tile is 1440 px wide on screen.
    ParallaxBG bg(pictures_of(textures_), art({{"far_layer", {0.5, 0.9, 0.02}}}));
    const double far_tile = FAR_W * (0.5 * HD.y / FAR_H);
    // The middle layer has its default height, 0.6 * 720 = 432 px, so its 64x32 tile is 864 px
    // wide.
    const double mid_tile = MID_W * (0.6 * HD.y / MID_H);
    struct Case {
        double camera_x, far_scroll, mid_scroll;
    };
    // Scroll is the camera's travel times the layer's factor, as a fraction of one tile. At x =
    // 1000 the far layer gives 20 / 1440 = 0.014 and the middle one 100 / 864 = 0.116. At 72000
    // the far layer has moved exactly one tile and is back at 0, while the middle one has done
    // 8.33 tiles and shows 0.33.
    const Case cases[] = {
        {0.0, 0.0, 0.0},
        {1000.0, 1000 * 0.02 / far_tile, 1000 * 0.1 / mid_tile},
        // One tile width over the factor brings the same picture back.
        {far_tile / 0.02, 0.0, std::fmod(far_tile / 0.02 * 0.1 / mid_tile, 1.0)},
        {far_tile / 0.02 + 1000.0, 1000 * 0.02 / far_tile,
         std::fmod((far_tile / 0.02 + 1000) * 0.1 / mid_tile, 1.0)},
        // Behind the start the shift stays within one tile, counted forward.
        {-1000.0, 1.0 - 1000 * 0.02 / far_tile, 1.0 - std::fmod(1000 * 0.1 / mid_tile, 1.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera_x);
        // One backdrop takes every position in turn, jumping forward and back, so the scroll must
        // depend on the latest camera position alone and not on the path to it.
        bg.follow({c.camera_x, 0.0});
        const auto views = bg.layer_views(HD);
        ASSERT_EQ(views.size(), 2u);
        EXPECT_NEAR(views[0].scroll, c.far_scroll, 1e-5);
        EXPECT_NEAR(views[1].scroll, c.mid_scroll, 1e-5);
        for (const auto& v : views) {
            // The range is half open: a full tile wraps to 0, and a negative remainder must be
            // brought back up into it.
            EXPECT_GE(v.scroll, 0.0f);
            EXPECT_LT(v.scroll, 1.0f);
        }
    }
}

TEST_F(ParallaxBGTest, LayersDriftWithTheCameraHeightUpToALimit) {
    ParallaxBG bg(pictures_of(textures_), art());
    struct Case {
        double camera_y, far_offset, mid_offset;
    };
    // The far layer drifts 0.02 per 500 px of camera height and the middle one 0.05, both held
    // within 0.08 either way. At 2000 the far layer just reaches the limit, while the middle one
    // would be at 0.2 and is cut to 0.08.
    const Case cases[] = {
        {0.0, 0.0, 0.0},         {500.0, 0.02, 0.05}, {-500.0, -0.02, -0.05}, {2000.0, 0.08, 0.08},
        {-2000.0, -0.08, -0.08}, {1e6, 0.08, 0.08},   {-1e6, -0.08, -0.08},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera_y);
        bg.follow({0.0, c.camera_y});
        const auto views = bg.layer_views(HD);
        ASSERT_EQ(views.size(), 2u);
        EXPECT_NEAR(views[0].offset, c.far_offset, 1e-6);
        EXPECT_NEAR(views[1].offset, c.mid_offset, 1e-6);
    }
}

TEST_F(ParallaxBGTest, TheMiddleLayerKeepsItsOwnFactorsWithoutTheFarOne) {
    // Without the far layer the middle one moves up to index 0. Its factors must go with its kind,
    // not its place in the list: at y = 500 the far layer's drift would be 0.02, not 0.05.
    ParallaxBG bg(pictures_of(textures_), art({{"far", (dir_ / "none.png").string()}}));
    bg.follow({1000.0, 500.0});
    const auto views = bg.layer_views(HD);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].kind, LayerKind::Mid);
    EXPECT_NEAR(views[0].scroll, 1000 * 0.1 / (MID_W * 0.6 * HD.y / MID_H), 1e-5);
    EXPECT_NEAR(views[0].offset, 0.05, 1e-6);
}

TEST_F(ParallaxBGTest, ANewCanvasLaysEverythingOutAgain) {
    ParallaxBG bg(pictures_of(textures_), art({{"sky_shift", 0.1}, {"sun", {0.25, 0.5}}}));
    bg.follow({5000.0, 0.0});
    struct Case {
        Vec2 canvas;
    };
    // Wide, portrait, ultrawide and a single pixel, all asked of the same backdrop, so nothing may
    // linger from the canvas before.
    const Case cases[] = {{HD}, {{600, 900}}, {{2560, 1080}}, {{1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canvas.x);
        const Vec2 size = c.canvas;
        const Rect sky = bg.sky_rect(size);
        // sky_shift lifts the sky by that share of the height without resizing it: on HD it starts
        // at -72 and ends at 648.
        EXPECT_EQ(sky.y, -0.1 * size.y);
        EXPECT_EQ(sky.size(), size);
        EXPECT_EQ(bg.sun_origin(size), (Vec2{0.25 * size.x, 0.5 * size.y}));
        const auto views = bg.layer_views(size);
        ASSERT_EQ(views.size(), 2u);
        const int widths[] = {FAR_W, MID_W}, heights[] = {FAR_H, MID_H};
        for (int i = 0; i < 2; ++i) {
            // The picture keeps its aspect and repeats across the width.
            const double h = views[i].rect.h;
            // How many tiles fit across the canvas. On HD the far tile is 374.4 * 4 = 1497.6 px
            // wide, giving 0.85 tiles, and the 864 px middle tile gives 1.48.
            EXPECT_NEAR(views[i].tiles, size.x / h * heights[i] / widths[i], 1e-5);
            EXPECT_EQ(views[i].rect.w, size.x);
            const double tile = widths[i] * h / heights[i];
            // The default scroll factors; the far one is 0.035 here because this art does not
            // override far_layer.
            const double factor = i == 0 ? 0.035 : 0.1;
            EXPECT_NEAR(views[i].scroll, std::fmod(5000 * factor / tile, 1.0), 1e-5);
        }
    }
    // An empty canvas gives no layer height, and so no tile width to divide by; the answer is no
    // layers.
    EXPECT_TRUE(bg.layer_views({0, 0}).empty());
}

TEST_F(ParallaxBGTest, SnowRefillsAWiderCanvasFromAStripAboveIt) {
    ParallaxBG bg(pictures_of(textures_), art({{"snow", true}}));
    // The snow is made by the first draw, when the canvas size is known, so until then there is
    // none to ask for.
    EXPECT_EQ(bg.snow(), nullptr);
    for (const Vec2 size : {Vec2{160, 90}, Vec2{320, 90}}) {
        SCOPED_TRACE(size.x);
        // Swapping the target is what changes the canvas that the next render draws to.
        target_ =
            std::make_unique<RenderTarget>(static_cast<int>(size.x), static_cast<int>(size.y));
        render([&](Renderer& r) { bg.draw(r); });
        ASSERT_NE(bg.snow(), nullptr);
        // The strip reaches 0.7 of the width to either side, 112 px and then 224 px, so it is
        // wider than the screen. The number of flakes stays at 160 on both canvases.
        EXPECT_EQ(bg.snow()->config().box_half_extents, (Vec2{0.7 * size.x, 10}));
        // Pre-run, so the screen is already full of flakes.
        EXPECT_EQ(bg.snow()->alive_count(), 160);
        // Lets the snow run a step, so the second size meets snow already in motion.
        bg.update(1.0 / 60.0);
    }
}

TEST_F(ParallaxBGTest, TheSkyAndTheTintedLayersReachTheScreen) {
    // Only the far layer: the red strip from 20 % to 60 % of the height, under a blue sky.
    const Color tint{0.5f, 1.0f, 1.0f, 1.0f};
    ParallaxBG bg(pictures_of(textures_), art({{"mid", ""},
                                               {"far_layer", {0.4, 0.6, 0.1}},
                                               {"tint", {tint.r, tint.g, tint.b}},
                                               {"rays", false},
                                               {"motes", false}}));
    bg.follow({123.0, 0.0});
    const Image shot = render([&](Renderer& r) { bg.draw(r); });
    const auto near = [](Color got, Color want) {
        return std::abs(got.r - want.r) < 0.02f && std::abs(got.g - want.g) < 0.02f &&
               std::abs(got.b - want.b) < 0.02f && got.a > 0.99f;
    };
    // The far layer's tint goes a quarter of the way toward the warm haze.
    const Color haze{1.0f, 0.93f, 0.8f, 1.0f};
    // Works out to (0.625, 0.9825, 0.95), which turns the strip's red of 0.9 into 0.5625. The sky
    // is expected in its own colour, so the tint must not touch it.
    const Color far_tint = tint.lerp(haze, 0.25f);
    const Color far{FAR_RED.r * far_tint.r, FAR_RED.g * far_tint.g, FAR_RED.b * far_tint.b, 1};
    struct Case {
        int y;
        Color want;
    };
    // On this 90 px canvas the strip runs from y = 18 to 54: rows 30 and 50 fall inside it, 5 and
    // 80 in bare sky. The columns take in both edges, because a tile is only 144 px wide and has
    // to repeat to fill 160.
    const Case cases[] = {{5, SKY_BLUE}, {30, far}, {50, far}, {80, SKY_BLUE}};
    for (const Case& c : cases)
        for (const int x : {3, 80, 156}) {
            SCOPED_TRACE(testing::Message() << x << "," << c.y);
            const Color got = shot.pixel(x, c.y);
            EXPECT_TRUE(near(got, c.want)) << got.r << " " << got.g << " " << got.b << " " << got.a;
        }
}

TEST_F(ParallaxBGTest, SunRaysLightTheSkyTheSameWayOnEveryMap) {
    const auto brightness = [](const Image& shot) {
        double sum = 0.0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const Color c = shot.pixel(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum;
    };
    // Motes are off in both pictures, so the rays are the only difference between them.
    const Json calm = art({{"mid", ""}, {"motes", false}});
    Json dark = calm;
    dark["rays"] = false;
    const auto shot_of = [&](const Json& a) {
        ParallaxBG bg(pictures_of(textures_), a);
        // Each shot comes from a new backdrop advanced by the same time, so the two lit ones can
        // be compared pixel for pixel; any variation among the rays has to come out the same each
        // time.
        bg.update(2.0);
        return render([&](Renderer& r) { bg.draw(r); });
    };
    const Image lit = shot_of(calm);
    EXPECT_GT(brightness(lit), brightness(shot_of(dark)) * 1.02);
    const Image again = shot_of(calm);
    EXPECT_TRUE(std::equal(lit.pixels().begin(), lit.pixels().end(), again.pixels().begin()));
}

TEST_F(ParallaxBGTest, ASteadyFrameAllocatesNothing) {
    // Snow is switched on, and rays and motes are on by default, so the count covers every
    // optional part.
    ParallaxBG bg(pictures_of(textures_), art({{"snow", true}}));
    Vec2 camera{};
    // Not read back: the capture is the test's, not the game's.
    const auto frame = [&] {
        // The camera keeps moving, so the layers are placed afresh in each counted frame rather
        // than repeated.
        camera += {9.0, -2.0};
        bg.follow(camera);
        bg.update(1.0 / 60.0);
        renderer_->begin_frame(*target_, {0, 0, 0, 0});
        bg.draw(*renderer_);
        renderer_->end_frame();
    };
    // The first frames fit the particles to the canvas and warm the renderer's batches.
    for (int i = 0; i < 5; ++i) frame();
    // Counting starts only after the warm-up frames, whose allocations are allowed.
    const test::AllocationCounter allocations;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(allocations.count(), 0);
}

}  // namespace
}  // namespace tarvenza
