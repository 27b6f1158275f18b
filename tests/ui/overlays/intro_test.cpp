// The intro as a player meets it: what shows when, what a tap, a click, a key or a gamepad
// button skips, the studio's name when its pictures are missing, and frames of it. Set
// TARVENZA_INTRO_FRAMES to a folder to keep the frames as PNGs there.
#include "ui/overlays/intro.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/render_target.h"
#include "platform/gfx/renderer.h"
#include "support/allocation_counter.h"
#include "ui/kit/kit_world.h"
#include "ui/kit/label.h"

namespace tarvenza::test {
namespace {

// Plays the intro on a hand-driven clock and checks what is on show at chosen moments. open() puts
// an intro in the tree and resets nothing, run_to() steps the animations and the tree in fixed
// frames up to a time counted from the opening, and press() feeds input in between without moving
// the clock. Listeners count how often the intro reports its end and how often a back key gets
// past it. A test that opens several intros clears the tree and sets the clock and counters back
// before each one. The last two tests also draw, one to count allocations and one to compare
// pixels.
constexpr double FRAME = 1.0 / 60.0;
// The splash lasts its hold, its fade and the wait after it.
constexpr double SPLASH_TOTAL = Intro::SPLASH_HOLD + Intro::SPLASH_FADE + Intro::SPLASH_AFTER;
// How long an intro nobody touches takes, from its opening to `done`. A press shortens it by
// cutting the splash's hold, the wait after it, or the opening's run.
constexpr double FULL_LENGTH = SPLASH_TOTAL + Intro::RUN + Intro::FADE_OUT;

class IntroTest : public KitWorld {
protected:
    IntroTest() { content().start(); }

    // The intro over an empty menu, focused as its owner focuses it, laid out once: its clock
    // starts now.
    Intro& open(std::optional<Intro::StudioArt> art = std::nullopt) {
        // Without art the intro's own default pictures are used. The tree takes ownership of the
        // intro and intro_ only points at it, so it must not be followed once the intro has
        // removed itself.
        auto made = art ? std::make_unique<Intro>(ui(), *art) : std::make_unique<Intro>(ui());
        intro_ = &tree.root().add(std::move(made));
        done_link_ = intro_->done.connect([this] {
            ++done_;
            // While run_to() steps a frame, now_ still holds the time at the frame's start, so the
            // moment noted is one frame less than the clock shows afterwards.
            done_at_ = now_;
        });
        back_link_ = tree.back.connect([this] { ++backs_; });
        tree.focus(intro_);
        // Lays the controls out without stepping the tweens, so a test can read sizes and
        // positions while the intro's time is still zero.
        tree.update(CANVAS);
        return *intro_;
    }
    // Frames until `seconds` after the intro opened.
    void run_to(double seconds) {
        // The time is absolute, so calls must go forwards: a moment already passed runs no frame.
        // The small slack absorbs the rounding of repeated additions of 1/60, which could
        // otherwise leave the clock a hair short of the target and cost an extra frame.
        while (now_ < seconds - 1e-9) {
            tweens.update({FRAME, FRAME});
            tree.update(CANVAS);
            now_ += FRAME;
        }
    }
    void press(const std::vector<UiEvent>& events) {
        // All the events arrive at the same moment of the clock, so a pointer's down and up fall
        // within one frame.
        for (const UiEvent& e : events) tree.handle(e);
    }
    Control* part(std::string_view name) const { return tree.root().find(name); }
    bool intro_alive() const {
        // Searches the tree by type instead of asking intro_, which may point at an intro already
        // destroyed.
        for (const auto& c : tree.root().children())
            if (dynamic_cast<const Intro*>(c.get())) return true;
        return false;
    }
    int lands() const {
        int n = 0;
        // Adds one for each sound whose path contains "land". The list of played sounds keeps
        // growing, so a test with several intros clears it between them.
        for (const auto& s : sound.played) n += s.path.find("land") != std::string::npos;
        return n;
    }

