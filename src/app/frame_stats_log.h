#pragma once
// What each frame cost, gathered for --frame-stats and reported at exit as one JSON line: the
// median and the worst of the steady frames (after the first ones, which load pictures and
// build glyph atlases) for draw calls, vertices, texture binds, heap allocations and the main
// thread's CPU time.
#include <string>
#include <vector>

#include "platform/gfx/draw_types.h"

namespace tarvenza {

struct FrameSample {
    FrameStats draw;
    long long allocations = 0;
    double cpu_ms = 0.0;  // the main thread's CPU time for the frame, presenting excluded
};

class FrameStatsLog {
public:
    static constexpr std::size_t WARM_UP = 30;  // frames left out when there are enough

    void add(const FrameSample& sample) { samples_.push_back(sample); }
    std::size_t size() const { return samples_.size(); }
    // {"frame_stats":{"frames":N,"draw_calls":{"median":..,"worst":..},...}} on one line.
    std::string json_line() const;

private:
    std::vector<FrameSample> samples_;
};

}  // namespace tarvenza
