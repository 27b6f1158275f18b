/*
 * Drives FixedStep with many frame patterns and counts the steps that advance() returns. Time left
 * over from one call carries into the next, so the tests look at totals over many frames and at
 * alpha(), the part of a step still waiting. The last test chains GameClock in front, as scaled
 * time feeds the steps.
 */
#include "platform/base/fixed_step.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/game_clock.h"

namespace tarvenza {
namespace {

struct FrameRateCase {
    const char* name;
    std::vector<double> frame_times;  // repeated until one simulated second has passed
};

// The pattern must hold at least one positive time: an empty one divides by zero, and all zeros
// would loop for ever.
int steps_in_one_second(const std::vector<double>& pattern) {
    FixedStep fixed;
    int steps = 0;
    double elapsed = 0.0;
    // Summing fractions such as 1/30 may end a hair below 1.0; the margin avoids an extra sliver
    // of a frame.
    for (std::size_t i = 0; elapsed < 1.0 - 1e-12; ++i) {
        double dt = pattern[i % pattern.size()];
        if (elapsed + dt > 1.0) dt = 1.0 - elapsed;  // end exactly on the second
        elapsed += dt;
        steps += fixed.advance(dt);
    }
    return steps;
}

TEST(FixedStep, RunsExactlyOneHundredTwentyStepsPerSecondAtAnyFrameRate) {
    const std::vector<FrameRateCase> cases = {
        {"30 Hz", {1.0 / 30}},
        {"60 Hz", {1.0 / 60}},
        {"144 Hz", {1.0 / 144}},
        {"240 Hz", {1.0 / 240}},
        {"irregular", {0.013, 0.004, 0.021, 0.0007, 0.0166, 0.033, 0.009}},
    };
    for (const auto& c : cases) EXPECT_EQ(steps_in_one_second(c.frame_times), 120) << c.name;
}

TEST(FixedStep, KeepsTheRateOverALongSession) {
    FixedStep fixed;
    long steps = 0;
    for (int frame = 0; frame < 144 * 600; ++frame)
        steps += fixed.advance(1.0 / 144);  // ten minutes
    // After 86400 additions, rounding may put the last step on either side of the end, so one step
    // of difference is allowed.
    EXPECT_NEAR(static_cast<double>(steps), 120.0 * 600, 1.0);
}

TEST(FixedStep, CapsCatchUpAfterAStallAndCarriesNoDebt) {
    FixedStep fixed(8);
    // Five seconds would be 600 steps, but the constructor's limit allows 8.
    EXPECT_EQ(fixed.advance(5.0), 8);
    EXPECT_LT(fixed.alpha(), 1.0);
    // The next ordinary frame runs an ordinary number of steps, not the dropped backlog.
    EXPECT_EQ(fixed.advance(1.0 / 60), 2);
}

TEST(FixedStep, IgnoresNegativeAndNonFiniteTimes) {
    FixedStep fixed;
    EXPECT_EQ(fixed.advance(-1.0), 0);
    EXPECT_EQ(fixed.advance(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(fixed.advance(std::numeric_limits<double>::infinity()), 0);
    // One step of time gives exactly one step, so the rejected values left nothing behind; a NaN
    // in the running sum would have stayed there.
    EXPECT_EQ(fixed.advance(FixedStep::STEP), 1);
}

TEST(FixedStep, AlphaIsTheFractionOfTheNextStep) {
    FixedStep fixed;
    EXPECT_EQ(fixed.advance(FixedStep::STEP * 0.25), 0);
    EXPECT_NEAR(fixed.alpha(), 0.25, 1e-9);
    // 0.25 + 1 steps of time: one is run and 0.25 remains.
    EXPECT_EQ(fixed.advance(FixedStep::STEP), 1);
    EXPECT_NEAR(fixed.alpha(), 0.25, 1e-9);
}

TEST(FixedStep, SlowMotionFromTheClockSlowsThePhysics) {
    GameClock clock;
    FixedStep fixed;
    clock.set_time_scale(0.4);
    int steps = 0;
    for (int i = 0; i < 60; ++i) steps += fixed.advance(clock.tick(1.0 / 60).game);
    // 60 frames of 1/60 s at scale 0.4 make 0.4 s of game time, and 0.4 * 120 = 48.
    EXPECT_EQ(steps, 48);
    EXPECT_NEAR(clock.real_elapsed(), 1.0, 1e-9);
    EXPECT_NEAR(clock.game_elapsed(), 0.4, 1e-9);
}

}  // namespace
}  // namespace tarvenza
