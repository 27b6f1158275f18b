#pragma once
// Easing curves for property animation. Out decelerates into the end value, In accelerates
// from the start, InOut does both; Back overshoots the end and settles, Elastic rings about
// the end, Bounce bounces against it.
namespace tarvenza {

enum class EaseCurve { Linear, Sine, Quad, Cubic, Back, Elastic, Bounce };
enum class EaseDirection { In, Out, InOut };

struct Ease {
    EaseCurve curve = EaseCurve::Linear;
    // A curve named without a direction eases both ways.
    EaseDirection direction = EaseDirection::InOut;

    // Progress 0..1 (clamped) to eased progress: 0 at 0 and 1 at 1, possibly beyond 0..1
    // in between for Back and Elastic.
    double apply(double t) const;
};

}  // namespace tarvenza
