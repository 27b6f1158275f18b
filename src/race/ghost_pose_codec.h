#pragma once
// The compact form of a recording's poses in a ghost file. Positions are kept to 1/16 px and
// angles to 1/4096 rad, wheels relative to the chassis; each of the nine channels is written
// as the change of its change from frame to frame, in whole quanta, so that a steady motion
// costs next to nothing and zstd finds long runs. Decoding sums whole numbers: a replayed
// pose is off by at most half a quantum, at any length of recording.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "race/ghost_frames.h"

namespace tarvenza {

class GhostPoseCodec {
public:
    static constexpr double POSITION_STEPS = 16.0;  // per px
    static constexpr double ANGLE_STEPS = 4096.0;   // per rad

    static std::string pack(const GhostFrames& frames);
    // Nothing unless the bytes hold exactly `count` frames.
    static std::optional<GhostFrames> unpack(std::string_view bytes, std::size_t count);
};

}  // namespace tarvenza
