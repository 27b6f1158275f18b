#pragma once
// The rolling base line of a generated track: five sine waves, drawn from the track's
// generator in a fixed order (wavelength, amplitude, phase for each), longest first.
#include <array>
#include <cmath>
#include <numbers>

#include "platform/base/prng.h"

namespace tarvenza {

class WaveSet {
public:
    static constexpr int COUNT = 5;

    // amplitude_scale multiplies every drawn amplitude (1 leaves them for later scaling).
    static WaveSet draw(Prng& rng, double amplitude_scale) {
        WaveSet set;
        for (int i = 0; i < COUNT; ++i) {
            Wave& w = set.waves_[static_cast<std::size_t>(i)];
            w.length = rng.randf_range(50.0, 190.0) / (1.0 + 0.15 * i);
            w.amplitude = rng.randf_range(0.6, 1.0) * amplitude_scale / (1.0 + 0.5 * i);
            w.phase = 2.0 * std::numbers::pi * rng.randf();
        }
        return set;
    }

    // Height in metres at x metres.
    double at(double x) const {
        double sum = 0.0;
        for (const Wave& w : waves_)
            sum += w.amplitude * std::sin(2.0 * std::numbers::pi * x / w.length + w.phase);
        return sum;
    }

private:
    struct Wave {
        double length = 1.0;
        double amplitude = 0.0;
        double phase = 0.0;
    };
    std::array<Wave, COUNT> waves_{};
};

}  // namespace tarvenza
