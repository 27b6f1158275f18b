#pragma once
// A stored best run: the car's poses at 40 frames a second, what car drove it, and the
// pedals that drove it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json_util.h"
#include "race/ghost_frames.h"
#include "race/input_tape.h"

namespace tarvenza {

// One frame is taken every third physics step: 40 frames per second of running.
inline constexpr int GHOST_EVERY = 3;
// A recording of this many frames or fewer (a quarter of a second) is neither played nor saved.
inline constexpr size_t GHOST_MIN_FRAMES = 10;

struct GhostRecord {
    GhostFrames frames;
    std::string car;
    Json levels = Json::object();
    int paint = 0;
    bool finished = false;
    double dist = 0.0;
    InputTape inputs;

    bool playable() const { return frames.size() > GHOST_MIN_FRAMES; }

    // Whether a run that just ended should replace this stored ghost. A finished ghost only
    // gives way to a faster finish; an unfinished one to any finish or a longer run.
    bool beaten_by(bool run_finished, size_t run_frames, double run_dist) const;

    // The file's bytes: the record serialised and compressed; decode gives nothing for
    // anything that is not such a file.
    std::string encode() const;
    static std::optional<GhostRecord> decode(std::string_view bytes);
};

// "daily_" + date in daily mode, the map id otherwise. Only ids made of the safe id
// characters become keys: anything else gives "" and no ghost file is touched.
std::string ghost_key(std::string_view mode, std::string_view map_id, std::string_view today);

}  // namespace tarvenza
