/*
 * Advances a 64-bit linear congruential state and scrambles it into 32-bit outputs. Floats and
 * ranged integers draw from that same sequence, so results depend on the seed and on earlier
 * calls; hash32 is separate and stateless.
 */
#include "platform/base/prng.h"

namespace tarvenza {

namespace {
constexpr uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
// The stream of the reference generator's demo (initseq 54), so its published outputs check ours.
constexpr uint64_t PCG_STREAM = 54;
}  // namespace

void Prng::seed(uint64_t s) {
    state_ = 0;
    // The increment must be odd for the full 2^64 period; stream 54 gives 109.
    inc_ = (PCG_STREAM << 1u) | 1u;
    next_u32();
    state_ += s;
    next_u32();
}

uint32_t Prng::next_u32() {
    const uint64_t old = state_;
    state_ = old * PCG_MULTIPLIER + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a shift by 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Prng::randf() { return next_u32() * 0x1p-32; }

double Prng::randf_range(double a, double b) { return a + (b - a) * randf(); }

// Needs n > 0. For n = 10 the threshold is 6: draws 0 to 5 are repeated, leaving a count divisible
// by 10.
uint32_t Prng::bounded(uint32_t n) {
    // Rejection keeps every value equally likely.
    const uint32_t threshold = (0u - n) % n;
    for (;;) {
        const uint32_t r = next_u32();
        if (r >= threshold) return r % n;
    }
}

int64_t Prng::randi_range(int64_t lo, int64_t hi) {
    // Returns without a draw, so the sequence does not advance.
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(hi - lo) + 1u;
    if (span > 0xFFFFFFFFull) {
        const uint64_t r = (static_cast<uint64_t>(next_u32()) << 32u) | next_u32();
        return lo + static_cast<int64_t>(r % span);
    }
    return lo + bounded(static_cast<uint32_t>(span));
}

uint32_t hash32(std::string_view text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

}  // namespace tarvenza
