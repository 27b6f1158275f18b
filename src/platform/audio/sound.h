#pragma once
// A decoded sound: interleaved 16-bit samples, mono or stereo, ready to play any number of
// times at once. Sounds are shared: every voice playing one keeps it alive.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace tarvenza {

class Sound {
public:
    // A PCM wave (RIFF/WAVE, 8- or 16-bit) or an Ogg Vorbis stream, told apart by content;
    // null when the bytes are neither, or are broken.
    static std::shared_ptr<Sound> decode(std::span<const std::byte> bytes);
    // Samples made in code (interleaved by channel); null for anything but 1 or 2 channels,
    // a rate out of range or no whole frame.
    static std::shared_ptr<Sound> from_samples(std::vector<std::int16_t> samples, int channels,
                                               int sample_rate);

    int channels() const { return channels_; }
    int sample_rate() const { return sample_rate_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double duration() const { return static_cast<double>(frames()) / sample_rate_; }
    std::span<const std::int16_t> samples() const { return samples_; }

    static constexpr int MIN_RATE = 1000;
    static constexpr int MAX_RATE = 384000;

private:
    Sound(std::vector<std::int16_t> samples, int channels, int sample_rate)
        : samples_(std::move(samples)), channels_(channels), sample_rate_(sample_rate) {}

    std::vector<std::int16_t> samples_;
    int channels_;
    int sample_rate_;
};

}  // namespace tarvenza
