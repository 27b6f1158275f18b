#pragma once
// RIFF/WAVE reader for uncompressed PCM: 8- or 16-bit, mono or stereo, any chunk order,
// unknown chunks skipped. A data chunk that claims more than the file holds (streamed
// recorders write 0xFFFFFFFF) is read as far as whole frames go.
#include <cstddef>
#include <optional>
#include <span>

#include "platform/audio/pcm.h"

namespace tarvenza {

class WavCodec {
public:
    static bool recognises(std::span<const std::byte> bytes);
    static std::optional<Pcm> decode(std::span<const std::byte> bytes);
};

}  // namespace tarvenza
