// The kit as drawn: frames, fills and clipping read back from an offscreen canvas. Set
// TARVENZA_KIT_SAMPLE to a file name to keep the sample screen as a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>

#include "kit_world.h"
#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "support/allocation_counter.h"
#include "ui/kit/box_container.h"
#include "ui/kit/progress_bar.h"
#include "ui/kit/rich_text.h"
#include "ui/kit/scroll_box.h"
#include "ui/kit/slider.h"
#include "ui/kit/switch.h"
#include "ui/kit/text_field.h"
#include "ui/kit/ui.h"

namespace tarvenza::test {
namespace {

// Adds a renderer and an offscreen target as large as the canvas, so that a canvas point and the
// pixel read back for it have the same coordinates.
class DrawingTest : public KitWorld {
protected:
    void SetUp() override {
        KitWorld::SetUp();
        // Made after KitWorld's constructor has opened the headless window, whose GL context both
        // objects need.
        renderer_ = std::make_unique<Renderer>();
        target_ = std::make_unique<RenderTarget>(int(CANVAS.x), int(CANVAS.y));
    }

    // One frame of the interface as a scene runs it: its animations, layout and drawing.
    void frame() {
        // Tweens go first so that layout and drawing see this frame's animated values, and the
        // fixed step of a sixtieth of a second keeps a run independent of the machine's speed.
        tweens.update({1.0 / 60.0, 1.0 / 60.0});
        tree.update(CANVAS);
        renderer_->begin_frame(*target_, Color{0.33f, 0.6f, 0.85f, 1.0f});
        renderer_->set_space(Space::Screen);
        tree.draw(*renderer_, 20);
        renderer_->end_frame();
    }
    Image render() {
        frame();
        return renderer_->capture();
    }

    // Compares red, green and blue one by one and leaves alpha out. The default tolerance of 0.03
    // is between 7 and 8 steps of an 8-bit channel.
    static bool near(Color a, Color b, float tolerance = 0.03f) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    // A settings-like panel holding one of everything.
    void build_sample() {
        auto& dim = tree.root().add(UI::dim());
        (void)dim;
        // Filled while still held here and handed to the tree at the end. The references taken
        // below stay good, because moving the unique_ptr passes on ownership without moving the
        // panel.
        auto panel = UI::panel();
        auto& column = panel->add(std::make_unique<BoxContainer>(Axis::Column, 16));
        column.set_cross_align(Align::Center);
        column.add(UI::label(ui(), "SET_TITLE", {.size = 44, .col = UI::GOLD, .outline = 6}));
        auto& top = column.add(std::make_unique<BoxContainer>(Axis::Row, 18));
        top.set_cross_align(Align::Center);
        top.add(UI::coin_pill(ui(), 1234567, [] {}));
        top.add(UI::round_button(ui(), "gear", [] {}));
        top.add(
            UI::round_button(ui(), "close", [] {}, {.d = 64, .col = UI::RED, .ring = UI::WHITE}));

        auto& music = column.add(std::make_unique<BoxContainer>(Axis::Row, 20));
        music.set_cross_align(Align::Center);
        music.add(UI::label(ui(), "SET_MUSIC", {.size = 28, .bold = false})).set_min_size({160, 0});
        auto& slider = music.add(std::make_unique<Slider>(0.0, 1.0, 0.05));
        slider.set_min_size({320, 40});
        slider.set_value(0.65);
        music.add(std::make_unique<Switch>(ui(), true));
        music.add(std::make_unique<Switch>(ui(), false));

        auto& progress = column.add(std::make_unique<ProgressBar>(0.4));
        progress.set_min_size({560, 18});

        auto& name = column.add(std::make_unique<TextField>(ui(), "CREATOR_NAME"));
        name.set_min_size({560, 0});
        name.set_text("Joana Ribeiro");
        tree.focus(&name);
        auto& secret = column.add(std::make_unique<TextField>(ui(), "ACC_PASSWORD"));
        secret.set_min_size({560, 0});
        secret.set_secret(true);
        secret.set_text("hunter22");

        auto& buttons = column.add(std::make_unique<BoxContainer>(Axis::Row, 18));
        buttons.set_cross_align(Align::Center);
        buttons.add(UI::wood_button(ui(), "BTN_CANCEL", [] {}, {.size = {200, 56}}));
        buttons.add(UI::button(ui(), "BTN_GARAGE", [] {}, {.size = {220, 64}, .icon = "garage"}));
        buttons.add(UI::gold_button(ui(), "BTN_PLAY", [] {}));
        auto& off =
            buttons.add(UI::button(ui(), "BTN_BUY", [] {}, {.col = UI::GREEN, .size = {160, 64}}));
        off.set_disabled(true);
        tree.root().add(UI::center(std::move(panel)));
    }

