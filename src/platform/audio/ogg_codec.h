#pragma once
// Ogg Vorbis decoding from memory (pack files arrive as bytes through the file system), mono
// or stereo. Chained streams must keep one channel count and rate.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/audio/pcm.h"

namespace tarvenza {

class OggCodec {
public:
    // Refuses to decode more than this many samples: a few kilobytes of a hostile stream
    // must not expand into gigabytes. Ten minutes of 48 kHz stereo.
    static constexpr std::size_t MAX_SAMPLES = 48000u * 2u * 600u;

    static bool recognises(std::span<const std::byte> bytes);
    static std::optional<Pcm> decode(std::span<const std::byte> bytes);
};

}  // namespace tarvenza
