/*
 * Builds shared sounds from encoded bytes or raw samples; both ways end in from_samples, so
 * decoded files meet the same limits on channels and rate.
 */
#include "platform/audio/sound.h"

#include <optional>

#include "platform/audio/ogg_codec.h"
#include "platform/audio/wav_codec.h"

namespace tarvenza {

std::shared_ptr<Sound> Sound::decode(std::span<const std::byte> bytes) {
    std::optional<Pcm> pcm;
    if (WavCodec::recognises(bytes)) {
        pcm = WavCodec::decode(bytes);
    } else if (OggCodec::recognises(bytes)) {
        pcm = OggCodec::decode(bytes);
    }
    if (!pcm) return nullptr;
    return from_samples(std::move(pcm->samples), pcm->channels, pcm->sample_rate);
}

std::shared_ptr<Sound> Sound::from_samples(std::vector<std::int16_t> samples, int channels,
                                           int sample_rate) {
    if (channels < 1 || channels > 2 || sample_rate < MIN_RATE || sample_rate > MAX_RATE)
        return nullptr;
    // Drops an incomplete last frame: 7 stereo samples become 6. The channel check above rules out
    // dividing by zero.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    if (samples.empty()) return nullptr;
    return std::shared_ptr<Sound>(new Sound(std::move(samples), channels, sample_rate));
}

}  // namespace tarvenza
