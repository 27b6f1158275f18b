#include "platform/io/zstd_codec.h"

#include <zstd.h>

#include <memory>

namespace tarvenza {

std::string zstd_compress(std::string_view data, int level) {
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> ctx(ZSTD_createCCtx(),
                                                                   &ZSTD_freeCCtx);
    if (!ctx) return {};
    // The checksum lets decompression tell a damaged file from a valid one.
    ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(ctx.get(), ZSTD_c_compressionLevel, level);
    std::string out(ZSTD_compressBound(data.size()), '\0');
    const size_t size = ZSTD_compress2(ctx.get(), out.data(), out.size(), data.data(), data.size());
    if (ZSTD_isError(size)) return {};
    out.resize(size);
    return out;
}

std::optional<std::string> zstd_decompress(std::string_view frames, std::size_t max_output) {
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> ctx(ZSTD_createDCtx(),
                                                                   &ZSTD_freeDCtx);
    if (!ctx) return std::nullopt;
    // Streamed, because a frame's declared size may be absent or a lie.
    std::string out;
    std::string block(ZSTD_DStreamOutSize(), '\0');
    ZSTD_inBuffer in{frames.data(), frames.size(), 0};
    size_t frame_left = 0;  // non-zero while the last frame is unfinished
    for (;;) {
        ZSTD_outBuffer chunk{block.data(), block.size(), 0};
        frame_left = ZSTD_decompressStream(ctx.get(), &chunk, &in);
        if (ZSTD_isError(frame_left) || out.size() + chunk.pos > max_output) return std::nullopt;
        out.append(block.data(), chunk.pos);
        // With all input taken, the decoder holds nothing more once a frame ended or it
        // left room in the output.
        if (in.pos == in.size && (frame_left == 0 || chunk.pos < chunk.size)) break;
    }
    if (frame_left != 0) return std::nullopt;  // cut off inside a frame
    return out;
}

}  // namespace tarvenza
