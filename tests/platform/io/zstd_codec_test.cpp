/*
 * Checks that zstd_compress and zstd_decompress undo each other, and that zstd_decompress gives an
 * empty optional, not partial output, for damaged or oversized input. The inputs are built in
 * memory, with noise() supplying bytes that hardly shrink, so no sample files are needed.
 */
#include "platform/io/zstd_codec.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tarvenza {
namespace {

std::string noise(size_t size) {
    std::string out(size, '\0');
    // A fixed nonzero seed gives the same bytes on each run; from zero, the xorshift steps below
    // would stay at zero forever.
    std::uint32_t x = 2463534242u;
    for (char& c : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

TEST(ZstdCodec, RoundTrip) {
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"short", "ghost"},
        {"repetitive", std::string(3 << 20, 'g')},
        {"incompressible", noise(1 << 20)},
        {"zero bytes", std::string(1000, '\0')},
    };
    for (const auto& [name, data] : cases) {
        SCOPED_TRACE(name);
        const std::string packed = zstd_compress(data);
        const auto unpacked = zstd_decompress(packed);
        ASSERT_TRUE(unpacked);
        EXPECT_TRUE(*unpacked == data);  // not EXPECT_EQ: a mismatch would print megabytes
    }
    EXPECT_LT(zstd_compress(std::string(3 << 20, 'g')).size(), 1000u);
}

TEST(ZstdCodec, ConcatenatedFramesDecodeInOrder) {
    EXPECT_EQ(zstd_decompress(zstd_compress("front ") + zstd_compress("back")), "front back");
}

TEST(ZstdCodec, DamagedInputGivesNothing) {
    const std::string data = noise(50000) + std::string(50000, 'a');
    const std::string packed = zstd_compress(data);
    std::string flipped = packed;
    // The 50000 equal bytes pack to almost nothing while the noise keeps its size, so the middle
    // of the packed data lies within the noise.
    flipped[flipped.size() / 2] ^= 0x10;
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not zstd", "plain text, no frame here"},
        {"noise", noise(4096)},
        {"cut short", packed.substr(0, packed.size() / 2)},
        {"missing checksum", packed.substr(0, packed.size() - 1)},
        {"one flipped bit", flipped},
        {"trailing garbage", packed + "xyz"},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(zstd_decompress(input));
    }
}

TEST(ZstdCodec, OutputBeyondTheLimitGivesNothing) {
    const std::string packed = zstd_compress(std::string(1 << 20, 'b'));
    // The limit is inclusive: the text has 1048576 bytes, so 1048575 is refused and 1048576
    // passes.
    EXPECT_FALSE(zstd_decompress(packed, (1 << 20) - 1));
    EXPECT_TRUE(zstd_decompress(packed, 1 << 20));
}

}  // namespace
}  // namespace tarvenza
