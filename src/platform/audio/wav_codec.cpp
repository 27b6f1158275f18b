/*
 * Reads 8- or 16-bit PCM from a RIFF/WAVE file into signed 16-bit samples. decode walks the
 * chunks, has read_format check the format and remembers the first data chunk; samples are
 * converted only after the walk, so the two may come in either order. Other chunks are skipped.
 * Sizes are cut to the bytes present, so a file that ends early still yields the whole frames it
 * has.
 */
#include "platform/audio/wav_codec.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tarvenza {

namespace {

constexpr std::uint16_t FORMAT_PCM = 1;
constexpr std::uint16_t FORMAT_EXTENSIBLE = 0xFFFE;

// Little-endian reads from a byte span, with bounds already checked by the caller.
std::uint16_t u16(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(b[at]) |
                                      std::to_integer<unsigned>(b[at + 1]) << 8);
}
std::uint32_t u32(std::span<const std::byte> b, std::size_t at) {
    return static_cast<std::uint32_t>(u16(b, at)) | static_cast<std::uint32_t>(u16(b, at + 2))
                                                        << 16;
}
bool tag_is(std::span<const std::byte> b, std::size_t at, std::string_view tag) {
    if (at + tag.size() > b.size()) return false;
    for (std::size_t i = 0; i < tag.size(); ++i)
        if (std::to_integer<char>(b[at + i]) != tag[i]) return false;
    return true;
}

struct Format {
    int channels = 0;
    int sample_rate = 0;
    int bits = 0;
};

std::optional<Format> read_format(std::span<const std::byte> chunk) {
    // Covers the fields read below, the last of which ends at byte 16.
    if (chunk.size() < 16) return std::nullopt;
    std::uint16_t tag = u16(chunk, 0);
    // Extensible headers carry the real format in the first two bytes of their sub-format GUID.
    if (tag == FORMAT_EXTENSIBLE && chunk.size() >= 26) tag = u16(chunk, 24);
    if (tag != FORMAT_PCM) return std::nullopt;
    // The cap keeps a huge rate positive when it becomes an int; Sound then rejects it as above
    // MAX_RATE.
    const Format f{u16(chunk, 2),
                   static_cast<int>(std::min<std::uint32_t>(u32(chunk, 4), 1u << 30)),
                   u16(chunk, 14)};
    if (f.channels < 1 || f.channels > 2 || (f.bits != 8 && f.bits != 16)) return std::nullopt;
    return f;
}

std::vector<std::int16_t> read_samples(std::span<const std::byte> data, const Format& f) {
    const std::size_t bytes_per_sample = static_cast<std::size_t>(f.bits / 8);
    const std::size_t frame_bytes = bytes_per_sample * static_cast<std::size_t>(f.channels);
    // Whole frames only: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames and so 4
    // samples. read_format has ruled out a frame of zero bytes.
    const std::size_t count = data.size() / frame_bytes * static_cast<std::size_t>(f.channels);
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i) {
        // The factor 256 widens 8-bit samples to the 16-bit range: 0 becomes -32768 and 255
        // becomes 32512.
        samples[i] = f.bits == 16
                         ? static_cast<std::int16_t>(u16(data, i * 2))
                         // 8-bit wave samples are unsigned around 128
                         : static_cast<std::int16_t>((std::to_integer<int>(data[i]) - 128) * 256);
    }
    return samples;
}

}  // namespace

bool WavCodec::recognises(std::span<const std::byte> bytes) {
    return bytes.size() >= 12 && tag_is(bytes, 0, "RIFF") && tag_is(bytes, 8, "WAVE");
}

std::optional<Pcm> WavCodec::decode(std::span<const std::byte> bytes) {
    if (!recognises(bytes)) return std::nullopt;
    std::optional<Format> format;
    std::span<const std::byte> data;
    bool have_data = false;
    std::size_t at = 12;
    // A chunk header takes 8 bytes, a tag and a size; a shorter tail is ignored.
    while (at + 8 <= bytes.size()) {
        const std::size_t size = std::min<std::size_t>(u32(bytes, at + 4), bytes.size() - (at + 8));
        const auto body = bytes.subspan(at + 8, size);
        if (tag_is(bytes, at, "fmt ")) {
            format = read_format(body);
            if (!format) return std::nullopt;
        } else if (tag_is(bytes, at, "data") && !have_data) {
            data = body;
            have_data = true;
        }
        // A chunk of 5 bytes moves on by 14: header, body and one pad byte. This may step one past
        // the end, where the loop stops.
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    if (!format || !have_data) return std::nullopt;
    Pcm pcm{read_samples(data, *format), format->channels, format->sample_rate};
    if (pcm.samples.empty()) return std::nullopt;
    return pcm;
}

}  // namespace tarvenza