    Intro* intro_ = nullptr;
    double now_ = 0.0;
    int done_ = 0;
    double done_at_ = -1.0;
    int backs_ = 0;

private:
    Connection done_link_;
    Connection back_link_;
};

// The whole intro left alone, moment by moment.
TEST_F(IntroTest, ShowsTheSplashThenTheOpeningAndEndsOnce) {
    Intro& intro = open();
    const Vec2 vs = CANVAS;
    const double mh = vs.y * Intro::EMBLEM_SHARE;
    Control* emblem = part(Intro::EMBLEM);
    Control* letters = part(Intro::WORDMARK);
    ASSERT_NE(emblem, nullptr);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(part(Intro::STUDIO_TEXT), nullptr);
    EXPECT_NEAR(emblem->size().x, mh, 1e-6);
    EXPECT_NEAR(emblem->position().y, (vs.y - mh) * 0.5, 1e-6);
    EXPECT_NEAR(letters->size().y, mh * Intro::WORDMARK_SHARE, 1e-6);
    // Emblem, gap and lettering together are centred.
    const double right = letters->position().x - Intro::WORDMARK_SLIDE + letters->size().x;
    EXPECT_NEAR(emblem->position().x, vs.x - right, 1e-6);
    // Where the lettering comes to rest: one emblem width and the gap after the emblem's left
    // edge, both measured in shares of the emblem's side.
    const double wx = emblem->position().x + (1.0 + Intro::GAP_SHARE) * mh;

    run_to(0.3);
    EXPECT_EQ(intro.stage(), Intro::Stage::Splash);
    EXPECT_GT(emblem->scale().x, Intro::EMBLEM_FROM);
    EXPECT_EQ(letters->opacity(), 0.0) << "the lettering waits for the emblem";
    run_to(1.1);
    EXPECT_DOUBLE_EQ(emblem->scale().x, 1.0);
    EXPECT_GT(letters->opacity(), 0.0);
    EXPECT_LT(letters->opacity(), 1.0);
    EXPECT_GT(letters->position().x, wx);
    run_to(1.5);
    EXPECT_DOUBLE_EQ(letters->opacity(), 1.0);
    EXPECT_DOUBLE_EQ(letters->position().x, wx);
    // Halfway through the fade the opacity only has to be clearly between its ends, which leaves
    // the easing curve free to change.
    run_to(Intro::SPLASH_HOLD + Intro::SPLASH_FADE * 0.5);
    const double fading = part(Intro::SPLASH)->opacity();
    EXPECT_GT(fading, 0.1);
    EXPECT_LT(fading, 0.9);
    // run_to() may overshoot by less than one frame, about 0.017 s. A margin of 0.05 s, three
    // frames, keeps the check on the intended side of the stage change.
    run_to(SPLASH_TOTAL - 0.05);
    EXPECT_EQ(intro.stage(), Intro::Stage::Splash) << "the wait after the fade";

    run_to(SPLASH_TOTAL + 0.05);
    EXPECT_EQ(intro.stage(), Intro::Stage::Opening);
    EXPECT_EQ(part(Intro::SPLASH), nullptr);
    Control* car = part(Intro::CAR);
    Control* logo = part(Intro::LOGO);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(logo, nullptr);
    // The car's scale follows the window's height: 720 units give CAR_SCALE itself, 1440 would
    // give twice that.
    const double sc = vs.y / 720.0 * Intro::CAR_SCALE;
    EXPECT_LT(car->position().x, 0.0);
    EXPECT_NEAR(car->scale().x, sc, 1e-9);
    EXPECT_LT(logo->position().y + logo->size().y, 0.0) << "the logo waits above the window";
    EXPECT_NEAR(logo->position().x + logo->size().x * 0.5, vs.x * Intro::LOGO_CENTRE_SHARE, 1e-6);
    const double logo_start = logo->position().y;

    run_to(SPLASH_TOTAL + Intro::DROP_AT - 0.05);
    // Exact equality on purpose: nothing may move the logo before its drop begins.
    EXPECT_EQ(logo->position().y, logo_start);
    run_to(SPLASH_TOTAL + Intro::DROP_AT + 0.2);
    EXPECT_GT(logo->position().y, logo_start) << "dropping";
    EXPECT_FALSE(intro.logo_landed());
    // A little over two frames after the landing, so the logo is already at rest in height but
    // still squashed. A much later moment would find it springing back.
    run_to(SPLASH_TOTAL + Intro::DROP_AT + Intro::DROP_TIME + 0.04);
    EXPECT_TRUE(intro.logo_landed());
    EXPECT_DOUBLE_EQ(logo->position().y, vs.y * Intro::LOGO_REST_SHARE);
    EXPECT_GT(logo->scale().x, 1.0) << "squashed wide";
    EXPECT_LT(logo->scale().y, 1.0) << "and low";
    ASSERT_EQ(lands(), 1);
    // Reads the last sound played, so the landing must be the newest sound at this point.
    EXPECT_EQ(sound.played.back().level_db, Intro::LAND_DB);

    run_to(SPLASH_TOTAL + Intro::ARRIVE + 0.05);
    EXPECT_NEAR(car->position().x, vs.x * Intro::CAR_TO_SHARE, 1e-6) << "arrived";
    // The drop, the squash and the spring follow one another, so their times add up. The extra
    // 0.05 s lets the last one finish.
    run_to(SPLASH_TOTAL + Intro::DROP_AT + Intro::DROP_TIME + Intro::SQUASH_TIME +
           Intro::SPRING_TIME + 0.05);
    EXPECT_DOUBLE_EQ(logo->scale().x, 1.0) << "sprung back";

    run_to(SPLASH_TOTAL + Intro::RUN + Intro::FADE_OUT * 0.5);
    EXPECT_EQ(intro.stage(), Intro::Stage::Finishing);
    EXPECT_GT(intro.opacity(), 0.1);
    EXPECT_LT(intro.opacity(), 0.9);
    // `done` belongs to the end of the fade, not to its start.
    EXPECT_EQ(done_, 0);

    run_to(FULL_LENGTH + 0.05);
    EXPECT_EQ(done_, 1);
    EXPECT_FALSE(intro_alive());
    // Another second of frames would bring out a second `done` or a second landing sound.
    run_to(FULL_LENGTH + 1.0);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(lands(), 1);
}

// While the car rolls in it bobs, less and less, and rocks; the rear wheel's dust goes with it.
TEST_F(IntroTest, TheCarBobsAsItArrivesAndRocksUntilTheRunEnds) {
    open();
    run_to(SPLASH_TOTAL + 0.02);
    Control* car = part(Intro::CAR);
    ASSERT_NE(car, nullptr);
    double early_bob = 0.0, late_bob = 0.0, rock = 0.0;
    // The first height sampled stands for the ground, though the bob may already have moved the
    // car away from it.
    double ground_y = car->position().y;  // the holder, give or take the bob
    for (double t = 0.0; t < 2.5; t += FRAME) {
        run_to(SPLASH_TOTAL + t);
        const double y = car->position().y;
        (t < 0.5 ? early_bob : late_bob) =
            std::max(t < 0.5 ? early_bob : late_bob, std::abs(y - ground_y));
        // After the arrival the reference follows the car, so each later sample is compared with
        // the frame before it and a lasting change of height counts only once.
        if (t >= Intro::ARRIVE) ground_y = y;
        rock = std::max(rock, std::abs(car->rotation()));
    }
    EXPECT_GT(early_bob, 0.5);
    // Both the reference and the sample can be off the true ground by BOB, in opposite directions,
    // which makes twice BOB the widest difference.
    EXPECT_LE(early_bob, Intro::BOB * 2.0 + 1e-9);
    EXPECT_LT(late_bob, early_bob);
    // Frames can fall on either side of the exact peak, so four fifths of the full angle is enough
    // to show that the car rocks.
    EXPECT_GT(rock, Intro::ROCK * 0.8);
    EXPECT_LE(rock, Intro::ROCK + 1e-12);
}

// Each press skips the stage on show; the one that cut the splash short never skips the
// opening too, and `done` fires once however the intro was cut.
TEST_F(IntroTest, EveryKindOfPressSkipsTheStageOnShow) {
    struct Case {
        const char* name;
        std::vector<UiEvent> press;
    };
    const Case cases[] = {
        {"click",
         {pointer(UiEventType::PointerDown, {640, 360}),
          pointer(UiEventType::PointerUp, {640, 360})}},
        {"tap",
         {pointer(UiEventType::PointerDown, {100, 600}, 7),
          pointer(UiEventType::PointerUp, {100, 600}, 7)}},
        {"enter or gamepad A", {key(UiKey::Accept)}},
        {"escape or gamepad B", {key(UiKey::Back)}},
        {"the gamepad's pad", {key(UiKey::Down)}},
        {"any other key", {key(UiKey::Other)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.root().clear_children();
        sound.played.clear();
        // open() does not touch the clock or the counters. Without this reset run_to(0.5) would
        // run no frames for the second case.
        now_ = 0.0, done_ = 0, backs_ = 0;
        Intro& intro = open();

        run_to(0.5);
        press(c.press);
        // A press during the hold starts the fade at once and also drops the wait after it, so the
        // opening is due at 0.5 + SPLASH_FADE, without SPLASH_AFTER.
        run_to(0.5 + Intro::SPLASH_FADE + 0.05);
        EXPECT_EQ(intro.stage(), Intro::Stage::Opening) << "straight to the opening";
        run_to(0.5 + Intro::SPLASH_FADE + 0.5);
        EXPECT_EQ(intro.stage(), Intro::Stage::Opening) << "which the same press did not skip";

        press(c.press);
        EXPECT_EQ(intro.stage(), Intro::Stage::Finishing);
        const double cut = now_;
        // A press during the closing fade must change nothing. The checks below measure from the
        // earlier press, so a restarted fade would end too late and a repeated end would count
        // twice.
        press(c.press);
        run_to(cut + Intro::FADE_OUT + 0.05);
        EXPECT_EQ(done_, 1);
        EXPECT_LT(done_at_, cut + Intro::FADE_OUT + 0.04);
        EXPECT_FALSE(intro_alive());
        EXPECT_EQ(lands(), 0) << "cut before the logo dropped";
        EXPECT_EQ(backs_, 0) << "the intro took every key";
    }
}

// When the presses come decides what is left out; the end comes once in every case.
TEST_F(IntroTest, WhatATapSkipsDependsOnWhenItComes) {
    struct Case {
        const char* name;
        std::vector<double> taps;
        double opening_from;  // when the opening starts
        // The expected moment of `done`, in seconds from the opening and met within 0.05 s either
        // way.
        double done_by;
        bool landed;
    };
    const double fade_done = 0.5 + Intro::SPLASH_FADE;  // a tap at 0.5 s
    // Each tap removes the rest of its stage. With taps at 0.5 and at fade_done + 0.5, the opening
    // starts at fade_done and plays half a second, then FADE_OUT follows in place of the rest of
    // RUN. A tap in the middle of the splash's fade does not hurry the fade and only saves
    // SPLASH_AFTER.
    const Case cases[] = {
        {"no tap", {}, SPLASH_TOTAL, FULL_LENGTH, true},
        {"one tap in the splash", {0.5}, fade_done, fade_done + Intro::RUN + Intro::FADE_OUT, true},
        {"a second tap before the drop",
         {0.5, fade_done + 0.5},
         fade_done,
         fade_done + 0.5 + Intro::FADE_OUT,
         false},
        {"a second tap after the landing",
         {0.5, fade_done + 1.6},
         fade_done,
         fade_done + 1.6 + Intro::FADE_OUT,
         true},
        {"a tap while the splash fades",
         {Intro::SPLASH_HOLD + 0.1},
         Intro::SPLASH_HOLD + Intro::SPLASH_FADE,
         Intro::SPLASH_HOLD + Intro::SPLASH_FADE + Intro::RUN + Intro::FADE_OUT,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.root().clear_children();
        sound.played.clear();
        // The time of the end goes back to -1 so that a case in which `done` never fires cannot
        // pass on the time left by the case before.
        now_ = 0.0, done_ = 0, done_at_ = -1.0;
        Intro& intro = open();
        bool opening_seen_early = false;
        for (const double at : c.taps) {
            // The taps must be listed in rising order, because the clock cannot go back.
            run_to(at);
            click({640, 360});
        }
        run_to(c.opening_from - 0.05);
        // The check for a living intro comes first, since stage() may not be called on one that
        // has left the tree.
        opening_seen_early = intro_alive() && intro.stage() == Intro::Stage::Opening;
        EXPECT_FALSE(opening_seen_early);
        // Runs a full second past the expected end, so an end that came twice would be counted.
        run_to(c.done_by + 1.0);
        EXPECT_EQ(done_, 1);
        EXPECT_NEAR(done_at_, c.done_by, 0.05);
        EXPECT_EQ(lands(), c.landed ? 1 : 0);
    }
}

// Without either studio picture the splash spells the studio's name, fading in.
TEST_F(IntroTest, WithoutTheStudioPicturesTheSplashShowsTheName) {
    // Each case spoils one path and keeps the other picture real: one missing picture is enough to
    // bring the name instead of both.
    const Intro::StudioArt cases[] = {
        {"assets/brand/no_mark.png", std::string(Intro::STUDIO_WORDMARK)},
        {std::string(Intro::STUDIO_MARK), "assets/brand/no_wordmark.png"},
    };
    for (const Intro::StudioArt& art : cases) {
        SCOPED_TRACE(art.mark + " " + art.wordmark);
        tree.root().clear_children();
        now_ = 0.0, done_ = 0;
        open(art);
        EXPECT_EQ(part(Intro::EMBLEM), nullptr);
        auto* name = tree.root().find_as<Label>(Intro::STUDIO_TEXT);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "CORVANTA GAMES");
        EXPECT_EQ(name->style().size, Intro::NAME_SIZE);
        EXPECT_NEAR(name->rect().center().y, CANVAS.y * 0.5, 1e-9);
        EXPECT_NEAR(name->size().y, Intro::NAME_BAND, 1e-9);
        run_to(Intro::NAME_FADE * 0.5);
        EXPECT_GT(name->opacity(), 0.2);
        EXPECT_LT(name->opacity(), 0.8);
        run_to(Intro::NAME_FADE + 0.05);
        EXPECT_DOUBLE_EQ(name->opacity(), 1.0);
        // The name takes the place of the pictures without changing the timing, so the whole intro
        // lasts as long as usual.
        run_to(FULL_LENGTH + 0.1);
        EXPECT_EQ(intro_alive(), false);
        EXPECT_EQ(done_, 1);
    }
}

// Once a stage has drawn its first frames, its frames allocate nothing: the splash holding,
// the car rolling in with its dust, the logo landing and the fade.
TEST_F(IntroTest, ASteadyFrameAllocatesNothing) {
    Renderer renderer;
    RenderTarget target(static_cast<int>(CANVAS.x), static_cast<int>(CANVAS.y));
    // The same step as run_to() with drawing added, so the count covers animation, layout and
    // rendering together. It moves now_ itself because run_to() is not used here.
    const auto frame = [&] {
        tweens.update({FRAME, FRAME});
        tree.update(CANVAS);
        now_ += FRAME;
        renderer.begin_frame(target, Color::black());
        renderer.set_space(Space::Screen);
        tree.draw(renderer, 20);
        renderer.end_frame();
    };
    open();
    const double moments[] = {1.8, SPLASH_TOTAL + 0.6, SPLASH_TOTAL + Intro::DROP_AT + 0.6,
                              SPLASH_TOTAL + Intro::RUN + 0.2};
    for (const double at : moments) {
        SCOPED_TRACE(at);
        while (now_ < at - 0.1) frame();
        // Two warm-up frames come before the one measured, so buffers that grow on first use have
        // grown. For the moment 1.8 the loop stops near 1.7, the warm-up reaches about 1.733 and
        // the measured frame ends near 1.75.
        frame();
        frame();
        // Created right before the measured frame, so that the trace and the warm-up frames stay
        // out of the count.
        const AllocationCounter counter;
        frame();
        EXPECT_EQ(counter.count(), 0);
    }
}

// Frames of the intro at its main moments, drawn over a menu-blue canvas.
TEST_F(IntroTest, FramesOfTheIntro) {
    const Color menu{0.33f, 0.6f, 0.85f, 1.0f};
    Renderer renderer;
    RenderTarget target(static_cast<int>(CANVAS.x), static_cast<int>(CANVAS.y));
    const char* keep = std::getenv("TARVENZA_INTRO_FRAMES");
    // Draws the tree as it stands and does not advance the clock, so each picture needs a run_to()
    // before it.
    const auto frame = [&](const std::string& png) {
        renderer.begin_frame(target, menu);
        renderer.set_space(Space::Screen);
        tree.draw(renderer, 20);
        renderer.end_frame();
        Image image = renderer.capture();
        const std::filesystem::path dir = keep ? keep : ::testing::TempDir();
        image.save_png((dir / png).string());
        return image;
    };
    // Allows 0.03 per channel, about 7 steps of 255, and leaves alpha out.
    const auto near = [](Color a, Color b) {
        return std::abs(a.r - b.r) < 0.03f && std::abs(a.g - b.g) < 0.03f &&
               std::abs(a.b - b.b) < 0.03f;
    };
    const auto brightness = [](Color c) { return c.r + c.g + c.b; };

    open();
    run_to(0.35);
    Image image = frame("intro_1_wipe.png");
    // A corner pixel, away from the centred emblem and lettering, shows the splash's plain colour.
    EXPECT_TRUE(near(image.pixel(4, 4), Intro::SPLASH_COLOR));
    run_to(1.1);
    frame("intro_2_lettering.png");
    run_to(2.0);
    image = frame("intro_3_splash.png");
    EXPECT_TRUE(near(image.pixel(4, 4), Intro::SPLASH_COLOR));
    run_to(SPLASH_TOTAL + 0.05);
    const double dark = brightness(frame("intro_4_dark.png").pixel(640, 40));
    run_to(SPLASH_TOTAL + 1.0);
    image = frame("intro_5_drop.png");
    // Compares the same pixel as the dark frame. The brightness is a sum of three channels, so 0.3
    // means 0.1 per channel on average.
    EXPECT_GT(brightness(image.pixel(640, 40)), dark + 0.3) << "the background brightened";
    run_to(SPLASH_TOTAL + 1.45);
    frame("intro_6_landing.png");
    run_to(SPLASH_TOTAL + 2.6);
    frame("intro_7_settled.png");
    run_to(SPLASH_TOTAL + Intro::RUN + Intro::FADE_OUT * 0.5);
    frame("intro_8_fading.png");
    run_to(FULL_LENGTH + 0.1);
    image = frame("intro_9_gone.png");
    EXPECT_TRUE(near(image.pixel(640, 360), menu)) << "the menu again";

    tree.root().clear_children();
    now_ = 0.0;
    // With both pictures missing the splash falls back to the studio's name, and one second in
    // gives a frame of it.
    open({{"assets/brand/none.png", "assets/brand/none.png"}});
    run_to(1.0);
    frame("intro_0_name.png");
}

}  // namespace
}  // namespace tarvenza::test
