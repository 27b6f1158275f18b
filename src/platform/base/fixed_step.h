#pragma once
// The physics clock: turns variable frame times into whole 120 Hz steps.
//
// Feed advance() the frame's time in game seconds (real seconds times the time scale of
// GameClock, so slow motion slows the physics too); it returns how many steps to run now.
// After a stall (a dragged window, a breakpoint, a slow load) the catch-up is capped at
// max_steps_per_frame and the excess is dropped, so a slow machine never spirals.
namespace tarvenza {

class FixedStep {
public:
    static constexpr int RATE = 120;
    static constexpr double STEP = 1.0 / RATE;

    explicit FixedStep(int max_steps_per_frame = 8);

    // Adds the frame's time (negative or non-finite times are ignored) and returns the
    // number of steps to run this frame, 0..max_steps_per_frame.
    int advance(double real_seconds);

    // How far the clock is between the last step and the next, 0..1, for drawing
    // an interpolated pose between the last two physics states.
    double alpha() const;

    // Forgets any partial step, e.g. when a scene starts.
    void reset() { accumulator_ = 0.0; }

    int max_steps_per_frame() const { return max_steps_; }

private:
    int max_steps_;
    double accumulator_ = 0.0;  // game seconds not yet stepped
};

}  // namespace tarvenza
