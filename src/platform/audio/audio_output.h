#pragma once
// Where Audio's voices sound: an OpenAL device, or nowhere (no device, headless runs). Audio
// does the mixing arithmetic (buses, levels); an output only plays sources at a final gain.
#include <cstdint>
#include <memory>

#include "platform/audio/sound.h"

namespace tarvenza {

using SourceId = std::uint32_t;
inline constexpr SourceId NO_SOURCE = 0;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    virtual bool silent() const = 0;
    // Starts the sound at once; NO_SOURCE when the output has no source left.
    virtual SourceId start(const std::shared_ptr<const Sound>& sound, double gain, double pitch,
                           bool loop) = 0;
    virtual void set_gain(SourceId source, double gain) = 0;
    virtual void set_pitch(SourceId source, double pitch) = 0;
    virtual bool playing(SourceId source) const = 0;
    // Stops and releases the source; the id is invalid afterwards.
    virtual void release(SourceId source) = 0;
    // Once per frame, after finished sources were released: drops what no voice needs any more.
    virtual void collect() {}
};

}  // namespace tarvenza
