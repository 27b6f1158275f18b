/*
 * Decodes an Ogg Vorbis stream held in memory into interleaved 16-bit samples through vorbisfile.
 * The callbacks give the library file-like access to a Reader, a cursor over the caller's bytes,
 * and VorbisFile ties the library's state to a scope. decode opens the stream and appends block
 * after block until the end; an error other than a gap, or a change of format, discards what was
 * decoded so far. The Reader must outlive the VorbisFile that points to it.
 */
#include "platform/audio/ogg_codec.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tarvenza {

namespace {

struct Reader {
    std::span<const std::byte> bytes;
    std::size_t at = 0;
};

std::size_t read_cb(void* out, std::size_t size, std::size_t count, void* source) {
    auto& r = *static_cast<Reader*>(source);
    if (size == 0) return 0;
    // Counts whole items, as fread does: with 100 bytes left, asking for 4096 items of size 1
    // gives 100, and at the end 0. The cursor never passes the end, so the subtraction cannot
    // wrap.
    const std::size_t n = std::min(count, (r.bytes.size() - r.at) / size);
    std::memcpy(out, r.bytes.data() + r.at, n * size);
    r.at += n * size;
    return n;
}

int seek_cb(void* source, ogg_int64_t offset, int whence) {
    auto& r = *static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(r.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR)
        base = static_cast<ogg_int64_t>(r.at);
    else if (whence == SEEK_END)
        base = size;
    else if (whence != SEEK_SET)
        return -1;
    const ogg_int64_t target = base + offset;
    // The end itself is a valid position; a read there returns 0.
    if (target < 0 || target > size) return -1;
    r.at = static_cast<std::size_t>(target);
    return 0;
}

long tell_cb(void* source) { return static_cast<long>(static_cast<Reader*>(source)->at); }

// OggVorbis_File is a plain C struct that must be cleared exactly once after a successful open.
class VorbisFile {
public:
    explicit VorbisFile(Reader& reader) {
        // There is no close callback because the bytes belong to the caller.
        const ov_callbacks callbacks{read_cb, seek_cb, nullptr, tell_cb};
        open_ = ov_open_callbacks(&reader, &file_, nullptr, 0, callbacks) == 0;
    }
    ~VorbisFile() {
        if (open_) ov_clear(&file_);
    }
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    bool open() const { return open_; }
    OggVorbis_File* get() { return &file_; }

private:
    OggVorbis_File file_{};
    bool open_ = false;
};

}  // namespace

bool OggCodec::recognises(std::span<const std::byte> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

std::optional<Pcm> OggCodec::decode(std::span<const std::byte> bytes) {
    if (!recognises(bytes)) return std::nullopt;
    Reader reader{bytes};
    VorbisFile vf(reader);
    if (!vf.open()) return std::nullopt;
    const vorbis_info* info = ov_info(vf.get(), -1);
    if (!info || info->channels < 1 || info->channels > 2) return std::nullopt;
    Pcm pcm{{}, info->channels, static_cast<int>(info->rate)};

    char buffer[16384];
    int section = 0;
    while (true) {
        // Asks for signed 16-bit samples; the result is a count of bytes, not of samples.
        const long got =
            ov_read(vf.get(), buffer, sizeof buffer, 0 /*little endian*/, 2, 1, &section);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in the stream: the rest still plays
        if (got < 0) return std::nullopt;
        // Each link of a chained stream has its own header, while a Pcm holds just one channel
        // count and rate.
        const vorbis_info* now = ov_info(vf.get(), section);
        if (!now || now->channels != pcm.channels || now->rate != pcm.sample_rate)
            return std::nullopt;
        const std::size_t count = static_cast<std::size_t>(got) / 2;
        // Checked before growing, so the limit also bounds the memory used.
        if (pcm.samples.size() + count > MAX_SAMPLES) return std::nullopt;
        const std::size_t old = pcm.samples.size();
        pcm.samples.resize(old + count);
        for (std::size_t i = 0; i < count; ++i) {
            // Going through unsigned char keeps the low byte from being sign-extended: bytes FF 00
            // give 255, not -1.
            const auto lo = static_cast<unsigned char>(buffer[2 * i]);
            const auto hi = static_cast<unsigned char>(buffer[2 * i + 1]);
            pcm.samples[old + i] = static_cast<std::int16_t>(lo | hi << 8);
        }
    }
    if (pcm.samples.empty()) return std::nullopt;
    return pcm;
}

}  // namespace tarvenza
