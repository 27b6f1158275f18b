/*
 * Pins down the random generator and the text hash by exact values, then checks the bounds and
 * spread of the range helpers. Seeds are fixed, so a run gives the same result each time.
 */
#include "platform/base/prng.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace tarvenza {
namespace {

// Every player's daily map and endless streams hang on these numbers: they are the
// published outputs of the reference PCG32 seeded with (42, 54).
TEST(Prng, MatchesReferenceSequence) {
    Prng rng(42);
    const std::array<uint32_t, 6> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                              0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (uint32_t want : expected) EXPECT_EQ(rng.next_u32(), want);
}

TEST(Prng, ReseedingRestartsTheSequence) {
    Prng a(7), b(1);
    // Moves b off its starting state, so seed() has to replace the state completely.
    b.next_u32();
    b.seed(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());
}

TEST(Prng, RangesStayInsideTheirBounds) {
    Prng rng(3);
    std::map<int64_t, int> seen;
    for (int i = 0; i < 20000; ++i) {
        const double f = rng.randf();
        ASSERT_GE(f, 0.0);
        // The two floating-point ranges exclude their upper end, while randi_range includes both.
        ASSERT_LT(f, 1.0);
        const double r = rng.randf_range(-2.5, 4.0);
        ASSERT_GE(r, -2.5);
        ASSERT_LT(r, 4.0);
        const int64_t k = rng.randi_range(-3, 3);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 3);
        ++seen[k];
    }
    EXPECT_EQ(seen.size(), 7u);  // both ends are reachable
    // 20000 / 7 is 2857 draws per value, and 300 is about six standard deviations.
    for (const auto& [value, count] : seen) EXPECT_NEAR(count, 20000 / 7, 300) << value;
    EXPECT_EQ(rng.randi_range(5, 5), 5);
    // A reversed range returns its first argument.
    EXPECT_EQ(rng.randi_range(5, 4), 5);
}

// FNV-1a xors each byte in before multiplying; swapping the two would already change the result
// for "a".
TEST(Hash32, MatchesFnv1aReferenceValues) {
    const std::array<std::pair<const char*, uint32_t>, 4> cases = {{
        {"", 0x811c9dc5},
        {"a", 0xe40c292c},
        {"foobar", 0xbf9cf968},
        {"x", 0xfd0c5087},
    }};
    for (const auto& [text, want] : cases) EXPECT_EQ(hash32(text), want) << text;
}

}  // namespace
}  // namespace tarvenza
