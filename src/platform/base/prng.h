#pragma once
// The game's own random numbers and text hash. Their algorithms are fixed (PCG32 and
// FNV-1a) so the daily map and every endless stream come out the same for every player,
// whatever the compiler or standard library.
#include <cstdint>
#include <string_view>

namespace tarvenza {

class Prng {
public:
    Prng() { seed(0); }
    explicit Prng(uint64_t s) { seed(s); }

    void seed(uint64_t s);
    uint32_t next_u32();
    // Uniform in [0, 1).
    double randf();
    // Uniform in [a, b).
    double randf_range(double a, double b);
    // Uniform integer in [lo, hi], both ends included; lo when hi < lo.
    int64_t randi_range(int64_t lo, int64_t hi);

private:
    uint32_t bounded(uint32_t n);
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// FNV-1a, 32 bits, over the bytes of the text.
uint32_t hash32(std::string_view text);

}  // namespace tarvenza
