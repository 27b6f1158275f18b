#include "platform/base/fixed_step.h"

#include <algorithm>
#include <cmath>

namespace tarvenza {

namespace {
// Frame times like 1/144 s do not sum exactly to whole steps in binary; a step that is
// short by rounding error alone still counts, so one simulated second is always 120 steps.
constexpr double ROUNDING_SLACK = 1e-6;  // in steps: under 10 ns
}  // namespace

FixedStep::FixedStep(int max_steps_per_frame) : max_steps_(std::max(1, max_steps_per_frame)) {}

int FixedStep::advance(double real_seconds) {
    if (std::isfinite(real_seconds) && real_seconds > 0.0) accumulator_ += real_seconds;
    const double due = std::floor(accumulator_ * RATE + ROUNDING_SLACK);
    if (due > max_steps_) {
        // Too far behind: run the cap and drop the debt, keeping only the phase of the
        // current step so drawing stays smooth.
        accumulator_ = std::fmod(accumulator_, STEP);
        return max_steps_;
    }
    const int steps = static_cast<int>(due);
    accumulator_ = std::max(0.0, accumulator_ - steps * STEP);
    return steps;
}

double FixedStep::alpha() const { return std::clamp(accumulator_ * RATE, 0.0, 1.0); }

}  // namespace tarvenza
