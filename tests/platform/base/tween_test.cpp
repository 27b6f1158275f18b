/*
 * Covers the easing curves, then a single Tween advanced by hand, then the Tweens list that runs
 * many of them. A tween is a chain of steps: to(), wait() and call() begin a new step, and also()
 * adds a track to the current one. Tweens write through raw pointers into a Widget, so they are
 * tied to its Lifetime and must stop once it ends. Tweens::update() takes real time first and game
 * time second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/ease.h"
#include "platform/base/tweens.h"

namespace tarvenza {
namespace {

// Stands in for a control: the properties a tween moves and the lifetime it is bound to.
struct Widget {
    double opacity = 0.0;
    double scale = 0.6;
    Vec2 position;
    Color tint = Color::white();
    // Members are destroyed in reverse order, so the lifetime ends before the values a tween
    // points at.
    Lifetime lifetime;
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Listed by hand: a new curve is covered only once it is added here.
    const EaseCurve curves[] = {EaseCurve::Linear, EaseCurve::Sine, EaseCurve::Quad,
                                EaseCurve::Cubic,  EaseCurve::Back, EaseCurve::Elastic,
                                EaseCurve::Bounce};
    const EaseDirection directions[] = {EaseDirection::In, EaseDirection::Out,
                                        EaseDirection::InOut};
    for (auto curve : curves) {
        for (auto direction : directions) {
            const Ease ease{curve, direction};
            // A curve that missed either end would make a value jump as its tween starts or
            // finishes.
            EXPECT_NEAR(ease.apply(0.0), 0.0, 1e-9)
                << static_cast<int>(curve) << "/" << static_cast<int>(direction);
            EXPECT_NEAR(ease.apply(1.0), 1.0, 1e-9)
                << static_cast<int>(curve) << "/" << static_cast<int>(direction);
        }
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    EXPECT_DOUBLE_EQ((Ease{EaseCurve::Quad, EaseDirection::In}).apply(0.5), 0.25);
    // Out is In mirrored: 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_DOUBLE_EQ((Ease{EaseCurve::Quad, EaseDirection::Out}).apply(0.5), 0.75);
    EXPECT_DOUBLE_EQ((Ease{EaseCurve::Cubic}).apply(0.5), 0.5);  // in-out by default, symmetric
    // The default curve is linear.
    EXPECT_DOUBLE_EQ(Ease{}.apply(0.3), 0.3);
    EXPECT_LT((Ease{EaseCurve::Back, EaseDirection::In}).apply(0.2), 0.0);   // pulls back first
    EXPECT_GT((Ease{EaseCurve::Back, EaseDirection::Out}).apply(0.7), 1.0);  // overshoots
    EXPECT_GT((Ease{EaseCurve::Elastic, EaseDirection::Out}).apply(0.15),
              1.0);  // rings about the end
    const Ease bounce{EaseCurve::Bounce, EaseDirection::Out};
    for (double t = 0; t <= 1.0; t += 0.01) {
        EXPECT_GE(bounce.apply(t), -1e-9);
        EXPECT_LE(bounce.apply(t), 1.0 + 1e-9);  // bounces against the end, never past it
    }
    EXPECT_DOUBLE_EQ(Ease{}.apply(2.0), 1.0);  // progress is clamped
}

TEST(Tween, RunsStepsInSequenceAndTracksTogether) {
    Widget w;
    Tween tween(w.lifetime.ref());
    // The first step holds two tracks and lasts as long as the longer one, 0.4 s; the move starts
    // only after that.
    tween.to(&w.opacity, 1.0, 0.2).also(&w.scale, 1.0, 0.4).to(&w.position, Vec2{100, 0}, 0.1);
    tween.advance(0.1);
    EXPECT_NEAR(w.opacity, 0.5, 1e-9);
    // A quarter of the way from 0.6 to 1.0.
    EXPECT_NEAR(w.scale, 0.7, 1e-9);
    tween.advance(0.2);  // opacity done at 0.2, scale still going: the step lasts 0.4
    EXPECT_DOUBLE_EQ(w.opacity, 1.0);
    EXPECT_NEAR(w.scale, 0.9, 1e-9);
    EXPECT_EQ(w.position, Vec2{});
    EXPECT_FALSE(tween.advance(0.15));  // 0.1 left of the scale, then half of the move
    EXPECT_DOUBLE_EQ(w.scale, 1.0);
    // The 0.15 s splits into 0.1 to finish the scale and 0.05 of the 0.1 s move, so time left over
    // from a step flows into the next.
    EXPECT_NEAR(w.position.x, 50.0, 1e-9);
    // True means the tween has finished; surplus time does not push the values past their targets.
    EXPECT_TRUE(tween.advance(1.0));
    EXPECT_EQ(w.position, (Vec2{100, 0}));
}

TEST(Tween, ReadsEachStartValueWhenItsStepBegins) {
    Widget w;
    w.scale = 0.0;
    Tween tween(w.lifetime.ref());
    tween.to(&w.scale, 1.5, 0.2).to(&w.scale, 1.0, 0.2);  // a star pop: overshoot, then settle
    // 0.2 s completes the first step and 0.1 s is half of the second. Had the second start been
    // read when the tween was built, the scale would be 0.5 here.
    tween.advance(0.3);
    EXPECT_NEAR(w.scale, 1.25, 1e-9);  // halfway from 1.5 down to 1
}

TEST(Tween, WaitsAndCallbacksFireInOrder) {
    Widget w;
    std::vector<std::string> log;
    Tween tween(w.lifetime.ref());
    tween.call([&] { log.push_back("start"); })
        .wait(0.5)
        .call([&] { log.push_back("waited"); })
        .to(&w.opacity, 1.0, 0.25)
        .call([&] { log.push_back("faded " + std::to_string(w.opacity)); });
    // Even an advance of zero runs the callbacks that need no time, up to the first wait.
    tween.advance(0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    tween.advance(0.49);
    EXPECT_EQ(log.size(), 1u);
    // 0.51 s in all: the wait ends and the fade is already 0.01 s along, so the 0.25 s below is
    // enough to finish it.
    tween.advance(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "waited"}));
    EXPECT_TRUE(tween.advance(0.25));
    EXPECT_EQ(log, (std::vector<std::string>{"start", "waited", "faded 1.000000"}));
}

TEST(Tween, StopsForGoodWhenItsOwnerIsDestroyed) {
    auto w = std::make_unique<Widget>();
    // Dangles after the reset below, so the value can be checked only before it.
    double* opacity = &w->opacity;
    int calls = 0;
    Tweens tweens;
    const TweenId id =
        tweens.play(Tween(w->lifetime.ref()).to(opacity, 1.0, 1.0).call([&] { ++calls; }));
    tweens.update({0.5, 0.5});
    EXPECT_NEAR(*opacity, 0.5, 1e-9);
    w.reset();  // the tween must not write through `opacity` any more
    tweens.update({1.0, 1.0});
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(tweens.running(id));
    EXPECT_EQ(tweens.size(), 0u);
}

TEST(Tween, CallbackThatFreesTheOwnerEndsTheTween) {
    auto coin = std::make_unique<Widget>();
    double* opacity = &coin->opacity;
    Tween tween(coin->lifetime.ref());
    // The callback and the zero-length track share a step. The track would write through a freed
    // pointer unless the lifetime is checked again after the callback.
    tween.call([&] { coin.reset(); }).also(opacity, 1.0, 0.0);
    EXPECT_TRUE(tween.advance(0.1));
    EXPECT_EQ(coin, nullptr);
}

TEST(Tween, LoopsForEverOrACountedNumberOfTimes) {
    Widget w;
    w.scale = 1.0;
    Tween pulse(w.lifetime.ref());
    // Zero loops means for ever.
    pulse.to(&w.scale, 1.04, 0.6).to(&w.scale, 1.0, 0.6).loops(0);
    // A cycle lasts 1.2 s, so 60.3 s is 50 cycles plus 0.3 s, halfway from 1.0 to 1.04.
    EXPECT_FALSE(pulse.advance(60.3));
    EXPECT_NEAR(w.scale, 1.02, 1e-6);
    int calls = 0;
    Tween twice(w.lifetime.ref());
    twice.wait(0.1).call([&] { ++calls; }).loops(2);
    // Two rounds need only 0.2 s; the rest of the 5 s starts no third one.
    EXPECT_TRUE(twice.advance(5.0));
    EXPECT_EQ(calls, 2);
    Tween instant(w.lifetime.ref());
    instant.call([&] { ++calls; }).loops(0);
    EXPECT_TRUE(instant.advance(0.1));  // nothing to wait for: it cannot spin for ever
}

TEST(Tween, AnimatesThroughSettersAndColours) {
    Widget w;
    Color seen;
    Tween tween(w.lifetime.ref());
    // The target type is spelled out because it cannot be deduced from lambdas. The getter
    // supplies the start colour, and the setter writes elsewhere, so the tint stays white.
    tween.to<Color>([&] { return w.tint; }, [&](const Color& c) { seen = c; }, Color{0, 0, 0, 0},
                    1.0);
    tween.advance(0.25);
    EXPECT_FLOAT_EQ(seen.r, 0.75f);
    EXPECT_FLOAT_EQ(seen.a, 0.75f);
}

TEST(Tweens, FollowTheirClockAndPauseGroup) {
    Widget w;
    auto race = std::make_shared<PauseGroup>();
    Tweens tweens;
    double game = 0, real = 0, paused = 0;
    tweens.play(Tween(w.lifetime.ref()).to(&game, 1.0, 1.0));
    // Pausing a group holds only game-time tweens, so this one keeps moving.
    tweens.play(Tween(w.lifetime.ref()).to(&real, 1.0, 1.0), {TimeMode::Real, race});
    tweens.play(Tween(w.lifetime.ref()).to(&paused, 1.0, 1.0), {TimeMode::Game, race});
    race->set_paused(true);
    tweens.update({0.5, 0.2});  // half a second of real time in slow motion at 0.4
    EXPECT_NEAR(game, 0.2, 1e-9);
    EXPECT_NEAR(real, 0.5, 1e-9);
    EXPECT_EQ(paused, 0.0);
}

TEST(Tweens, KillStopsATweenWhereItIs) {
    Widget w;
    Tweens tweens;
    const TweenId id = tweens.play(Tween(w.lifetime.ref()).to(&w.opacity, 1.0, 1.0));
    tweens.update({0.5, 0.5});
    EXPECT_TRUE(tweens.kill(id));
    tweens.update({0.5, 0.5});
    // Killing neither rewinds the value nor jumps it to the end.
    EXPECT_NEAR(w.opacity, 0.5, 1e-9);
    EXPECT_FALSE(tweens.kill(id));
}

TEST(Tweens, CallbacksMayStartAndKillTweens) {
    Widget w;
    Tweens tweens;
    TweenId other = NO_TWEEN;
    // Sized up front, since the tweens keep pointers to its elements and a reallocation would
    // leave them dangling.
    std::vector<double> started(50, 0.0);  // enough new tweens to make the list grow
    tweens.play(Tween(w.lifetime.ref()).call([&] {
        tweens.kill(other);
        for (double& value : started) tweens.play(Tween(w.lifetime.ref()).to(&value, 1.0, 1.0));
    }));
    // Added after the killer, so it is killed in the same update before it has moved.
    other = tweens.play(Tween(w.lifetime.ref()).to(&w.opacity, 1.0, 1.0));
    tweens.update({0.5, 0.5});
    EXPECT_EQ(w.opacity, 0.0);
    EXPECT_EQ(started.back(), 0.0);  // starts moving at the next update
    tweens.update({0.5, 0.5});
    for (double value : started) EXPECT_NEAR(value, 0.5, 1e-9);
}

}  // namespace
}  // namespace tarvenza
