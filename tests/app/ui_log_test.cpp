// The development log of where the controls lie: printed once they hold still, again only when
// they change, in window points, only what focus can reach.
#include "app/ui_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/font.h"
#include "platform/input/input.h"
#include "ui/kit/button.h"
#include "ui/kit/control_tree.h"
#include "ui/kit/scene.h"

namespace tarvenza {
namespace {

class TreeScene final : public Scene {
public:
    void draw(Renderer&, double) override {}
    const ControlTree* input_tree() const override { return &tree; }
    ControlTree tree;
};

class UiLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
        ASSERT_NE(font_, nullptr);
        // A window half the canvas's size: each window point is two canvas pixels.
        input_.set_canvas_transform({640.0, 360.0}, 2.0, {0.0, 0.0});
    }
    Button& add_button(Control& parent, const std::string& text, const Rect& rect) {
        auto& b = parent.add(std::make_unique<Button>(*font_, text, ButtonStyles{}));
        b.set_rect(rect);
        return b;
    }
    // What `frames` frames of the scene print.
    std::string frames(int n) {
        testing::internal::CaptureStdout();
        for (int i = 0; i < n; ++i) {
            scene_.tree.update({1280.0, 720.0});
            log_.after_frame(scene_, input_);
        }
        return testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<Font> font_;
    Input input_;
    TreeScene scene_;
    UiLog log_;
};

TEST_F(UiLogTest, PrintsSettledControlsOnceInWindowPoints) {
    Button& play = add_button(scene_.tree.root(), "Play", {100.0, 200.0, 300.0, 80.0});
    play.set_name("PlayButton");
    add_button(scene_.tree.root(), "Menu", {600.0, 200.0, 200.0, 80.0});

    EXPECT_EQ(frames(UiLog::STEADY_FRAMES), "") << "printed before the controls held still";
    EXPECT_EQ(frames(1),
              "UI buttons 2\n"
              "UI button 50 100 150 40 PlayButton Play\n"
              "UI button 300 100 100 40 - Menu\n");
    EXPECT_EQ(frames(3 * UiLog::STEADY_FRAMES), "") << "the same listing printed again";

    // A control on the move is printed only where it comes to rest.
    for (int i = 0; i < 5; ++i) {
        play.set_position({100.0 + 10.0 * i, 200.0});
        EXPECT_EQ(frames(UiLog::STEADY_FRAMES / 2), "");
    }
    EXPECT_EQ(frames(UiLog::STEADY_FRAMES),
              "UI buttons 2\n"
              "UI button 70 100 150 40 PlayButton Play\n"
              "UI button 300 100 100 40 - Menu\n");
}

TEST_F(UiLogTest, PrintsAControlThatBeatsInPlaceAtItsBox) {
    // A banner that pulses forever, inside a panel its screen slid in and then left at rest.
    auto& panel = scene_.tree.root().add(std::make_unique<Control>());
    panel.set_rect({200.0, 100.0, 800.0, 400.0});
    panel.set_scale(1.5);
    Button& banner = add_button(panel, "New", {100.0, 40.0, 200.0, 60.0});
    banner.center_pivot();

    std::string printed;
    for (int i = 0; i < 3 * UiLog::STEADY_FRAMES; ++i) {
        banner.set_scale(1.0 + 0.05 * (i % 8) / 8.0);
        printed += frames(1);
    }
    EXPECT_EQ(printed,
              "UI buttons 1\n"
              "UI button 175 80 150 45 - New\n");
}

TEST_F(UiLogTest, ListsOnlyWhatFocusCanReach) {
    add_button(scene_.tree.root(), "Under", {0.0, 0.0, 100.0, 40.0});
    Button& hidden = add_button(scene_.tree.root(), "Hidden", {0.0, 100.0, 100.0, 40.0});
    hidden.set_visible(false);
    auto& layer = scene_.tree.root().add(std::make_unique<Control>());
    layer.set_modal(true);
    layer.set_rect({0.0, 0.0, 1280.0, 720.0});
    add_button(layer, "Over", {400.0, 400.0, 200.0, 60.0});

    EXPECT_EQ(frames(UiLog::STEADY_FRAMES + 1),
              "UI buttons 1\n"
              "UI button 200 200 100 30 - Over\n");
}

}  // namespace
}  // namespace tarvenza
