#pragma once
// What the decoders hand to Sound: interleaved signed 16-bit samples.
#include <cstdint>
#include <vector>

namespace tarvenza {

struct Pcm {
    std::vector<std::int16_t> samples;
    int channels = 0;
    int sample_rate = 0;
};

}  // namespace tarvenza
