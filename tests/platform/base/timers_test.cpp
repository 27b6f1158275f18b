/*
 * Runs Timers from GameClock ticks, the way a frame loop would, and checks when callbacks fire. A
 * tick carries both real and game time; a timer counts one of them and may also depend on a pause
 * group and an owner's lifetime. The later tests change the timer list from inside callbacks,
 * while update() is going through it.
 */
#include "platform/base/timers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/game_clock.h"

namespace tarvenza {
namespace {

// Runs `seconds` of real frames at 60 Hz through the clock and the timers.
void run_frames(GameClock& clock, Timers& timers, double seconds) {
    // Rounds to whole frames: 0.49 s is 29 frames and 0.02 s is one, which together reach exactly
    // 0.5 s.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) timers.update(clock.tick(1.0 / 60));
}

TEST(Timers, OneShotFiresOnceWhenDue) {
    GameClock clock;
    Timers timers;
    int calls = 0;
    const TimerId id = timers.after(0.5, [&] { ++calls; });
    run_frames(clock, timers, 0.49);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(timers.pending(id));
    run_frames(clock, timers, 0.02);
    EXPECT_EQ(calls, 1);
    run_frames(clock, timers, 1.0);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(timers.pending(id));
}

TEST(Timers, GameTimeFollowsTheTimeScaleAndRealTimeDoesNot) {
    GameClock clock;
    Timers timers;
    std::vector<std::string> fired;
    timers.after(0.9, [&] { fired.push_back("game"); });
    timers.after(0.5, [&] { fired.push_back("real"); }, {.time = {TimeMode::Real}});
    clock.set_time_scale(0.4);
    run_frames(clock, timers, 1.0);  // 0.4 s of game time
    EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
    clock.set_time_scale(1.0);
    // 36 more frames at full speed add 0.6 s to the earlier 0.4 s, which passes the 0.9 s mark.
    run_frames(clock, timers, 0.6);  // 1.0 s of game time in all
    EXPECT_EQ(fired, (std::vector<std::string>{"real", "game"}));
}

TEST(Timers, PausedGroupHoldsItsGameTimersButNotRealOnesOrOthers) {
    GameClock clock;
    Timers timers;
    auto race = std::make_shared<PauseGroup>();
    // A child of race: pausing the parent holds this group's game timers too.
    auto race_hud = std::make_shared<PauseGroup>(race);
    std::vector<std::string> fired;
    timers.after(0.3, [&] { fired.push_back("race"); }, {.time = {TimeMode::Game, race}});
    timers.after(0.3, [&] { fired.push_back("hud"); }, {.time = {TimeMode::Game, race_hud}});
    timers.after(0.3, [&] { fired.push_back("overlay"); });
    timers.after(0.3, [&] { fired.push_back("ads"); }, {.time = {TimeMode::Real, race}});
    race->set_paused(true);
    run_frames(clock, timers, 2.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"overlay", "ads"}));
    race->set_paused(false);
    run_frames(clock, timers, 0.35);
    EXPECT_EQ(fired, (std::vector<std::string>{"overlay", "ads", "race", "hud"}));
}

TEST(Timers, RepeatingTimerKeepsItsRhythmAndNeverBursts) {
    GameClock clock;
    Timers timers;
    int calls = 0;
    const TimerId id = timers.every(0.25, [&] { ++calls; });
    run_frames(clock, timers, 1.0);
    // Due at 0.25, 0.5, 0.75 and 1.0 s.
    EXPECT_EQ(calls, 4);
    // Ten seconds span 40 periods, yet the timer is called once.
    timers.update(clock.tick(10.0));  // a stall
    EXPECT_EQ(calls, 5);
    EXPECT_TRUE(timers.cancel(id));
    run_frames(clock, timers, 1.0);
    EXPECT_EQ(calls, 5);
    // The timer is already gone, so a second cancel reports false.
    EXPECT_FALSE(timers.cancel(id));
}

TEST(Timers, TimerOfAFreedOwnerIsDroppedUncalled) {
    GameClock clock;
    Timers timers;
    int calls = 0;
    auto screen = std::make_unique<Lifetime>();
    timers.after(0.1, [&] { ++calls; }, {.owner = screen->ref()});
    // The timer holds only a reference to the lifetime, so it can outlive the owner and find it
    // ended.
    screen.reset();
    run_frames(clock, timers, 1.0);
    EXPECT_EQ(calls, 0);
    // The dead timer is removed from the list, not merely skipped.
    EXPECT_EQ(timers.size(), 0u);
}

TEST(Timers, CallbacksMayStartAndCancelTimers) {
    GameClock clock;
    Timers timers;
    std::vector<std::string> fired;
    // Captured by reference, since the victim's id exists only after the first timer has been set
    // up.
    TimerId victim = NO_TIMER;
    timers.after(0.1, [&] {
        fired.push_back("first");
        timers.cancel(victim);
        // Started during an update: counts time from the next one, so never fires in this one.
        timers.after(0.0, [&] { fired.push_back("chained"); });
        for (int i = 0; i < 100; ++i) timers.after(5.0, [] {});  // forces the list to grow
    });
    victim = timers.after(0.1, [&] { fired.push_back("victim"); });
    // Both 0.1 s timers are due in this one update; the first cancels the second before its turn.
    timers.update(clock.tick(0.2));
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    // No time passes, yet a zero delay is already due.
    timers.update(clock.tick(0.0));
    EXPECT_EQ(fired, (std::vector<std::string>{"first", "chained"}));
}

TEST(Timers, RepeatingTimerMayCancelItself) {
    GameClock clock;
    Timers timers;
    int calls = 0;
    // The callback reads the id when it runs, after every() has returned and filled it in.
    TimerId id = NO_TIMER;
    id = timers.every(0.1, [&] {
        ++calls;
        timers.cancel(id);
    });
    run_frames(clock, timers, 1.0);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tarvenza
