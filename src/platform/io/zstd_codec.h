#pragma once
// Zstandard compression of whole byte strings (ghost files and other compact saves).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarvenza {

constexpr int ZSTD_DEFAULT_LEVEL = 3;
// Decompression stops past this size, so a tiny hostile frame cannot claim the memory.
constexpr std::size_t ZSTD_MAX_OUTPUT = std::size_t{256} << 20;

// One Zstandard frame holding data, with a checksum; empty only when memory ran out.
std::string zstd_compress(std::string_view data, int level = ZSTD_DEFAULT_LEVEL);
// The bytes of one or more frames; nullopt when the input is not whole, valid Zstandard data
// or would grow beyond max_output.
std::optional<std::string> zstd_decompress(std::string_view frames,
                                           std::size_t max_output = ZSTD_MAX_OUTPUT);

}  // namespace tarvenza