    // Members of the derived class go before KitWorld's, so the target and then the renderer are
    // destroyed while the window still exists.
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
};

TEST_F(DrawingTest, TheSampleScreenDrawsEveryControl) {
    build_sample();
    const Image img = render();
    if (const char* keep = std::getenv("TARVENZA_KIT_SAMPLE")) img.save_png(keep);
    // The dim layer darkens the sky at the corners to 40 %.
    EXPECT_TRUE(near(img.pixel(4, 4), Color{0.33f * 0.4f, 0.6f * 0.4f, 0.85f * 0.4f, 1}));
}

TEST_F(DrawingTest, ASteadyFrameOfAScreenAllocatesNothing) {
    build_sample();
    tree.focus_next(false);  // the focus ring too
    // Warm-up frames, so that what is set up or grown on first use is not counted. The counter
    // starts after them, and the 30 frames it covers are half a second of the interface standing
    // still.
    for (int i = 0; i < 3; ++i) frame();
    const AllocationCounter counter;
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(counter.count(), 0);
}

TEST_F(DrawingTest, APanelHasItsFillItsGoldFrameAndAShadowBelow) {
    auto& panel = tree.root().add(UI::panel({.col = {0.12f, 0.10f, 0.08f, 1.0f}}));
    panel.set_rect({200, 200, 300, 200});
    const Image img = render();
    EXPECT_TRUE(near(img.pixel(350, 300), Color{0.12f, 0.10f, 0.08f, 1})) << "fill";
    EXPECT_TRUE(near(img.pixel(350, 200), UI::GOLD_B, 0.08f)) << "frame on the top edge";
    EXPECT_TRUE(near(img.pixel(200, 300), UI::GOLD_B, 0.08f)) << "frame on the left edge";
    // The panel spans 200 to 500 across and 200 to 400 down. Plain sky is sampled 100 above it,
    // the shadow 3 below its lower edge, and the last check 5 above its upper one. Blue is
    // compared because it is the sky's strongest channel, where darkening shows most.
    const Color sky = img.pixel(350, 100);
    const Color below = img.pixel(350, 403);
    EXPECT_LT(below.b, sky.b - 0.05f) << "the shadow falls below";
    EXPECT_TRUE(near(img.pixel(350, 195), sky)) << "and not above";
}

TEST_F(DrawingTest, AScrollBoxShowsItsContentOnlyInsideItself) {
    auto& box = tree.root().add(std::make_unique<ScrollBox>());
    box.set_rect({100, 100, 200, 100});
    auto& content = box.add(std::make_unique<Panel>(UI::box(UI::RED, 0.0)));
    content.set_min_size({200, 600});
    // Scrolled by 50, the content of height 600 runs from y 50 to 650 while the box shows 100 to
    // 200. Both outer samples, at 90 and 210, therefore lie on the content, and clipping alone
    // keeps them from being red.
    box.set_offset(50);
    const Image img = render();
    EXPECT_TRUE(near(img.pixel(150, 150), UI::RED)) << "inside";
    EXPECT_FALSE(near(img.pixel(150, 90), UI::RED)) << "above, where the content lies scrolled";
    EXPECT_FALSE(near(img.pixel(150, 210), UI::RED)) << "below, where the rest of it lies";
}

TEST_F(DrawingTest, OpacityFadesTheSubtreeAndOnTopDrawsAboveLaterSiblings) {
    auto& faded = tree.root().add(std::make_unique<Panel>(UI::box(UI::WHITE, 0.0)));
    faded.set_rect({0, 0, 100, 100});
    faded.set_opacity(0.5);
    // No rectangle is set: the colour expected at (50, 50) relies on the faded panel laying its
    // child out over that point.
    auto& child = faded.add(std::make_unique<Panel>(UI::box(Color::black(), 0.0)));
    (void)child;
    auto& low = tree.root().add(std::make_unique<Panel>(UI::box(UI::GREEN, 0.0)));
    low.set_rect({200, 0, 100, 100});
    // Both panels share one rectangle, so the red one added later would hide this one without the
    // flag.
    low.set_on_top(true);
    auto& high = tree.root().add(std::make_unique<Panel>(UI::box(UI::RED, 0.0)));
    high.set_rect({200, 0, 100, 100});
    const Image img = render();
    // Each draw of the subtree fades: half white over the sky, then half black over that.
    const auto mix = [](float sky) { return (sky * 0.5f + 0.5f) * 0.5f; };
    // For red, 0.33 becomes 0.665 under the half white and then about 0.33 under the half black.
    // Fading the finished subtree as one picture would show black at half strength instead, about
    // 0.165.
    EXPECT_TRUE(near(img.pixel(50, 50), Color{mix(0.33f), mix(0.6f), mix(0.85f), 1}, 0.04f));
    EXPECT_TRUE(near(img.pixel(250, 50), UI::GREEN));
}

TEST_F(DrawingTest, AProgressBarFillsItsShareFromTheLeft) {
    const ProgressLook look;
    // Half, not a number and far too much: the last two have to come out as an empty and a full
    // bar.
    for (const double ratio : {0.5, std::numeric_limits<double>::quiet_NaN(), 7.0}) {
        tree.root().clear_children();
        auto& bar = tree.root().add(std::make_unique<ProgressBar>(ratio));
        bar.set_rect({100, 100, 400, 20});
        const Image img = render();
        const bool half = ratio == 0.5, full = ratio == 7.0;
        // The bar runs from 100 to 500, so the samples at 150 and 450 lie at 12.5 % and 87.5 % of
        // it. A half bar ends at 300 and colours the first alone, a full one both, an empty one
        // neither.
        EXPECT_EQ(near(img.pixel(150, 110), look.fill), half || full) << ratio;
        EXPECT_EQ(near(img.pixel(450, 110), look.fill), full) << ratio;
    }
}

}  // namespace
}  // namespace tarvenza::test
