#pragma once
// A value over a particle's life, 0 at birth and 1 at death: a few stops, linearly interpolated
// between them and held flat before the first and after the last. Sizes and colours of
// particles follow one; sampling allocates nothing, so it runs inside a steady frame.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/base/color.h"

namespace tarvenza {

template <class T>
class LifeRamp {
public:
    struct Stop {
        double at = 0.0;  // fraction of the life, 0..1
        T value{};
    };

    // The same value throughout the life; implicit, so a plain value reads as a flat ramp.
    LifeRamp(T constant) : stops_{Stop{0.0, constant}} {}
    // Stops in any order; they are kept sorted by `at`. An empty list holds T{} throughout.
    LifeRamp(std::initializer_list<Stop> stops) : stops_(stops) {
        std::stable_sort(stops_.begin(), stops_.end(),
                         [](const Stop& a, const Stop& b) { return a.at < b.at; });
    }

    T at(double life) const {
        if (stops_.empty()) return T{};
        if (life <= stops_.front().at) return stops_.front().value;
        for (std::size_t i = 1; i < stops_.size(); ++i) {
            const Stop& to = stops_[i];
            if (life > to.at) continue;
            // Past the previous stop, so the two never share one `at` here.
            const Stop& from = stops_[i - 1];
            return mix(from.value, to.value, (life - from.at) / (to.at - from.at));
        }
        return stops_.back().value;
    }

private:
    static double mix(double a, double b, double t) { return a + (b - a) * t; }
    static Color mix(Color a, Color b, double t) { return a.lerp(b, static_cast<float>(t)); }

    std::vector<Stop> stops_;
};

using SizeCurve = LifeRamp<double>;
using ColorRamp = LifeRamp<Color>;

}  // namespace tarvenza
