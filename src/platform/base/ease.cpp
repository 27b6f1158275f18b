/*
 * Turns linear progress into eased progress without keeping any state. Ease::apply clamps its
 * input, then reaches ease_in with a direct, mirrored or rescaled argument, so each curve needs
 * only one formula.
 */
#include "platform/base/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvenza {

namespace {

constexpr double BACK_OVERSHOOT = 1.70158;
constexpr double ELASTIC_PERIOD = 2.0 * std::numbers::pi / 3.0;

// Four parabolas of equal steepness, each shifted and lifted so that neighbours meet at height 1:
// at t = 1/2.75 the first gives 7.5625 / 2.75² = 1 and the second 0.25 + 0.75 = 1.
double bounce_out(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// Every curve as its "in" form; Out and InOut are mirrored from it.
double ease_in(EaseCurve curve, double t) {
    switch (curve) {
        case EaseCurve::Linear:
            return t;
        case EaseCurve::Sine:
            return 1.0 - std::cos(t * std::numbers::pi / 2.0);
        case EaseCurve::Quad:
            return t * t;
        case EaseCurve::Cubic:
            return t * t * t;
        case EaseCurve::Back:
            return (BACK_OVERSHOOT + 1.0) * t * t * t - BACK_OVERSHOOT * t * t;
        case EaseCurve::Elastic:
            // Pins the start to exactly 0, where the formula would give about -0.0005.
            if (t <= 0.0 || t >= 1.0) return t;
            return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * ELASTIC_PERIOD);
        case EaseCurve::Bounce:
            return 1.0 - bounce_out(1.0 - t);
    }
    return t;
}

}  // namespace

double Ease::apply(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    switch (direction) {
        case EaseDirection::In:
            return ease_in(curve, t);
        case EaseDirection::Out:
            return 1.0 - ease_in(curve, 1.0 - t);
        case EaseDirection::InOut:
            // Each half plays the curve at double speed and half height: Quad at 0.75 gives 1 -
            // 0.5² / 2 = 0.875.
            return t < 0.5 ? ease_in(curve, 2.0 * t) / 2.0
                           : 1.0 - ease_in(curve, 2.0 - 2.0 * t) / 2.0;
    }
    return t;
}

}  // namespace tarvenza
