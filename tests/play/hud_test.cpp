// The HUD's touch controls as fingers meet them (grown boxes, priority where they overlap,
// slides, several fingers at once, hiding), and the read-outs that depend on the run.
#include "play/hud.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/core_services.h"
#include "platform/base/tweens.h"
#include "platform/gfx/font.h"
#include "platform/gfx/texture_cache.h"
#include "platform/gfx/window.h"
#include "platform/io/vfs.h"

namespace tarvenza {
namespace {

using TouchControl = Hud::TouchControl;

// A HUD laid out on a canvas, with the window the pictures need to load.
class HudTest : public ::testing::Test {
protected:
    // The window is made once for the suite, before the first fixture is constructed, because the
    // fixture's members and the HUD's pictures are loaded afterwards. The raw static pointer owns
    // it until TearDownTestSuite deletes it.
    static void SetUpTestSuite() {
        window_ = Window::create({.width = 320, .height = 180, .headless = true, .hidden = true})
                      .release();
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    // The fatal assertions stop the set-up before a missing window, font or source folder is used.
    // The HUD starts built for a finite 1000 m map and laid out at 1280 by 720; tests that need
    // something else build or lay out again.
    void SetUp() override {
        ASSERT_NE(window_, nullptr);
        ASSERT_NE(font_, nullptr);
        auto vfs = Vfs::open(TARVENZA_SOURCE_DIR);
        ASSERT_TRUE(vfs);
        core_ = std::make_unique<CoreServices>(std::move(*vfs), CoreSetup{});
        const UIContext ui{*font_, textures_, core_->content(), core_->game(), tweens_};
        hud_ = std::make_unique<Hud>(ui);
        hud_->build(1000.0);
        hud_->layout({1280, 720});
    }

public:
    // Public because the case lambdas reach it through a plain HudTest reference. A test body's
    // class derives from HudTest, and C++ denies a derived class protected access through a base
    // reference.
    Rect rect(TouchControl c) const { return hud_->control_rect(c); }

protected:
    void touch(TouchPhase phase, std::int64_t id, Vec2 at) { hud_->handle_touch({phase, id, at}); }
    // The order gas, brake, nitro is the one that the expected lists in the tests below rely on.
    std::vector<bool> held() const {
        return {hud_->gas_pressed(), hud_->brake_pressed(), hud_->nitro_pressed()};
    }
    static inline Window* window_ = nullptr;
    TextureCache textures_{TARVENZA_SOURCE_DIR};
    std::unique_ptr<Font> font_ = Font::open(TARVENZA_SOURCE_DIR "/assets/fonts/Fredoka.ttf");
    Tweens tweens_;
    std::unique_ptr<CoreServices> core_;
    // Declared last so that it is destroyed first, while the font, textures, tweens and services
    // handed to it in SetUp still exist.
    std::unique_ptr<Hud> hud_;
};

TEST_F(HudTest, AFingerPressesTheControlWhoseGrownBoxHoldsIt) {
    struct Case {
        const char* name;
        Vec2 canvas;
        // A function rather than a point, because control boxes move with the canvas and can be
        // read only after the case's layout.
        std::function<Vec2(const HudTest&)> at;
        std::vector<bool> held;  // gas, brake, nitro
    };
    const auto centre = [](TouchControl c) {
        return [c](const HudTest& t) { return t.rect(c).center(); };
    };
    const std::vector<Case> cases = {
        {"gas", {1280, 720}, centre(TouchControl::gas), {true, false, false}},
        {"brake", {1280, 720}, centre(TouchControl::brake), {false, true, false}},
        {"nitro", {1280, 720}, centre(TouchControl::nitro), {false, false, true}},
        {"beside the brake, within the margin",
         {1280, 720},
         [](const HudTest& t) {
             const Rect b = t.rect(TouchControl::brake);
             // Together with the next case this pins the brake's margin: 20 px right of its box
             // still presses, 30 px does not.
             return Vec2{b.x + b.w + 20.0, b.center().y};
         },
         {false, true, false}},
        {"beyond the margin",
         {1280, 720},
         [](const HudTest& t) {
             const Rect b = t.rect(TouchControl::brake);
             return Vec2{b.x + b.w + 30.0, b.center().y};
         },
         {false, false, false}},
        {"gas over nitro where their grown boxes overlap",
         {1280, 720},
         [](const HudTest& t) {
             // The point is 10 px outside the gas box but within its margin, at the height of the
             // nitro button's middle. Both grown boxes hold it, and gas must win.
             return Vec2{t.rect(TouchControl::gas).x - 10.0,
                         t.rect(TouchControl::nitro).center().y};
         },
         {true, false, false}},
        // On a narrow canvas the nitro button runs into the brake pedal.
        {"brake over nitro where they overlap",
         {500, 720},
         [](const HudTest& t) {
             const Rect n = t.rect(TouchControl::nitro);
             // This point is 4 px inside the nitro button's own box, not just its margin, and the
             // brake still takes it.
             return Vec2{n.x + 4.0, n.center().y};
         },
         {false, true, false}},
        {"empty space",
         {1280, 720},
         [](const HudTest&) {
             return Vec2{640, 360};
         },
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Layout has to come before the point is computed, or the boxes would be those of the
        // previous case's canvas.
        hud_->layout(c.canvas);
        const Vec2 at = c.at(*this);
        touch(TouchPhase::Down, 1, at);
        EXPECT_EQ(held(), c.held);
        // Lifting the finger also clears the state for the next case, which reuses the same HUD
        // and finger id.
        touch(TouchPhase::Up, 1, at);
        EXPECT_EQ(held(), (std::vector<bool>{false, false, false}));
    }
}

TEST_F(HudTest, TwoFingersHoldGasAndNitroTogether) {
    touch(TouchPhase::Down, 1, rect(TouchControl::gas).center());
    touch(TouchPhase::Down, 2, rect(TouchControl::nitro).center());
    EXPECT_EQ(held(), (std::vector<bool>{true, false, true}));
    // Holds are kept per finger id, so lifting finger 1 frees gas and leaves finger 2 on nitro.
    touch(TouchPhase::Up, 1, rect(TouchControl::gas).center());
    EXPECT_EQ(held(), (std::vector<bool>{false, false, true}));
}

// One finger, id 7, goes through the whole test without lifting, so each expectation depends on
// the moves before it.
TEST_F(HudTest, SlidingFingersFollowTheRules) {
    const Vec2 empty{640, 360};
    // Down on empty space: nothing, until it slides onto a control.
    touch(TouchPhase::Down, 7, empty);
    EXPECT_EQ(held(), (std::vector<bool>{false, false, false}));
    touch(TouchPhase::Move, 7, rect(TouchControl::brake).center());
    EXPECT_EQ(held(), (std::vector<bool>{false, true, false}));
    // Off into empty space it keeps the last control.
    touch(TouchPhase::Move, 7, empty);
    EXPECT_EQ(held(), (std::vector<bool>{false, true, false}));
    // Onto another control it switches.
    touch(TouchPhase::Move, 7, rect(TouchControl::gas).center());
    EXPECT_EQ(held(), (std::vector<bool>{true, false, false}));
    // A finger nobody saw go down moves nothing.
    touch(TouchPhase::Move, 8, rect(TouchControl::nitro).center());
    EXPECT_EQ(held(), (std::vector<bool>{true, false, false}));
}

TEST_F(HudTest, HidingTheControlsReleasesEveryFinger) {
    touch(TouchPhase::Down, 1, rect(TouchControl::gas).center());
    touch(TouchPhase::Down, 2, rect(TouchControl::nitro).center());
    // Both fingers are still down here and no Up is sent, so the release has to come from the
    // hiding itself.
    hud_->set_controls_visible(false);
    EXPECT_EQ(held(), (std::vector<bool>{false, false, false}));
    // Hidden controls cannot be touched, and the forgotten fingers hold nothing when shown.
    touch(TouchPhase::Move, 1, rect(TouchControl::gas).center());
    touch(TouchPhase::Down, 3, rect(TouchControl::brake).center());
    hud_->set_controls_visible(true);
    // Finger 1 went down before the hiding, yet its move over gas now counts for nothing, like
    // that of a finger whose Down was not seen. Brake staying false also shows that finger 3's
    // Down on the hidden controls was dropped.
    touch(TouchPhase::Move, 1, rect(TouchControl::gas).center());
    EXPECT_EQ(held(), (std::vector<bool>{false, false, false}));
}

TEST_F(HudTest, ThePauseButtonAsksForThePause) {
    int asked = 0;
    const Connection link = hud_->pause_pressed.connect([&] { ++asked; });
    const Vec2 at = hud_->pause_rect().center();
    UiEvent press;
    press.type = UiEventType::PointerDown;
    press.pointer = 1;
    press.position = at;
    // The press must be reported as handled. The count is read only after the release, so the test
    // leaves open which of the two events raises the signal.
    EXPECT_TRUE(hud_->handle_ui(press));
    press.type = UiEventType::PointerUp;
    hud_->handle_ui(press);
    EXPECT_EQ(asked, 1);
    // The same finger reaches the pedals' logic too, and holds none of them.
    touch(TouchPhase::Down, 1, at);
    EXPECT_EQ(held(), (std::vector<bool>{false, false, false}));
}

TEST(HudNitro, SegmentsLightFromTheFirstTrace) {
    struct Case {
        double value;
        int lit;
    };
    // The expected counts are value times six, rounded up and held within 0 to 6. So 0.17 gives
    // 1.02 and lights 2, while exactly 1/6 stays at 1; 1.5 would give 9 and stops at 6.
    for (const Case c : {Case{0.0, 0}, Case{0.005, 1}, Case{1.0 / 6.0, 1}, Case{0.17, 2},
                         Case{0.5, 3}, Case{1.0, 6}, Case{1.5, 6}, Case{-0.2, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Hud::lit_segments(c.value, Hud::NITRO_SEGMENTS), c.lit);
    }
}

// Segments and opacity have different thresholds. At 0.005 one segment is lit but the button stays
// dim at 0.45; by 0.011 it is fully opaque. At 0.8, 4.8 segments round up to 5.
TEST_F(HudTest, TheNitroButtonDimsUntilThereIsMoreThanATrace) {
    struct Case {
        double nitro;
        int lit;
        double opacity;
    };
    for (const Case c :
         {Case{0.0, 0, 0.45}, Case{0.005, 1, 0.45}, Case{0.011, 1, 1.0}, Case{0.8, 5, 1.0}}) {
        SCOPED_TRACE(c.nitro);
        hud_->update_values(0, 0.0, 0.0, 1.0, c.nitro, 0.0, -1.0, 0.016);
        EXPECT_EQ(hud_->nitro_segments_lit(), c.lit);
        EXPECT_DOUBLE_EQ(hud_->nitro_button_opacity(), c.opacity);
    }
}

// A best of 0 means there is none, so the label stays empty even though 120 m is beyond it.
// Passing 250 m with 300 m changes the text only when the map is endless.
TEST_F(HudTest, TheBestLabelNamesTheBestAndTurnsIntoARecordOnlyOnEndlessMaps) {
    struct Case {
        const char* name;
        bool endless;
        double best;
        double dist;
        std::string text;
    };
    const Case cases[] = {
        {"no best, endless", true, 0.0, 120.0, ""},
        {"no best, finite", false, 0.0, 120.0, ""},
        {"below the best", true, 250.0, 120.0, "BEST 250 m"},
        {"past the best, endless", true, 250.0, 300.0, "New record!"},
        {"past the best, finite", false, 250.0, 300.0, "BEST 250 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds the same HUD again, so a record text left over from an earlier case
        // would show up as a failure.
        hud_->build(1000.0, c.endless, Hud::DEFAULT_STARS, c.best);
        hud_->update_values(0, c.dist, 0.0, 1.0, 0.0, 0.0, -1.0, 0.016);
        EXPECT_EQ(hud_->best_text(), c.text);
    }
}

TEST_F(HudTest, ReadOutsShowWholeNumbersAndTheNextStar) {
    hud_->build(0.0, true, {500.0, 1500.0, 3000.0});
    // In order: coins, distance, speed, fuel share, nitro share, two values these read-outs do not
    // check, and the seconds since the last update.
    hud_->update_values(1234, 501.9, -63.7, 0.456, 0.0, 0.0, -1.0, 0.016);
    // Distance and speed drop their fraction, and speed also its sign: 501.9 becomes 501 and -63.7
    // becomes 63. Fuel is rounded instead, 0.456 to 46%.
    EXPECT_EQ(hud_->distance_text(), "501 m");
    EXPECT_EQ(hud_->speed_text(), "63 km/h");
    EXPECT_EQ(hud_->fuel_text(), "46%");
    EXPECT_EQ(hud_->coins_text(), "1,234");
    // At 501.9 m the 500 m star is behind, so 1500 is next. Standing exactly on the last star at
    // 3000 m already counts as reached and empties the text.
    EXPECT_EQ(hud_->next_star_text(), "1,500 m");
    hud_->update_values(0, 3000.0, 0.0, 1.0, 0.0, 0.0, -1.0, 0.016);
    EXPECT_EQ(hud_->next_star_text(), "");
}

TEST_F(HudTest, PopupsStackBelowThoseStillShownAndLeaveAfterTheirLife) {
    hud_->popup("one");
    hud_->popup("two", Color::white(), true);
    ASSERT_EQ(hud_->popups().size(), 2u);
    // The first popup sits at a fraction of the canvas height, the second a fixed STACK further
    // down.
    EXPECT_DOUBLE_EQ(hud_->popups().top_of(0, 720.0), 720.0 * HudPopups::TOP);
    EXPECT_DOUBLE_EQ(hud_->popups().top_of(1, 720.0), 720.0 * HudPopups::TOP + HudPopups::STACK);
    // The last argument ages the popups. The first step leaves them 0.01 s short of LIFE and the
    // second takes them 0.01 s past it; both were added at the same moment, so they go together.
    hud_->update_values(0, 0.0, 0.0, 1.0, 0.0, 0.0, -1.0, HudPopups::LIFE - 0.01);
    EXPECT_EQ(hud_->popups().size(), 2u);
    hud_->update_values(0, 0.0, 0.0, 1.0, 0.0, 0.0, -1.0, 0.02);
    EXPECT_EQ(hud_->popups().size(), 0u);
}

// The look depends on age alone: scale runs 0.3, 1.15, 1.0 over GROW and SETTLE, opacity is still
// full once settled, and at LIFE the popup is transparent and has risen by the whole of RISE.
TEST(HudPopupLook, PopsInOvershootsSettlesRisesAndFades) {
    EXPECT_NEAR(HudPopups::look_at(0.0).scale, 0.3, 1e-9);
    EXPECT_NEAR(HudPopups::look_at(HudPopups::GROW).scale, 1.15, 1e-9);
    const HudPopups::Look settled = HudPopups::look_at(HudPopups::GROW + HudPopups::SETTLE);
    EXPECT_NEAR(settled.scale, 1.0, 1e-9);
    EXPECT_DOUBLE_EQ(settled.opacity, 1.0);
    // Pins the total life in seconds, so a change to the timing has to be made here as well.
    EXPECT_NEAR(HudPopups::LIFE, 1.54, 1e-9);
    const HudPopups::Look end = HudPopups::look_at(HudPopups::LIFE);
    EXPECT_NEAR(end.opacity, 0.0, 1e-9);
    EXPECT_NEAR(end.rise, HudPopups::RISE, 1e-9);
}

}  // namespace
}  // namespace tarvenza
